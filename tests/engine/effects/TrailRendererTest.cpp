/*
 * These tests move an object carrying a trail along known paths, one position per frame, and read
 * back the mesh the trail builds. The fixture owns the engine harness, a camera for the strip to
 * face, and the trail itself. Each test sets widths, lifetime or tiling first, runs frames, then
 * checks the mesh's extent, shape or texture coordinates. The expected numbers follow from the
 * path's speed of one unit a frame, or 60 units a second.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/effects/TrailRenderer.h"
#include "engine/render/Camera.h"
#include "support/Harness.h"

namespace {

/// A main camera at the usual spot and a trail on its own object.
struct TrailTest : ::testing::Test {
    // Declared before the members below, because they are initialized in this order and draw on
    // its world.
    test::Harness h;
    eng::Camera* camera = nullptr;
    eng::SceneObject& blade = h.world().create("blade");
    eng::TrailRenderer& trail = blade.add<eng::TrailRenderer>();

    TrailTest() {
        auto& cam = h.world().create("camera");
        cam.tag = "MainCamera";
        cam.transform().setPosition({0.0f, 0.0f, -80.0f});
        camera = &cam.add<eng::Camera>();
        // Half a second is 30 frames, so a path of one unit a frame leaves a trail 30 units long.
        trail.setTime(0.5f);
    }
    /// One frame per position; 60 frames a second.
    void moveThrough(const std::function<glm::vec3(int)>& path, int frames) {
        for (int i = 0; i < frames; ++i) {
            // The position is set before the tick, so each frame sees its new place.
            blade.transform().setPosition(path(i));
            h.tick();
        }
    }
    void bounds(glm::vec3& lo, glm::vec3& hi) const {
        const eng::Mesh* m = trail.drawMesh();
        // ASSERT macros need a function returning void, which is why the corners come back through
        // reference parameters.
        ASSERT_NE(m, nullptr);
        m->bounds(lo, hi);
    }
};

TEST_F(TrailTest, DrawsOnlyTheLastTimeSecondsAndRunsOutWhenStill) {
    trail.startWidth = trail.endWidth = 0.0f;  // a line, so the bounds are the path itself
    moveThrough([](int i) { return glm::vec3(static_cast<float>(i), 0.0f, 0.0f); }, 120);  // 60 units/s
    glm::vec3 lo, hi;
    bounds(lo, hi);
    EXPECT_FLOAT_EQ(hi.x, 119.0f);
    EXPECT_NEAR(hi.x - lo.x, 30.0f, 0.01f) << "0.5 s at 60 units/s, the tail cut exactly at its age";
    // 31 frames last about 0.517 s, so even the newest point laid down while moving is older than
    // 0.5 s.
    h.tick(31);  // held still for just over `time`
    EXPECT_LE(trail.pointCount(), 1) << "at most the object's own, fresh position";
    EXPECT_EQ(trail.drawMesh(), nullptr);
}

TEST_F(TrailTest, TimeZeroDropsTheTrailAtOnceAndRecordsNothingWhileZero) {
    moveThrough([](int i) { return glm::vec3(static_cast<float>(i), 0.0f, 0.0f); }, 20);
    ASSERT_GT(trail.pointCount(), 1);
    trail.setTime(0.0f);
    EXPECT_EQ(trail.pointCount(), 0) << "at once, not at the next frame";
    EXPECT_EQ(trail.drawMesh(), nullptr);
    moveThrough([](int i) { return glm::vec3(100.0f + static_cast<float>(i), 0.0f, 0.0f); }, 3);
    EXPECT_EQ(trail.pointCount(), 0);
    trail.setTime(0.5f);
    moveThrough([](int i) { return glm::vec3(200.0f + static_cast<float>(i), 0.0f, 0.0f); }, 3);
    glm::vec3 lo, hi;
    bounds(lo, hi);
    // The earlier paths ended at x = 19 and x = 102, so a single point kept from either would pull
    // the lower bound far below 199.
    EXPECT_GE(lo.x, 199.0f) << "the old path is gone";
}

TEST_F(TrailTest, ReenablingAfterAMoveDrawsNoStreak) {
    struct Case {
        const char* how;
        std::function<void(bool)> set;
    };
    const Case cases[] = {
        {"component", [&](bool on) { trail.setEnabled(on); }},
        {"object", [&](bool on) { blade.setActive(on); }},
    };
    for (const auto& c : cases) {
        moveThrough([](int i) { return glm::vec3(-20.0f + static_cast<float>(i), 0.0f, 0.0f); }, 10);
        c.set(false);
        EXPECT_EQ(trail.drawMesh(), nullptr) << c.how;
        // Moved while off: a point surviving from the first path, which ended at x = -11, would
        // stretch the new strip back there.
        blade.transform().setPosition({30.0f, 5.0f, 0.0f});
        c.set(true);
        moveThrough([](int i) { return glm::vec3(30.0f + static_cast<float>(i), 5.0f, 0.0f); }, 5);
        glm::vec3 lo, hi;
        bounds(lo, hi);
        // The strip reaches sideways from its path, so the bounds get one start width of slack.
        EXPECT_GE(lo.x, 30.0f - trail.startWidth) << c.how;
        EXPECT_GE(lo.y, 5.0f - trail.startWidth) << c.how;
    }
}

TEST_F(TrailTest, StripFacesTheCameraAndTapersToTheEndWidth) {
    trail.startWidth = 2.0f;
    trail.endWidth = 0.5f;
    trail.smoothSpacing = 0.25f;
    // The 30 frames take only half a second, so no point ages out and the tail is the start of the
    // arc.
    trail.setTime(10.0f);
    // An arc off the view axis, so each point sees the camera from a different angle.
    moveThrough(
        [](int i) {
            const float a = static_cast<float>(i) * 0.1f;
            return glm::vec3(20.0f + 10.0f * std::cos(a), 10.0f * std::sin(a), 5.0f * std::sin(a));
        },
        30);
    const eng::Mesh* m = trail.drawMesh();
    ASSERT_NE(m, nullptr);
    const auto& v = m->vertices;
    ASSERT_GE(v.size(), 6u);
    ASSERT_EQ(v.size() % 3, 0u) << "three vertices across: edge, core, edge";
    for (std::size_t i = 0; i < v.size(); i += 3) {
        const glm::vec3 toEye = glm::normalize(camera->transform().position() - v[i + 1].position);
        const glm::vec3 across = v[i + 2].position - v[i].position;
        EXPECT_NEAR(glm::dot(glm::normalize(across), toEye), 0.0f, 1e-3f) << "sample " << i / 3;
        EXPECT_NEAR(glm::dot(v[i + 1].normal, toEye), 1.0f, 1e-4f);
    }
    EXPECT_NEAR(glm::distance(v[0].position, v[2].position), 2.0f, 1e-4f) << "head";
    // First vertex of the last group of three, the tail's edge.
    const std::size_t t = v.size() - 3;
    EXPECT_NEAR(glm::distance(v[t].position, v[t + 2].position), 0.5f, 1e-4f) << "tail";
    EXPECT_FLOAT_EQ(v[1].color.a, 1.0f);
    EXPECT_FLOAT_EQ(v[t + 1].color.a, 0.0f) << "fades to nothing";
    EXPECT_FLOAT_EQ(v[0].uv.x, 0.0f);
    EXPECT_FLOAT_EQ(v[t].uv.x, 1.0f);
    // Every triangle counter-clockwise as the camera sees it (front-facing under default culling).
    const auto& idx = m->indices;
    for (std::size_t i = 0; i < idx.size(); i += 3) {
        const glm::vec3 a = camera->worldToScreenPoint(v[idx[i]].position);
        const glm::vec3 b = camera->worldToScreenPoint(v[idx[i + 1]].position);
        const glm::vec3 c = camera->worldToScreenPoint(v[idx[i + 2]].position);
        // The cross product is twice the triangle's signed area on screen: (0,0), (1,0), (0,1)
        // gives +1, the reverse order -1. The small negative bound admits triangles with almost no
        // area.
        EXPECT_GE((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), -1e-3f) << "triangle " << i / 3;
    }
}

}  // namespace

namespace {

TEST_F(TrailTest, ATiledTextureStaysWhereItWasDrawnWhileTheTrailMovesOn) {
    trail.textureTile = 10.0f;
    trail.smoothSpacing = 0.0f;
    // 0.25 s keeps 15 units: the head at 19 leaves a tail near 4, and the head at 29 a tail near
    // 14, so x = 15 is still on the trail at both readings.
    trail.setTime(0.25f);
    // Along x at 60 units/s; the texture coordinate at a world x must not change as the head
    // advances and the tail shrinks, so a pattern on the trail does not crawl.
    auto uAt = [&](float x) {
        const eng::Mesh* m = trail.drawMesh();
        // EXPECT, since ASSERT cannot be used in a lambda that returns a value; the loop therefore
        // tests the pointer again.
        EXPECT_NE(m, nullptr);
        for (std::size_t i = 0; m && i + 3 < m->vertices.size(); i += 3) {
            const eng::Vertex& a = m->vertices[i + 1];
            const eng::Vertex& b = m->vertices[i + 4];  // towards the tail: smaller x
            if (b.position.x <= x && x <= a.position.x) {
                // 0 at the point nearer the head, 1 at the next. For x = 27.5 between 28 and 27 it
                // is 0.5, halfway from 2.8 to 2.7, which is 2.75.
                const float f = (a.position.x - x) / (a.position.x - b.position.x);
                return a.uv.x + (b.uv.x - a.uv.x) * f;
            }
        }
        // No expected coordinate is negative, so a position off the trail fails the caller's
        // check.
        return -1.0f;
    };
    moveThrough([](int i) { return glm::vec3(static_cast<float>(i), 0.0f, 0.0f); }, 20);
    const float first = uAt(15.0f);
    EXPECT_NEAR(first, 1.5f, 1e-3f) << "ten units a repeat, from where the trail began";
    moveThrough([](int i) { return glm::vec3(static_cast<float>(i + 20), 0.0f, 0.0f); }, 10);
    EXPECT_NEAR(uAt(15.0f), first, 1e-3f);
    EXPECT_NEAR(uAt(27.5f), 2.75f, 1e-3f);
    blade.transform().setPosition({100.0f, 0.0f, 0.0f});
    // Cleared after the jump and before the next frame, so the leap from x = 29 to 100 adds
    // neither a segment nor pattern length.
    trail.clear();
    moveThrough([](int i) { return glm::vec3(100.0f + static_cast<float>(i), 0.0f, 0.0f); }, 5);
    EXPECT_NEAR(uAt(102.0f), 0.2f, 1e-3f) << "a fresh trail starts its pattern afresh";
}

}  // namespace
