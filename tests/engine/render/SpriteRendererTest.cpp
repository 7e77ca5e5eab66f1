/*
 * Checks the quad that a sprite renderer makes from an atlas rectangle, a pivot and two flips, and
 * how that quad enters the render queue. The first test reads the mesh straight from drawMesh; the
 * second starts without a sprite, assigns one and then builds a queue.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/SpriteRenderer.h"
#include "support/Harness.h"

namespace {

TEST(SpriteRenderer, QuadSizePivotAndTextureCoordinates) {
    struct Case {
        glm::vec4 rect;  // in a 400x200 atlas
        glm::vec2 pivot;
        bool flipX, flipY;
        glm::vec2 topLeft, bottomRight;      // local units
        glm::vec2 uvTopLeft, uvBottomRight;  // v = 0 at the image's top row
    };
    // The second case in numbers: 200x100 pixels at 100 per unit make a 2x1 quad, and pivot (0, 0)
    // puts its bottom left corner at the origin. u runs from 100 / 400 = 0.25 to 300 / 400 = 0.75,
    // and v from 50 / 200 = 0.25 to 150 / 200 = 0.75.
    const Case cases[] = {
        {{0, 0, 400, 200}, {0.5f, 0.5f}, false, false, {-2, 1}, {2, -1}, {0, 0}, {1, 1}},
        {{100, 50, 200, 100}, {0.0f, 0.0f}, false, false, {0, 1}, {2, 0}, {0.25f, 0.25f}, {0.75f, 0.75f}},
        {{0, 0, 400, 200}, {0.5f, 0.5f}, true, false, {-2, 1}, {2, -1}, {1, 0}, {0, 1}},
        {{0, 0, 400, 200}, {0.5f, 0.0f}, false, true, {-2, 2}, {2, 0}, {0, 1}, {1, 0}},
    };
    test::Harness h;
    auto atlas = eng::makeTexture(std::make_shared<eng::Image>(400, 200));
    for (const Case& c : cases) {
        auto& r = h.world().create("sprite").add<eng::SpriteRenderer>();
        r.sprite = eng::makeSprite(atlas);
        r.sprite->rect = c.rect;
        r.sprite->pivot = c.pivot;
        // A flip swaps the texture coordinates and leaves the corners in place: the third case has
        // the first one's corners, with u running from 1 to 0.
        r.flipX = c.flipX;
        r.flipY = c.flipY;
        r.color = {1, 0.5f, 0.25f, 0.5f};
        const eng::Mesh* m = r.drawMesh();
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->vertices.size(), 4u);
        // Vertices 0 and 2 are opposite corners, which is enough to fix an upright rectangle.
        const eng::Vertex& tl = m->vertices[0];
        const eng::Vertex& br = m->vertices[2];
        EXPECT_EQ(glm::vec2(tl.position), c.topLeft);
        EXPECT_EQ(glm::vec2(br.position), c.bottomRight);
        EXPECT_EQ(tl.uv, c.uvTopLeft);
        EXPECT_EQ(br.uv, c.uvBottomRight);
        EXPECT_EQ(tl.color, r.color) << "the colour rides on the vertices, so sprites batch";
        EXPECT_EQ(r.drawTexture(), atlas);
    }
}

TEST(SpriteRenderer, DrawsBlendedAndNothingWithoutASprite) {
    test::Harness h;
    auto& camObj = h.world().create("cam");
    camObj.tag = "MainCamera";
    camObj.transform().setPosition({0, 0, -80});
    auto& camera = camObj.add<eng::Camera>();
    auto& r = h.world().create("sprite").add<eng::SpriteRenderer>();
    EXPECT_EQ(r.drawMesh(), nullptr);
    EXPECT_EQ(r.size(), glm::vec2(0.0f));

    r.sprite = eng::makeSprite(eng::makeTexture(std::make_shared<eng::Image>(64, 32)));
    EXPECT_EQ(r.size(), glm::vec2(0.64f, 0.32f)) << "100 pixels per unit";
    h.tick();
    eng::RenderQueue q;
    q.build(h.world(), camera);
    ASSERT_EQ(q.transparent().size(), 1u);
    EXPECT_EQ(q.transparent()[0].shared, nullptr) << "sprite quads are streamed";
    // No material was assigned, so this is the renderer's default.
    EXPECT_EQ(q.transparent()[0].material->shading, eng::Shading::Alpha);
}

}  // namespace
