/*
 * Spawns three kinds of power-up banana, one after another, in the shipped Arcade scene and
 * measures what their child objects draw. Each table row supplies the object type that finds the
 * template, the sprite name its badge must carry and a test for its glow colour. The rows share
 * one scene, so a banana is destroyed before the next is spawned.
 */
#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/GameModes.h"
#include "scenes/ThrownObjects.h"
#include "support/ShippedScene.h"

namespace {

// The power-up bananas of the shipped Arcade scene, thrown and spinning: the banana is what the
// player sees, its badge marks the effect beside it (never a disc over it) and stays level.
TEST(BananaLook, ABananaShowsItsBodyWithASmallLevelBadgeInItsEffectsColour) {
    struct Case {
        game::ObjectType type;
        const char* badge;
        // Compares channels with each other instead of with exact values, so a tint can shift a
        // little without failing. The lambdas must stay captureless to convert to this plain
        // function pointer.
        bool (*hue)(eng::Color);
    };
    const Case cases[] = {
        {game::ObjectType::FreezeBanana, "ui/powerup_freeze",
         [](eng::Color c) { return c.b > c.g && c.g > c.r; }},  // icy blue
        {game::ObjectType::FrenzyBanana, "ui/powerup_frenzy",
         [](eng::Color c) { return c.r > c.g && c.g > 1.5f * c.b; }},  // warm orange
        {game::ObjectType::TwoTimesScoreBanana, "ui/powerup_double",
         [](eng::Color c) { return c.r >= c.g && c.g > 0.7f * c.r && c.b < 0.5f * c.g; }},  // gold
    };
    test::ShippedScene s(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.badge);
        const eng::Template* t = s.world().findTemplate(scenes::otherTemplate(static_cast<int>(c.type)));
        ASSERT_NE(t, nullptr);
        eng::SceneObject& banana = s.world().instantiate(*t, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
        // The banana starts with no rotation, so without these frames the level check below would
        // pass even for a badge that turns with it.
        s.idle(40);  // it spins a good part of a turn

        eng::SceneObject* body = banana.findChild("Mesh");
        ASSERT_NE(body, nullptr);
        const auto* mesh = body->get<eng::MeshRenderer>();
        ASSERT_TRUE(mesh && mesh->mesh);
        EXPECT_EQ(mesh->mesh->name, "banana");
        glm::vec3 lo, hi;
        mesh->mesh->bounds(lo, hi);
        // Local mesh width times world scale gives a length that does not depend on how far the
        // banana has turned.
        const float length = (hi.x - lo.x) * body->transform().lossyScale().x;

        eng::SceneObject* icon = banana.findChild("Icon");
        ASSERT_NE(icon, nullptr);
        const auto* badge = icon->get<eng::SpriteRenderer>();
        ASSERT_TRUE(badge && badge->sprite);
        EXPECT_EQ(badge->sprite->name, c.badge);
        const float across = badge->size().x * icon->transform().lossyScale().x;
        EXPECT_LT(across, 0.7f * length) << "a badge " << across << " units across on a banana " << length << " long";
        // The y of a rotated unit up vector is the cosine of its tilt, so 0.99 allows about 8
        // degrees.
        const glm::vec3 up = icon->transform().rotation() * glm::vec3(0, 1, 0);
        EXPECT_GT(up.y, 0.99f) << "the badge turned with the banana";

        eng::SceneObject* glow = banana.findChild("Glow");
        ASSERT_NE(glow, nullptr);
        const auto* halo = glow->get<eng::SpriteRenderer>();
        ASSERT_NE(halo, nullptr);
        EXPECT_TRUE(c.hue(halo->color)) << halo->color.r << ", " << halo->color.g << ", " << halo->color.b;
        s.world().destroy(banana);
        s.idle();
    }
}

}  // namespace
