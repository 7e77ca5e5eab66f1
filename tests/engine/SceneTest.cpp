/*
 * Tests scene loading, object lookup, template copies and the random generator. `loadSceneNow`
 * takes effect at once, while `loadScene` only asks for a load that the next tick carries out, so
 * the tests tick before they look at the new scene. Scenes and templates are registered as
 * functions that build objects into the world they are given.
 */
#include <gtest/gtest.h>

#include "support/Harness.h"

namespace {

// Counts destructions in an int owned by the test; a null pointer means nobody counts, as in the
// lookup test, where only the type matters.
struct Marker : eng::Component {
    int* destroyed = nullptr;
    void onDestroy() override {
        if (destroyed) ++*destroyed;
    }
};

TEST(Scenes, ALoadAtTheEndOfTheFrameKeepsPersistentObjectsAndDestroysTheRest) {
    test::Harness h;
    int destroyed = 0;
    h.world().registerScene(0, "A", [&](eng::World& w) {
        auto& keep = w.create("keep");
        keep.add<Marker>().destroyed = &destroyed;
        w.create("child", &keep);
        w.create("temp").add<Marker>().destroyed = &destroyed;
    });
    h.world().registerScene(1, "B", [](eng::World& w) { w.create("b"); });
    h.world().loadSceneNow(0);
    auto* keep = h.world().find("keep");
    ASSERT_NE(keep, nullptr);
    h.world().dontDestroyOnLoad(*keep->child(0));  // a child keeps its whole root
    h.world().loadScene(1);
    EXPECT_EQ(h.world().currentScene(), 0) << "the load waits for the end of the frame";
    h.tick();
    EXPECT_EQ(h.world().currentScene(), 1);
    EXPECT_EQ(h.world().currentSceneName(), "B");
    EXPECT_NE(h.world().find("keep"), nullptr);
    EXPECT_NE(h.world().find("child"), nullptr);
    EXPECT_EQ(h.world().find("temp"), nullptr);
    EXPECT_NE(h.world().find("b"), nullptr);
    // Only the marker on "temp" has run its hook; the one on "keep" must not.
    EXPECT_EQ(destroyed, 1);
    h.world().loadScene(0);
    h.tick();
    // "b" went with scene B, and all five carry the default tag because no builder sets one.
    EXPECT_EQ(h.world().findAllWithTag("Untagged").size(), 5u) << "the kept pair plus a fresh scene A of three";
    // A, B and A again: the immediate load counts as well as the two delayed ones.
    EXPECT_EQ(h.engine.counter("sceneLoads"), 3);
}

TEST(Scenes, ObjectsOfAScenePartAreCreatedOnlyAfterTheWholeSceneIsBuilt) {
    test::Harness h;
    struct FindsOther : eng::Component {
        bool sawOther = false;
        // "later" is created after this component is added, so it is found only if the hook waits
        // until the scene's builder has returned.
        void onCreate() override { sawOther = world().find("later") != nullptr; }
    };
    h.world().registerScene(2, "S", [](eng::World& w) {
        w.create("first").add<FindsOther>();
        w.create("later");
    });
    h.world().loadSceneNow(2);
    EXPECT_TRUE(h.world().find("first")->get<FindsOther>()->sawOther);
}

TEST(Finding, ByTagNameAndTypeSeeOnlyActiveObjects) {
    test::Harness h;
    auto& a = h.world().create("a");
    a.tag = "Fruit";
    auto& b = h.world().create("b");
    b.tag = "Fruit";
    b.add<Marker>();
    EXPECT_EQ(h.world().findWithTag("Fruit"), &a);
    EXPECT_EQ(h.world().findAllWithTag("Fruit").size(), 2u);
    b.setActive(false);
    EXPECT_EQ(h.world().findAllWithTag("Fruit").size(), 1u);
    EXPECT_EQ(h.world().findObjectOfType<Marker>(), nullptr);
    // The `true` argument lets the search include inactive objects.
    EXPECT_NE(h.world().findObjectOfType<Marker>(true), nullptr);
    EXPECT_EQ(h.world().find("b"), nullptr);
}

TEST(Templates, ACopyRunsItsRecipeAtThePoseGiven) {
    test::Harness h;
    int built = 0;
    h.world().registerTemplate("t", [&](eng::World& w) -> eng::SceneObject& {
        ++built;
        auto& r = w.create("copy");
        w.create("part", &r).transform().setLocalPosition({1, 0, 0});
        return r;
    });
    EXPECT_EQ(h.world().findTemplate("missing"), nullptr);
    const eng::Template* t = h.world().findTemplate("t");
    ASSERT_NE(t, nullptr);
    auto& a = h.world().instantiate(*t, {5, 0, 0}, eng::eulerDegrees({0, 0, 90}));
    h.world().instantiate(*t, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    // This template does not set `recycle`, and both copies are alive, so each one runs the
    // recipe.
    EXPECT_EQ(built, 2);
    // A quarter turn about z takes the local (1, 0, 0) to (0, 1, 0); adding the root's (5, 0, 0)
    // gives (5, 1, 0).
    const glm::vec3 p = a.child(0)->transform().position();
    EXPECT_NEAR(p.x, 5.0f, 1e-5f);
    EXPECT_NEAR(p.y, 1.0f, 1e-5f) << "the child turns with its parent";
}

TEST(Random, RangesAndSeeds) {
    eng::Random r(7);
    // One flag gathers with "or" and starts false, the other with "and" and starts true, so a
    // single value outside 0 to 2 spoils the second for good.
    bool sawMin = false, sawTopExcluded = true;
    for (int i = 0; i < 10000; ++i) {
        const int v = r.range(0, 3);
        sawMin |= v == 0;
        sawTopExcluded &= v >= 0 && v < 3;
        // The integer range leaves out its top, while the check on the float range allows both
        // ends.
        const float f = r.range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawMin);
    EXPECT_TRUE(sawTopExcluded);
    // Equal bounds are valid input and give back that bound, for integers too, although their top
    // is otherwise excluded.
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(5.0f, 5.0f), 5.0f);
    eng::Random a(42), b(42);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.next(), b.next());
}

}  // namespace
