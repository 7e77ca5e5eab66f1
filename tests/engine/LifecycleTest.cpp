#include <gtest/gtest.h>

#include <type_traits>

#include "support/Harness.h"

namespace {

using Lines = std::vector<std::string>;

/// Logs every hook it receives.
struct Probe : eng::Component {
    Lines& out;
    std::string tag;
    Probe(Lines& o, std::string t) : out(o), tag(std::move(t)) {}
    void onCreate() override { out.push_back(tag + ".create"); }
    void onEnable() override { out.push_back(tag + ".enable"); }
    void onDisable() override { out.push_back(tag + ".disable"); }
    void onStart() override { out.push_back(tag + ".start"); }
    void onUpdate() override { out.push_back(tag + ".update"); }
    void onFixedUpdate() override { out.push_back(tag + ".fixed"); }
    void onDestroy() override { out.push_back(tag + ".destroy"); }
};

TEST(Lifecycle, HookOrderOfAnActiveCopyThroughItsDestruction) {
    Lines log;  // outlives the harness: quitting still runs the hooks
    test::Harness h;
    h.world().registerTemplate("probe", [&](eng::World& w) -> eng::SceneObject& {
        auto& root = w.create("root");
        root.add<Probe>(log, "a");
        root.add<Probe>(log, "b");
        auto& kid = w.create("kid", &root);
        kid.add<Probe>(log, "k");
        return root;
    });
    auto& obj = h.world().instantiate(*h.world().findTemplate("probe"));
    EXPECT_EQ(log, (Lines{"a.create", "a.enable", "b.create", "b.enable", "k.create", "k.enable"}));
    log.clear();
    h.tick(1, 0.02);  // exactly one physics step; new components are not stepped before they start
    EXPECT_EQ(log, (Lines{"a.start", "b.start", "k.start", "a.update", "b.update", "k.update"}));
    log.clear();
    h.tick(1, 0.02);
    EXPECT_EQ(log, (Lines{"a.fixed", "b.fixed", "k.fixed", "a.update", "b.update", "k.update"}));
    log.clear();
    h.world().destroy(obj);
    EXPECT_TRUE(log.empty()) << "destruction waits for the end of the frame";
    h.tick(1, 0.0);
    EXPECT_EQ(log, (Lines{"a.update", "b.update", "k.update", "a.disable", "a.destroy", "b.disable", "b.destroy",
                          "k.disable", "k.destroy"}));
}

TEST(Lifecycle, InactiveObjectIsCreatedAtItsFirstActivation) {
    Lines log;  // outlives the harness: quitting still runs the hooks
    test::Harness h;
    auto& o = h.world().create("late");
    o.setActive(false);
    o.add<Probe>(log, "p");
    h.tick(3);
    EXPECT_TRUE(log.empty());
    o.setActive(true);
    EXPECT_EQ(log, (Lines{"p.create", "p.enable"}));
    log.clear();
    o.setActive(false);
    o.setActive(true);
    EXPECT_EQ(log, (Lines{"p.disable", "p.enable"})) << "created once; enabled again";
    log.clear();
    h.tick(1, 0.0);
    EXPECT_EQ(log, (Lines{"p.start", "p.update"}));
}

TEST(Lifecycle, DeactivatingAParentDisablesTheChildrenAndDestroyedRefsReadNull) {
    Lines log;  // outlives the harness: quitting still runs the hooks
    test::Harness h;
    auto& parent = h.world().create("parent");
    auto& kid = h.world().create("kid", &parent);
    kid.add<Probe>(log, "k");
    eng::Ref<eng::SceneObject> ref(kid);
    parent.setActive(false);
    EXPECT_FALSE(kid.activeInHierarchy());
    EXPECT_TRUE(kid.activeSelf());
    EXPECT_EQ(log, (Lines{"k.create", "k.enable", "k.disable"}));
    h.world().destroy(parent);
    EXPECT_TRUE(ref) << "still there until the end of the frame";
    h.tick(1, 0.0);
    EXPECT_FALSE(ref);
    EXPECT_EQ(log.back(), "k.destroy");
}

// A handle converts as a plain pointer does: to a base, never down to a class it may not be.
static_assert(std::is_convertible_v<eng::Ref<Probe>, eng::Ref<eng::Component>>);
static_assert(!std::is_convertible_v<eng::Ref<eng::Component>, eng::Ref<Probe>>);
static_assert(!std::is_constructible_v<eng::Ref<Probe>, eng::Ref<eng::Component>>);

#ifndef NDEBUG
TEST(LifecycleDeathTest, UsingAHandleToADestroyedObjectAssertsInDebugBuilds) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            test::Harness h;
            eng::Ref<eng::SceneObject> ref(h.world().create("gone"));
            h.world().destroy(*ref);
            h.tick(1, 0.0);
            (void)ref->name;
        },
        "gone");
}
#endif

}  // namespace
