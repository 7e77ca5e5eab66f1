/*
 * Checks how a world reuses destroyed copies of a template marked for recycling. A copy whose tree
 * is unchanged is kept and handed out again as the recipe made it, while a changed one is freed
 * and the next request builds anew. The fixture's recipe counts its builds and its probes share
 * one log, so the tests tell reuse from building by `builds`, `keptCopies()` and the order of
 * hooks. Destruction is finished by a tick, so the tests tick between destroying a copy and asking
 * for the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Harness.h"

namespace {

// Logs its hooks and changes what a life changes: its own counter and its object's pose.
struct Probe : eng::Component {
    std::vector<std::string>* log = nullptr;
    int cuts = 0;  // runtime state its onRecycle puts back
    void onCreate() override { log->push_back("create"); }
    void onEnable() override { log->push_back("enable"); }
    void onStart() override { log->push_back("start"); }
    void onDisable() override { log->push_back("disable"); }
    void onDestroy() override { log->push_back("destroy"); }
    void onRecycle() override {
        log->push_back("recycle");
        cuts = 0;
    }
};

// A root with a probe and a child with a second, switched-off component; counts its builds.
struct Fixture {
    std::vector<std::string> log;  // before the world, which logs into it as it goes
    test::Harness h;
    int builds = 0;
    const eng::Template* t = nullptr;

    Fixture() {
        // The recipe captures `this` and the probes point at `log`, so a Fixture must stay at its
        // address while its world lives.
        eng::Template& tmpl = h.world().registerTemplate("piece", [this](eng::World& w) -> eng::SceneObject& {
            ++builds;
            eng::SceneObject& root = w.create("Piece");
            root.add<Probe>().log = &log;
            eng::SceneObject& half = w.create("Half", &root);
            half.transform().setLocalPosition({1.0f, 0.0f, 0.0f});
            half.layer = 3;
            half.add<Probe>().log = &log;
            // Leaves one component switched off, so that a reused copy has a non-default switch to
            // get back.
            half.get<Probe>()->setEnabled(false);
            return root;
        });
        tmpl.recycle = true;
        t = &tmpl;
    }
    eng::SceneObject& copy(glm::vec3 at = glm::vec3(0.0f)) { return h.world().instantiate(*t, at, glm::quat(1, 0, 0, 0)); }
};

TEST(RecycledCopies, ADestroyedCopyComesBackAsItsRecipeMadeIt) {
    Fixture f;
    eng::SceneObject& first = f.copy();
    f.h.tick();
    // The changes below touch a field, a pose, a layer, a component switch and an active flag, but
    // not the shape of the tree, so the copy still qualifies for keeping.
    first.get<Probe>()->cuts = 3;
    eng::SceneObject& half = *first.child(0);
    half.transform().setLocalPosition({5.0f, 5.0f, 0.0f});
    half.layer = 7;
    half.get<Probe>()->setEnabled(true);
    half.setActive(false);
    f.h.world().destroy(first);
    f.h.tick();
    EXPECT_EQ(f.h.world().keptCopies(), 1u);
    EXPECT_EQ(f.h.world().find("Piece"), nullptr) << "a kept copy is in no scene";

    // Drops the hooks of the first life, so the log compared below holds the second life alone.
    f.log.clear();
    eng::SceneObject& again = f.copy({2.0f, 0.0f, 0.0f});
    f.h.tick();
    EXPECT_EQ(&again, &first) << "the kept copy, not a new build";
    EXPECT_EQ(f.builds, 1);
    EXPECT_EQ(f.h.world().keptCopies(), 0u);
    EXPECT_EQ(again.get<Probe>()->cuts, 0);
    ASSERT_EQ(again.childCount(), 1);
    const eng::SceneObject& h2 = *again.child(0);
    EXPECT_TRUE(h2.activeSelf());
    EXPECT_EQ(h2.layer, 3);
    EXPECT_EQ(h2.transform().localPosition(), glm::vec3(1.0f, 0.0f, 0.0f));
    // Root at x = 2 plus the child's local x = 1 gives 3; a pose left over from the first life
    // would show here.
    EXPECT_EQ(h2.transform().position(), glm::vec3(3.0f, 0.0f, 0.0f));
    EXPECT_FALSE(h2.get<Probe>()->enabled()) << "switches as the recipe left them";
    // No "recycle" appears, so that hook does not run when a copy is handed out; it belongs to the
    // time before the log was cleared.
    EXPECT_EQ(f.log, (std::vector<std::string>{"create", "enable", "create", "start"}))
        << "created, enabled and started again, as a new copy (the child's probe is off)";
}

TEST(RecycledCopies, ACopyWhoseTreeChangedIsFreedNotKept) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture and get all they
        // need as arguments.
        void (*change)(eng::World&, eng::SceneObject& root);
    };
    const Case cases[] = {
        {"a piece left it", [](eng::World&, eng::SceneObject& root) { root.child(0)->setParent(nullptr); }},
        {"a piece was destroyed on its own", [](eng::World& w, eng::SceneObject& root) { w.destroy(*root.child(0)); }},
        {"it gained a component", [](eng::World&, eng::SceneObject& root) { root.add<eng::Component>(); }},
        {"a stranger joined it", [](eng::World& w, eng::SceneObject& root) { w.create("Stranger", &root); }},
    };
    for (const Case& c : cases) {
        Fixture f;
        eng::SceneObject& first = f.copy();
        f.h.tick();
        c.change(f.h.world(), first);
        // Lets the change take effect first, so a piece destroyed on its own is gone before its
        // root is.
        f.h.tick();
        f.h.world().destroy(first);
        f.h.tick();
        EXPECT_EQ(f.h.world().keptCopies(), 0u) << c.what;
        f.copy();
        // The first copy was build one; with nothing kept, the second has to run the recipe again.
        EXPECT_EQ(f.builds, 2) << c.what;
    }
}

TEST(RecycledCopies, ADelayedDestroyFromAnEarlierLifeDoesNotEndTheNext) {
    Fixture f;
    eng::SceneObject& first = f.copy();
    f.h.tick();
    // Two destroys are pending on one object: the immediate one ends this life at the tick, while
    // the delayed one is still a second away when the object is reused.
    f.h.world().destroy(first, 1.0f);
    f.h.world().destroy(first);
    f.h.tick();
    eng::SceneObject& again = f.copy();
    // Runs past the 1 s delay, so a leftover timer would have ended the second life by now.
    f.h.run(1.5);
    EXPECT_TRUE(again.inScene());
    EXPECT_EQ(f.h.world().keptCopies(), 0u);
}

TEST(RecycledCopies, PreparedCopiesWaitWithoutHooksAndOutliveASceneLoad) {
    Fixture f;
    f.h.world().registerScene(0, "A", [&](eng::World& w) { w.prepareCopies(*f.t, 2); });
    f.h.world().registerScene(1, "B", [](eng::World& w) { w.create("b"); });
    f.h.world().loadSceneNow(0);
    EXPECT_EQ(f.builds, 2);
    EXPECT_EQ(f.h.world().keptCopies(), 2u);
    // Two copies with two probes each make four entries.
    EXPECT_EQ(f.log, (std::vector<std::string>{"recycle", "recycle", "recycle", "recycle"}))
        << "only onRecycle, of each probe, before a copy is handed out";
    f.copy();
    f.copy();
    f.h.tick();
    f.h.world().loadScene(1);
    f.h.tick();
    EXPECT_EQ(f.h.world().keptCopies(), 2u) << "the scene's copies were kept for the next";
    f.h.world().loadScene(0);
    f.h.tick();
    // Scene A asks for two copies again and finds two waiting, so preparing counts the kept ones
    // instead of adding two more.
    EXPECT_EQ(f.builds, 2) << "nothing built anew";
}

}  // namespace
