// The blade sweeps the pointer's whole path: whatever a swipe crosses is struck, at any speed,
// in the frame the crossing was reported. Driven through the shipped scenes with pointer events.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/effects/TrailRenderer.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "gameplay/GameModes.h"
#include "gameplay/Round.h"
#include "gameplay/Tags.h"
#include "powerups/DestroyBombOrPowerUp.h"
#include "scenes/Resources.h"
#include "scenes/ThrownObjects.h"
#include "slicing/BladeSlicer.h"
#include "slicing/DestroyFruit.h"
#include "support/RunGame.h"
#include "support/ShippedScene.h"

namespace {

constexpr double kDt = 1.0 / 60.0;
constexpr float kReach = game::BladeSlicer::kBladeHalfWidth;

/// Records the order in which objects are switched off (a cut fruit leaves the field at once).
struct OffProbe : eng::Component {
    std::vector<std::string>* log = nullptr;
    void onDisable() override {
        if (log) log->push_back(object().name);
    }
};

struct Event {
    char kind;     // 'd' down, 'm' move, 'u' up
    glm::vec2 at;  // play-field world units (z = 0)
};

/// A shipped scene with null back ends, driven by pointer events given in field units.
struct BladeScene : test::ShippedScene {
    explicit BladeScene(int scene) : ShippedScene(scene) {}

    glm::vec2 window(glm::vec2 field) { return pixelOf(glm::vec3(field, 0.0f)); }
    /// One frame holding these events, spread over its span of real time.
    void frame(const std::vector<Event>& events) {
        eng::Input& in = h.engine.input();
        in.beginFrame();
        const double t0 = h.engine.time().realtimeSinceStartup();
        for (std::size_t i = 0; i < events.size(); ++i) {
            const double t = t0 + kDt * static_cast<double>(i + 1) / static_cast<double>(events.size());
            const glm::vec2 p = window(events[i].at);
            if (events[i].kind == 'd') in.pointerDown(p, t);
            if (events[i].kind == 'm') in.pointerMove(p, t);
            if (events[i].kind == 'u') in.pointerUp(p, t);
        }
        h.engine.frame(kDt);
    }
    void tap(glm::vec2 windowPixel) {
        eng::Input& in = h.engine.input();
        in.beginFrame();
        in.pointerDown(windowPixel, h.engine.time().realtimeSinceStartup());
        in.pointerUp(windowPixel, h.engine.time().realtimeSinceStartup());
        h.engine.frame(kDt);
    }
    /// The info pop-up's continue button, then a tap on the empty field, as a player starts.
    void startRound() {
        h.run(1.0);
        if (eng::SceneObject* button = h.world().find("Continue")) tap(centreOf(*button));
        h.tick();
        tap({5.0f, 5.0f});
        h.tick();
    }
    /// A thrown object from the scene's own templates, held still at a point of the field.
    eng::SceneObject& place(const std::string& templ, glm::vec2 at, const std::string& name,
                            std::vector<std::string>* offLog = nullptr) {
        const eng::Template* t = h.world().findTemplate(templ);
        EXPECT_NE(t, nullptr) << templ;
        eng::SceneObject& o = h.world().instantiate(*t, glm::vec3(at, 0.0f), glm::quat(1, 0, 0, 0));
        o.name = name;
        if (auto* rb = o.get<eng::RigidBody>()) {
            rb->useGravity = false;
            rb->setVelocity(glm::vec3(0.0f));
        }
        o.add<OffProbe>().log = offLog;
        return o;
    }
    std::int64_t counter(const char* name) { return h.engine.counter(name); }
};

float distanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::distance(p, a + t * ab);
}

std::string firstFruit() { return scenes::fruitTemplate(scenes::art().fruits().front().name); }

float radiusOf(const eng::SceneObject& o) {
    if (auto* s = o.get<eng::SphereCollider>()) return s->radius * o.transform().lossyScale().x;
    if (auto* c = o.get<eng::CapsuleCollider>()) return 0.5f * c->height * o.transform().lossyScale().x;
    return 0.0f;
}

/// A straight swipe along `dir` through `centre` at `pxPerSecond`, one event per frame, placed so
/// that the centre lies midway between two events. Starts and ends `margin` units clear of it.
std::vector<Event> straddlingSwipe(BladeScene& s, glm::vec2 centre, glm::vec2 dir, float pxPerSecond, float margin) {
    const float pxPerUnit = glm::distance(s.window({0, 0}), s.window({1, 0}));
    const float step = pxPerSecond * static_cast<float>(kDt) / pxPerUnit;  // world units per frame
    const int half = static_cast<int>(std::ceil(margin / step + 0.5f));
    std::vector<Event> out;
    for (int k = -half; k < half; ++k) out.push_back({'m', centre + dir * ((static_cast<float>(k) + 0.5f) * step)});
    out.front().kind = 'd';
    out.back().kind = 'u';
    return out;
}

TEST(SweptBlade, AStraddledFruitIsCutAtAnySpeedInTheFrameThePathCrossesIt) {
    for (float speed : {1000.0f, 3000.0f, 6000.0f, 10000.0f, 20000.0f, 30000.0f}) {
        BladeScene s(3);
        s.startRound();
        std::vector<std::string> off;
        const glm::vec2 centre(6.0f, 4.0f);
        eng::SceneObject& fruit = s.place(firstFruit(), centre, "Fruit", &off);
        const float r = radiusOf(fruit);
        const auto swipe = straddlingSwipe(s, centre, {1.0f, 0.0f}, speed, r + 6.0f);
        // Where the events are sparse, none of them comes within the blade's reach of the fruit:
        // only the path between them can cut it.
        const bool sparse = glm::distance(swipe[0].at, swipe[1].at) > 2.0f * (r + kReach);
        for (const Event& e : swipe) {
            if (sparse) {
                ASSERT_GT(glm::distance(e.at, centre), r + kReach) << speed;
            }
        }
        // The frame whose stretch of path first reaches the fruit is the frame it is cut in.
        std::size_t reached = 0;
        while (distanceToSegment(centre, swipe[reached > 0 ? reached - 1 : 0].at, swipe[reached].at) >= r + kReach)
            ++reached;
        if (sparse) {
            EXPECT_EQ(reached, swipe.size() / 2) << "the stretch across the centre";
        }
        for (std::size_t i = 0; i < swipe.size(); ++i) {
            s.frame({swipe[i]});
            EXPECT_EQ(fruit.activeSelf(), i < reached) << speed << " px/s, frame " << i;
        }
        s.h.tick(12);  // the hit boxes linger; the fruit stays cut once
        EXPECT_EQ(s.counter("cut"), 1) << speed;
        EXPECT_EQ(off, std::vector<std::string>{"Fruit"}) << speed;
    }
}

TEST(SweptBlade, APathOneUnitBesideAFruitDoesNotCutIt) {
    struct Case {
        float speed;
        glm::vec2 dir;
        glm::vec2 side;  // unit, across the path
    };
    for (Case c : {Case{1000.0f, {1, 0}, {0, 1}}, Case{20000.0f, {1, 0}, {0, -1}}, Case{20000.0f, {0, 1}, {1, 0}},
                   Case{20000.0f, {0.6f, 0.8f}, {0.8f, -0.6f}}}) {
        BladeScene s(3);
        s.startRound();
        const glm::vec2 centre(6.0f, 4.0f);
        eng::SceneObject& fruit = s.place(firstFruit(), centre, "Fruit");
        const float r = radiusOf(fruit);
        // The blade's centre line passes r + 1 from the fruit's centre.
        for (const Event& e : straddlingSwipe(s, centre + c.side * (r + 1.0f), c.dir, c.speed, r + 6.0f)) s.frame({e});
        s.h.tick(12);
        EXPECT_TRUE(fruit.activeSelf()) << c.speed << " px/s";
        EXPECT_EQ(s.counter("cut"), 0) << c.speed << " px/s";
    }
}

TEST(SweptBlade, AStraddledBombIsHit) {
    BladeScene s(3);
    s.startRound();
    test::setScore(*test::liveRound(), 25);
    const glm::vec2 centre(-8.0f, 2.0f);
    eng::SceneObject& bomb = s.place(scenes::otherTemplate(static_cast<int>(game::ObjectType::MinusTenBomb)), centre,
                                     "Bomb");
    const float r = radiusOf(bomb);
    const auto swipe = straddlingSwipe(s, centre, {0.0f, 1.0f}, 20000.0f, r + 6.0f);
    for (const Event& e : swipe) ASSERT_GT(glm::distance(e.at, centre), r + kReach);
    for (const Event& e : swipe) s.frame({e});
    s.h.tick(12);
    EXPECT_FALSE(bomb.activeSelf());
    EXPECT_EQ(s.counter("bombsCut"), 1);
    EXPECT_EQ(test::liveRound()->score(), 15);
}

// A paused round takes no cuts, slow (the ray and the hit boxes) or fast (the sweep), not even
// from a stroke begun before the pause (the pop-up then takes no press); once resumed, it cuts.
TEST(SweptBlade, APausedRoundTakesNoCuts) {
    for (bool bomb : {false, true}) {
        for (float speed : {1000.0f, 20000.0f}) {
            const std::string what = std::string(bomb ? "bomb " : "fruit ") + std::to_string(speed);
            BladeScene s(3);
            s.startRound();
            const glm::vec2 centre(6.0f, 4.0f);
            eng::SceneObject& target =
                bomb ? s.place(scenes::otherTemplate(static_cast<int>(game::ObjectType::MinusTenBomb)), centre, "Bomb")
                     : s.place(firstFruit(), centre, "Fruit");
            auto escape = [&] {
                for (bool down : {true, false}) {
                    s.h.engine.input().beginFrame();
                    if (down)
                        s.h.engine.input().keyDown("Escape");
                    else
                        s.h.engine.input().keyUp("Escape");
                    s.h.engine.frame(kDt);
                }
                s.h.run(0.6);
            };
            // Pressed on the field, paused with the pointer held if asked, then swiped across.
            auto swipe = [&](bool pauseAfterPress) {
                const auto path = straddlingSwipe(s, centre, {1.0f, 0.0f}, speed, radiusOf(target) + 6.0f);
                s.frame({path.front()});
                if (pauseAfterPress) escape();
                for (std::size_t i = 1; i < path.size(); ++i) s.frame({path[i]});
                s.h.tick(12);
            };
            swipe(true);
            ASSERT_EQ(s.h.engine.time().timeScale(), 0.0f) << what;
            EXPECT_TRUE(target.activeSelf()) << what;
            EXPECT_EQ(s.counter(bomb ? "bombsCut" : "cut"), 0) << what;
            escape();
            ASSERT_GT(s.h.engine.time().timeScale(), 0.0f) << what;
            swipe(false);
            EXPECT_FALSE(target.activeSelf()) << what;
            EXPECT_EQ(s.counter(bomb ? "bombsCut" : "cut"), 1) << what;
        }
    }
}

TEST(SweptBlade, FruitOnOneFastSegmentAreCutInPathOrder) {
    // Both ways along the same line: the order follows the path, not the scene.
    for (float dir : {1.0f, -1.0f}) {
        BladeScene s(3);
        s.startRound();
        std::vector<std::string> off;
        s.place(firstFruit(), {-10.0f, 0.0f}, "West", &off);
        s.place(firstFruit(), {12.0f, 0.5f}, "East", &off);
        s.frame({{'d', {-30.0f * dir, 0.0f}}});
        s.frame({{'m', {30.0f * dir, 0.0f}}});  // one segment, no event near either fruit
        EXPECT_EQ(off, (dir > 0 ? std::vector<std::string>{"West", "East"} : std::vector<std::string>{"East", "West"}));
        EXPECT_EQ(s.counter("cut"), 2);
    }
}

TEST(SweptBlade, ACutInsideOneFrameTakesTheDirectionOfTheSegmentThatCut) {
    // Down, across the fruit, then a hook elsewhere before the release, all in one frame: the fruit
    // is cut in that frame, and its debris follows the stretch that crossed it.
    struct Case {
        glm::vec2 dir;  // of the crossing stretch
        int debris;
    };
    for (Case c :
         {Case{{1, 0}, 1}, Case{{0, 1}, 0}, Case{{0.7071f, 0.7071f}, 2}, Case{{-0.7071f, 0.7071f}, 3}, Case{{0, -1}, 0}}) {
        BladeScene s(3);
        s.startRound();
        const glm::vec2 centre(0.0f, 0.0f);
        eng::SceneObject& fruit = s.place(firstFruit(), centre, "Fruit");
        const glm::vec2 a = centre - c.dir * 12.0f, b = centre + c.dir * 12.0f;
        const glm::vec2 hook = b + glm::vec2(c.dir.y, -c.dir.x) * 20.0f;  // a right angle away
        s.frame({{'d', a}, {'m', b}, {'m', hook}, {'u', hook}});
        EXPECT_FALSE(fruit.activeSelf()) << "cut in the frame of the input";
        EXPECT_EQ(s.counter("cut"), 1);
        EXPECT_EQ(s.h.world().findObjectOfType<game::BladeSlicer>()->gibsToUse, c.debris) << c.dir.x << "," << c.dir.y;
    }
}

TEST(SweptBlade, AMenuFruitStraddledByAFastSwipeStartsItsMode) {
    for (int which = 0; which < 3; ++which) {
        BladeScene s(1);
        s.h.run(1.0);
        std::vector<eng::SceneObject*> fruit = s.h.world().findAllWithTag(game::Tags::fruitTag);
        ASSERT_EQ(fruit.size(), 3u);
        eng::SceneObject& f = *fruit[static_cast<std::size_t>(which)];
        const int mode = f.get<game::DestroyFruit>()->sceneToLoadIfNot;
        const glm::vec2 centre(f.transform().position());
        const float r = radiusOf(f);
        const auto swipe = straddlingSwipe(s, centre, {1.0f, 0.0f}, 20000.0f, r + 2.0f);
        for (const Event& e : swipe) ASSERT_GT(glm::distance(e.at, centre), r + kReach);
        const std::string name = f.name;  // the fruit goes with its scene
        for (const Event& e : swipe) s.frame({e});
        s.h.run(4.0);
        EXPECT_EQ(s.h.world().currentScene(), mode) << name;
    }
}

TEST(SweptBlade, OneStrokeAcrossAllMenuFruitStartsTheModeOfTheFirstItReaches) {
    // The first cut switches every menu fruit's collider off, so the rest of the path cuts nothing.
    for (float dir : {1.0f, -1.0f}) {
        BladeScene s(1);
        s.h.run(1.0);
        std::vector<eng::SceneObject*> fruit = s.h.world().findAllWithTag(game::Tags::fruitTag);
        ASSERT_EQ(fruit.size(), 3u);
        std::sort(fruit.begin(), fruit.end(),
                  [&](auto* a, auto* b) { return dir * a->transform().position().x < dir * b->transform().position().x; });
        const float y = fruit[0]->transform().position().y;
        const int mode = fruit[0]->get<game::DestroyFruit>()->sceneToLoadIfNot;
        s.frame({{'d', {-50.0f * dir, y}}});
        s.frame({{'m', {50.0f * dir, y}}, {'u', {50.0f * dir, y}}});
        EXPECT_EQ(s.counter("cut"), 1);
        s.h.run(4.0);
        EXPECT_EQ(s.h.world().currentScene(), mode) << dir;
    }
}

TEST(SweptBlade, TheTrailFollowsTheArcAFlickMadeWithinOneFrame) {
    BladeScene s(3);
    s.startRound();
    auto* trail = s.h.world().find("BladeTrail")->get<eng::TrailRenderer>();
    // A press at the left end of half a circle of radius 20, then the whole half circle over the
    // top to its right end in the next frame.
    s.frame({{'d', {-20.0f, -10.0f}}});
    std::vector<Event> arc;
    for (int i = 1; i <= 12; ++i) {
        const float a = 3.14159265f * (1.0f - static_cast<float>(i) / 12.0f);
        arc.push_back({'m', glm::vec2(20.0f * std::cos(a), 20.0f * std::sin(a) - 10.0f)});
    }
    s.frame(arc);
    const eng::Mesh* mesh = trail->drawMesh();
    ASSERT_NE(mesh, nullptr);
    glm::vec3 lo, hi;
    mesh->bounds(lo, hi);
    EXPECT_GT(hi.y, 9.0f) << "over the top of the arc, not straight across its chord at y = -10";
    EXPECT_LT(lo.x, -19.0f);
    EXPECT_GT(hi.x, 19.0f);
}

TEST(SweptBlade, AReplayedFlickWithinOneFrameCutsTheMenuFruitItCrosses) {
    // The Classic watermelon sits at (-30, -2) in the field: about (268, 385) in view pixels. The
    // flick's events lie 16 units either side of it and all fall in the frame from 3 s to 3 s + 1/60.
    test::TempDir dir;
    test::writeFile(dir / "flick", "3.004 down 68 385\n3.007 move 468 385\n3.010 move 620 300\n3.013 up 620 300\n");
    const auto r = test::runGame("--headless --scene 1 --quit-after 6 --input " + (dir / "flick").string() + " --data-dir " +
                                 (dir / "d").string() + " --report " + (dir / "r").string());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string report = test::readFile(dir / "r");
    EXPECT_NE(report.find("\"scene\": 2"), std::string::npos) << report;
}

}  // namespace
