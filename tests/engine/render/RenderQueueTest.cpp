/*
 * Builds small scenes and checks the two draw lists that a render queue makes of them. Opaque
 * items come near to far; blended ones go by sorting order, then by the material's queue, then far
 * to near. The fixture's camera stands at z = -80 looking along +z, so a greater z is farther
 * away. Tests add renderers, build the queue and compare the object names in order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "support/Harness.h"

namespace {

struct QueueFixture : ::testing::Test {
    test::Harness h;
    eng::Camera* camera = nullptr;
    // One mesh for the renderers made by add, so a test can recognise it in a draw item by its
    // pointer.
    eng::MeshPtr tri = std::make_shared<eng::Mesh>();

    void SetUp() override {
        auto& o = h.world().create("Main Camera");
        o.tag = "MainCamera";
        o.transform().setPosition({0.0f, 0.0f, -80.0f});
        camera = &o.add<eng::Camera>();
        tri->vertices.resize(3);
        tri->vertices[1].position = {1, 0, 0};
        tri->vertices[2].position = {0, 1, 0};
        tri->indices = {0, 1, 2};
    }

    // Returns the renderer so that a caller can still disable it, hide its object or take its mesh
    // away. A null material is passed on as it is, which the fallback case relies on.
    eng::MeshRenderer& add(const std::string& name, float z, eng::MaterialPtr material, int sortingOrder = 0) {
        auto& o = h.world().create(name);
        o.transform().setPosition({0.0f, 0.0f, z});
        auto& r = o.add<eng::MeshRenderer>();
        r.mesh = tri;
        r.material = std::move(material);
        r.sortingOrder = sortingOrder;
        return r;
    }

    // Turns draw items into the names of their objects, so a wrong order shows readably in a
    // failure.
    static std::vector<std::string> names(const std::vector<eng::DrawItem>& items) {
        std::vector<std::string> out;
        for (const auto& i : items) out.push_back(i.renderer->object().name);
        return out;
    }
};

using Names = std::vector<std::string>;

TEST_F(QueueFixture, TransparentSortsByOrderThenQueueThenBackToFront) {
    auto glow = eng::makeMaterial(eng::Shading::Additive);
    auto glass = eng::makeMaterial(eng::Shading::Alpha);
    auto late = eng::makeMaterial(eng::Shading::Alpha);
    late->renderQueue = 10;

    add("near", -10, glass);
    add("far", 50, glow);
    add("middle", 20, glass);
    add("late-far", 55, late);   // farthest, but its material queue puts it after the others
    add("on-top", 60, glow, 1);  // the farthest of all, drawn last by its sorting order
    add("under", -20, glass, -1);

    h.tick();
    eng::RenderQueue q;
    q.build(h.world(), *camera);
    // "under" has order -1 and comes first although it is close to the camera. The order 0 items
    // of the default queue follow by depth: far 130, middle 100, near 70, with additive and alpha
    // materials mixed. "late-far" has queue 10, and "on-top" has order 1, which outranks the
    // queue.
    EXPECT_EQ(names(q.transparent()), (Names{"under", "far", "middle", "near", "late-far", "on-top"}));
    EXPECT_TRUE(q.opaque().empty());
}

TEST_F(QueueFixture, OpaqueSortsFrontToBackAndSkipsWhatIsNotDrawn) {
    auto lit = eng::makeMaterial(eng::Shading::Lit);
    add("back", 40, lit);
    add("front", -30, eng::makeMaterial(eng::Shading::Unlit));
    add("default", 0, nullptr);  // no material: white Lit
    // Three separate ways of not being drawn: a disabled component, an inactive object and a
    // missing mesh.
    add("off", 10, lit).setEnabled(false);
    add("hidden", 5, lit).object().setActive(false);
    add("empty", 1, lit).mesh = nullptr;

    h.tick();
    eng::RenderQueue q;
    q.build(h.world(), *camera);
    // The depths are 50, 80 and 120, the z values plus the camera's 80.
    EXPECT_EQ(names(q.opaque()), (Names{"front", "default", "back"}));
    ASSERT_EQ(q.opaque().size(), 3u);
    // Compared by address, so the fallback has to be one lasting object and not a new material for
    // each call.
    EXPECT_EQ(q.opaque()[1].material, &eng::RenderQueue::fallbackMaterial());
    EXPECT_NEAR(q.opaque()[0].depth, 50.0f, 1e-4f) << "world units in front of the camera";
    EXPECT_EQ(q.opaque()[0].shared, tri) << "a mesh renderer's mesh stays on the GPU";
}

TEST_F(QueueFixture, RendererTextureOverridesTheMaterials) {
    // Gives each renderer a texture of its own through drawTexture, leaving the material they
    // share unchanged.
    struct Tinted : eng::MeshRenderer {
        eng::TexturePtr own;
        eng::TexturePtr drawTexture() const override { return own; }
    };
    auto shared = eng::makeMaterial(eng::Shading::Unlit, eng::Color(1.0f),
                                    eng::makeTexture(std::make_shared<eng::Image>(2, 2)));
    auto& plain = add("plain", 0, shared);
    auto& o = h.world().create("tinted");
    auto& tinted = o.add<Tinted>();
    tinted.mesh = tri;
    tinted.material = shared;
    tinted.own = eng::makeTexture(std::make_shared<eng::Image>(4, 4));

    h.tick();
    eng::RenderQueue q;
    q.build(h.world(), *camera);
    ASSERT_EQ(q.opaque().size(), 2u);
    // The expected texture is chosen by renderer, so the check does not depend on the order of the
    // two items.
    for (const auto& item : q.opaque()) {
        EXPECT_EQ(item.material, shared.get()) << "one material object serves both";
        EXPECT_EQ(item.texture, item.renderer == &plain ? shared->mainTexture : tinted.own);
    }
}

// Invisible full-screen effects (a faded frost border, a frenzy flash at rest) cost as much to
// draw as visible ones; blended surfaces of alpha 0 are left out, opaque ones never.
TEST_F(QueueFixture, BlendedSurfacesOfAlphaZeroAreLeftOut) {
    // Makes a new material per call, so setting the alpha to 0 touches no other object in the
    // scene.
    auto clear = [](eng::Shading s) {
        auto m = eng::makeMaterial(s);
        m->color.a = 0.0f;
        return m;
    };
    add("clear glass", 10, clear(eng::Shading::Alpha));
    add("clear glow", 10, clear(eng::Shading::Additive));
    add("opaque, alpha 0 is ignored", 10, clear(eng::Shading::Unlit));
    // The cut is at exactly zero: an alpha of 0.01 is still drawn.
    add("faint", 10, [] {
        auto m = eng::makeMaterial(eng::Shading::Alpha);
        m->color.a = 0.01f;
        return m;
    }());
    // Here the alpha is set on the renderer and not on the material. With a null material the
    // renderer keeps the one it starts with.
    auto sprite = [&](const std::string& name, float alpha, eng::MaterialPtr material) {
        auto& o = h.world().create(name);
        auto& s = o.add<eng::SpriteRenderer>();
        s.sprite = std::make_shared<eng::Sprite>();
        s.sprite->rect = glm::vec4(0.0f, 0.0f, 8.0f, 8.0f);
        s.color.a = alpha;
        if (material) s.material = std::move(material);
    };
    sprite("faded sprite", 0.0f, nullptr);
    sprite("faded additive sprite", 0.0f, eng::makeMaterial(eng::Shading::Additive));
    sprite("faded sprite on an opaque material", 0.0f, eng::makeMaterial(eng::Shading::Unlit));
    sprite("shown sprite", 0.5f, nullptr);

    eng::RenderQueue q;
    q.build(h.world(), *camera);
    // The sprite keeps its default position and comes before the mesh at z = 10. In the blended
    // list below, the same distances give the reverse order.
    EXPECT_EQ(names(q.opaque()), (Names{"faded sprite on an opaque material", "opaque, alpha 0 is ignored"}));
    EXPECT_EQ(names(q.transparent()), (Names{"faint", "shown sprite"}));
}

}  // namespace
