#include <gtest/gtest.h>

#include <type_traits>

#include "engine/core/Module.h"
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

/// Logs the back-end points of the frame.
struct ProbeModule : eng::Module {
    Lines& out;
    explicit ProbeModule(Lines& o) : out(o) {}
    void physicsStep(float) override { out.push_back("module.physicsStep"); }
    void lateUpdate() override { out.push_back("module.lateUpdate"); }
    void render() override { out.push_back("module.render"); }
    void sceneUnloaded() override { out.push_back("module.sceneUnloaded"); }
};

eng::Routine probeRoutine(Lines& out) {
    co_await eng::waitSeconds(0.0);
    out.push_back("routine.resumed");
    co_await eng::endOfFrame();
    out.push_back("routine.endOfFrame");
}

// One whole frame, every step in its place: physics-step hooks then the back end's step, starts,
// updates, delayed calls, routines, late update, render, end-of-frame routines, then the
// deferred destroys (components in order, each disabled then destroyed, then the children) and
// last a requested scene load, which destroys what is left and builds the next scene.
TEST(Lifecycle, AFullFrameInOrder) {
    Lines log;
    test::Harness h;
    h.engine.addModule(std::make_unique<ProbeModule>(log));
    h.world().registerScene(0, "A", [&](eng::World& w) {
        w.create("p").add<Probe>(log, "p");
        auto& d = w.create("d");
        d.add<Probe>(log, "d1");
        d.add<Probe>(log, "d2");
        w.create("dk", &d).add<Probe>(log, "dk");
    });
    h.world().registerScene(1, "B", [&](eng::World& w) { w.create("n").add<Probe>(log, "n"); });
    h.world().loadSceneNow(0);
    h.tick(1, 0.0);  // every probe has started
    auto& p = *h.world().find("p")->get<Probe>();
    h.world().create("late").add<Probe>(log, "late");
    p.invoke("call", 0.01f, [&] { log.push_back("call"); });
    p.startRoutine(probeRoutine(log));
    h.world().destroy(*h.world().find("d"));
    h.world().loadScene(1);
    log.clear();
    h.tick(1, 0.02);  // exactly one physics step
    const Lines fixed{"p.fixed", "d1.fixed", "d2.fixed", "dk.fixed"};
    Lines expected = fixed;
    expected.insert(expected.end(), {"module.physicsStep",
                                     "late.start",
                                     "p.update",
                                     "d1.update",
                                     "d2.update",
                                     "dk.update",
                                     "late.update",
                                     "call",
                                     "routine.resumed",
                                     "module.lateUpdate",
                                     "module.render",
                                     "routine.endOfFrame",
                                     "d1.disable",
                                     "d1.destroy",
                                     "d2.disable",
                                     "d2.destroy",
                                     "dk.disable",
                                     "dk.destroy",
                                     "p.disable",
                                     "p.destroy",
                                     "late.disable",
                                     "late.destroy",
                                     "module.sceneUnloaded",
                                     "n.create",
                                     "n.enable"});
    EXPECT_EQ(log, expected);
}

// A handle converts as a plain pointer does: to a base, never down to a class it may not be.
static_assert(std::is_convertible_v<eng::Ref<Probe>, eng::Ref<eng::Component>>);
static_assert(!std::is_convertible_v<eng::Ref<eng::Component>, eng::Ref<Probe>>);
static_assert(!std::is_constructible_v<eng::Ref<Probe>, eng::Ref<eng::Component>>);

// Only the engine runs the frame's steps and raises the world's notifications.
template <class W>
constexpr bool canStepTheWorld = requires(W& w) {
    w.runUpdates();
}
|| requires(W& w) { w.endOfFrame(); }
|| requires(W& w, eng::SceneObject& o) { w.activated(o); };
template <class S>
constexpr bool canStepTheScheduler = requires(S& s) {
    s.resumeRoutines();
}
|| requires(S& s) { s.runDueCalls(); };
static_assert(!canStepTheWorld<eng::World>);
static_assert(!canStepTheScheduler<eng::Scheduler>);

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
