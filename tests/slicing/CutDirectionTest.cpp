#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "engine/physics/RigidBody.h"
#include "engine/render/SpriteRenderer.h"
#include "scenes/ThrownObjects.h"
#include "support/ShippedScene.h"

namespace {

std::set<eng::SceneObject*> named(eng::World& w, const std::string& name) {
    std::set<eng::SceneObject*> out;
    for (auto* o : w.objects())
        if (o->name == name && o->activeInHierarchy()) out.insert(o);
    return out;
}

eng::SceneObject* newest(eng::World& w, const std::string& name, const std::set<eng::SceneObject*>& before) {
    for (auto* o : named(w, name))
        if (!before.count(o)) return o;
    return nullptr;
}

struct CutCase {
    const char* name;
    glm::vec2 from, to;  ///< window pixels, origin top left; the fruit sits at the centre (640, 360)
    glm::vec2 apart;     ///< the axis along which the halves must part (world x right, y up)
};

// Each swipe class of the blade, through a fruit of the shipped Classic scene: the halves part
// across the swipe and the streak lies along it.
TEST(CutDirection, HalvesPartAcrossTheSwipeAndTheStreakLiesAlongIt) {
    const float d = std::sqrt(0.5f);
    const CutCase cases[] = {
        {"vertical (downwards)", {640, 200}, {640, 520}, {1, 0}},
        {"horizontal", {480, 360}, {800, 360}, {0, 1}},
        {"diagonal up towards +x", {520, 480}, {760, 240}, {d, -d}},
        {"diagonal up towards -x", {760, 480}, {520, 240}, {d, d}},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::ShippedScene s(2);
        ASSERT_TRUE(s.click("Continue"));
        const auto& kinds = scenes::art().fruits();
        ASSERT_FALSE(kinds.empty());
        const eng::Template* t = s.world().findTemplate(scenes::fruitTemplate(kinds.front().name));
        ASSERT_NE(t, nullptr);
        eng::SceneObject& fruit = s.world().instantiate(*t, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
        fruit.get<eng::RigidBody>()->useGravity = false;
        s.idle();
        const auto lefts = named(s.world(), "Left"), rights = named(s.world(), "Right");
        const auto streaks = named(s.world(), "Streak");
        s.swipe(c.from, c.to);
        ASSERT_FALSE(fruit.activeSelf()) << "the swipe cut the fruit";

        eng::SceneObject* streak = newest(s.world(), "Streak", streaks);
        ASSERT_NE(streak, nullptr);
        const glm::vec3 length = streak->transform().rotation() * glm::vec3(1, 0, 0);
        const glm::vec2 swipe = glm::normalize(glm::vec2(c.to.x - c.from.x, c.from.y - c.to.y));
        EXPECT_GT(std::abs(glm::dot(glm::vec2(length), swipe)), 0.97f) << "the streak lies along the swipe";

        s.idle(15);
        eng::SceneObject* left = newest(s.world(), "Left", lefts);
        eng::SceneObject* right = newest(s.world(), "Right", rights);
        ASSERT_NE(left, nullptr);
        ASSERT_NE(right, nullptr);
        const glm::vec3 gap = right->transform().position() - left->transform().position();
        EXPECT_GT(glm::length(glm::vec2(gap)), 2.0f) << "the halves fly apart";
        EXPECT_GT(std::abs(glm::dot(glm::normalize(glm::vec2(gap)), c.apart)), 0.97f)
            << "parting along (" << gap.x << ", " << gap.y << ")";
    }
}

// The leftovers of a cut are recycled: once the first cut's have gone, the same swipe through
// the same place hands the very same objects out again, and they must behave as they did new.
TEST(CutDirection, RecycledLeftoversBehaveAsTheyDidNew) {
    test::ShippedScene s(2);
    ASSERT_TRUE(s.click("Continue"));
    const eng::Template* t = s.world().findTemplate(scenes::fruitTemplate(scenes::art().fruits().front().name));
    ASSERT_NE(t, nullptr);
    struct Seen {
        eng::SceneObject* left;
        eng::SceneObject* streak;
        glm::vec3 gap;
        float streakAlpha, streakLength;
    };
    auto cut = [&] {
        eng::SceneObject& fruit = s.world().instantiate(*t, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
        fruit.get<eng::RigidBody>()->useGravity = false;
        s.idle();
        const auto lefts = named(s.world(), "Left"), rights = named(s.world(), "Right");
        const auto streaks = named(s.world(), "Streak");
        s.swipe({480, 360}, {800, 360});
        EXPECT_FALSE(fruit.activeSelf()) << "the swipe cut the fruit";
        Seen seen{};  // 1 + 10 + 15 frames from here to the end of cut()
        seen.streak = newest(s.world(), "Streak", streaks);
        if (seen.streak) {
            seen.streakAlpha = seen.streak->get<eng::SpriteRenderer>()->color.a;
            seen.streakLength = seen.streak->transform().localScale().x;
        }
        s.idle(15);
        seen.left = newest(s.world(), "Left", lefts);
        eng::SceneObject* right = newest(s.world(), "Right", rights);
        if (seen.left && right) seen.gap = right->transform().position() - seen.left->transform().position();
        return seen;
    };
    const Seen first = cut();
    ASSERT_NE(first.left, nullptr);
    ASSERT_NE(first.streak, nullptr);
    // Every leftover of the first cut has gone (the splatter's 6 s are the longest), and the next cut
    // comes a whole number of physics steps after it (510 frames, 425 steps: 26 frames pass in cut()).
    s.idle(8 * 60 + 4);
    const Seen second = cut();
    EXPECT_EQ(second.left, first.left) << "the debris came back";
    EXPECT_EQ(second.streak, first.streak) << "the streak came back";
    EXPECT_FLOAT_EQ(second.streakAlpha, first.streakAlpha) << "unfaded";
    EXPECT_FLOAT_EQ(second.streakLength, first.streakLength) << "unstretched";
    EXPECT_NEAR(glm::length(second.gap - first.gap), 0.0f, 1e-3f) << "the halves part as far, the same way";
}

}  // namespace
