/*
 * Tests the clock, the fixed stepper, delayed calls and coroutine routines. Each frame's real
 * seconds are capped and scaled into game time, which drives physics steps, delayed calls and
 * game-second waits; real-second waits follow the unscaled clock instead. Delayed calls and
 * routines belong to a component, so the tests put a small one on an object and move time with the
 * harness. Expected times allow a frame or so of lateness, because waiting work resumes only when
 * a frame is run.
 */
#include <gtest/gtest.h>

#include "support/Harness.h"

namespace {

// Empty on purpose: delayed calls are made through a component, and this one adds no behaviour of
// its own.
struct Clock : eng::Component {};

/// Records the game time at which each of its routine's steps ran.
struct Waiter : eng::Component {
    std::vector<double> marks;
    eng::Routine waitTwice(double s) {
        co_await eng::waitSeconds(s);
        marks.push_back(engine().time().time());
        co_await eng::waitSeconds(s);
        marks.push_back(engine().time().time());
    }
    // Marks real time, unlike `waitTwice`, because game time would stand still during the pause it
    // is tested under.
    eng::Routine realWait(double s) {
        co_await eng::waitRealSeconds(s);
        marks.push_back(engine().time().realtimeSinceStartup());
    }
};

TEST(Time, FrameTimeIsCappedAndScaledAndABackwardsClockCountsZero) {
    eng::Time t;
    t.setTimeScale(0.5f);
    // A one-second frame is capped to 0.333 and then halved by the scale to 0.1665, while the real
    // clock takes the whole second.
    t.advance(1.0);
    EXPECT_FLOAT_EQ(t.unscaledDeltaTime(), 0.333f);
    EXPECT_FLOAT_EQ(t.deltaTime(), 0.1665f);
    EXPECT_DOUBLE_EQ(t.realtimeSinceStartup(), 1.0) << "real time is not capped";
    // A negative step counts as zero, so the real clock stays at 1 instead of running back to -4.
    t.advance(-5.0);
    EXPECT_EQ(t.deltaTime(), 0.0f);
    EXPECT_DOUBLE_EQ(t.realtimeSinceStartup(), 1.0);
}

TEST(Time, FixedStepperCarriesTheRemainder) {
    struct Case {
        double frame;
        int frames;
        int steps;
    };
    // Frame length times frame count, divided by 0.02, gives the steps. A 0.05 s frame holds two
    // and a half, so four frames reach 10 only if the halves are carried over; at 0.01 s only
    // every second frame makes a step.
    for (Case c : {Case{1.0 / 60.0, 60, 50}, Case{0.02, 10, 10}, Case{0.01, 10, 5}, Case{0.05, 4, 10}}) {
        // A fresh stepper for each case, so no remainder leaks from one to the next.
        eng::FixedStepper s(0.02);
        int total = 0;
        for (int i = 0; i < c.frames; ++i) total += s.advance(c.frame);
        EXPECT_EQ(total, c.steps) << "frame " << c.frame;
    }
}

TEST(Time, PhysicsStepsFollowScaledTime) {
    for (float scale : {0.0f, 0.5f, 1.0f}) {
        test::Harness h;
        struct Count : eng::Component {
            int n = 0;
            float seen = 0;
            void onFixedUpdate() override {
                ++n;
                seen = engine().time().deltaTime();
            }
        };
        auto& c = h.world().create("c").add<Count>();
        h.tick();  // start
        h.engine.time().setTimeScale(scale);
        h.run(1.0);
        // At scale 0.5 one real second is half a game second, so 25 steps; the tolerance covers a
        // remainder that has not yet filled a step.
        EXPECT_NEAR(c.n, 50 * scale, 1.0) << "scale " << scale;
        // At scale 0 no step has run, and `seen` still holds its initial 0.
        if (c.n) {
            EXPECT_FLOAT_EQ(c.seen, 0.02f) << "inside a step the frame time is the step";
        }
    }
}

TEST(DelayedCalls, CountGameTimeAndStallWhilePaused) {
    for (float scale : {0.5f, 1.0f}) {
        test::Harness h;
        auto& c = h.world().create("c").add<Clock>();
        // Starts at an impossible time, so a call that never fires fails the comparison below.
        double firedAt = -1;
        h.engine.time().setTimeScale(scale);
        c.invoke("Fire", 1.0f, [&] { firedAt = h.engine.time().realtimeSinceStartup(); });
        h.run(3.0);
        // The delay is one game second, but the callback notes real time: at scale 0.5 it fires
        // near 2 s.
        EXPECT_NEAR(firedAt, 1.0 / scale, 1.0 / 60.0 + 1e-9) << "scale " << scale;
    }
    test::Harness h;
    auto& c = h.world().create("c").add<Clock>();
    bool fired = false;
    c.invoke("Fire", 0.5f, [&] { fired = true; });
    h.engine.time().setTimeScale(0.0f);
    h.run(5.0);
    EXPECT_FALSE(fired);
    EXPECT_TRUE(c.isInvoking("Fire"));
    h.engine.time().setTimeScale(1.0f);
    // No game time passed during the pause, so the whole 0.5 s was still to come and 0.6 s is
    // enough for it.
    h.run(0.6);
    EXPECT_TRUE(fired);
    EXPECT_FALSE(c.isInvoking());
}

TEST(DelayedCalls, RepeatingCallKeepsItsPeriodAndCancelStopsIt) {
    test::Harness h;
    auto& c = h.world().create("c").add<Clock>();
    std::vector<double> at;
    c.invokeRepeating("Tick", 0.33f, 0.33f, [&] { at.push_back(h.engine.time().time()); });
    h.run(1.0);
    ASSERT_EQ(at.size(), 3u);
    // Calls are due at 0.33, 0.66 and 0.99. The tolerance stays at one frame for each of them, so
    // lateness must not add up from call to call.
    for (std::size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(at[i], 0.33 * double(i + 1), 1.0 / 60.0);
    c.cancelInvoke();
    h.run(1.0);
    EXPECT_EQ(at.size(), 3u);
}

TEST(DelayedCalls, SurviveDeactivationButNotDestruction) {
    test::Harness h;
    auto& o = h.world().create("o");
    auto& c = o.add<Clock>();
    int n = 0;
    c.invoke("A", 0.1f, [&] { ++n; });
    o.setActive(false);
    // The call is due while the object is inactive, and it fires all the same.
    h.run(0.2);
    EXPECT_EQ(n, 1);
    o.setActive(true);
    c.invoke("B", 0.1f, [&] { ++n; });
    h.world().destroy(o);
    // Runs past the delay of "B", which must have gone with its object; `n` keeps the 1 from "A".
    h.run(0.2);
    EXPECT_EQ(n, 1);
}

TEST(Routines, WaitGameSecondsUnderEachTimeScale) {
    for (float scale : {0.5f, 1.0f}) {
        test::Harness h;
        auto& w = h.world().create("w").add<Waiter>();
        h.engine.time().setTimeScale(scale);
        w.startRoutine(w.waitTwice(1.0));
        // Two game seconds take 2 / scale real seconds, so 4 at half speed; the extra 0.1 s leaves
        // room for late frames.
        h.run(2.0 / scale + 0.1);
        ASSERT_EQ(w.marks.size(), 2u) << "scale " << scale;
        EXPECT_NEAR(w.marks[0], 1.0, 1.0 / 60.0);
        // The second wait starts on the frame that ended the first, so the lateness of both adds
        // up and the tolerance is two frames.
        EXPECT_NEAR(w.marks[1], 2.0, 2.0 / 60.0);
    }
}

TEST(Routines, AWaitStandsStillWhilePausedAndRealTimeWaitsDoNot) {
    test::Harness h;
    auto& w = h.world().create("w").add<Waiter>();
    w.startRoutine(w.waitTwice(0.5));
    // Uses up half of the 0.5 s wait before the pause.
    h.run(0.25);
    h.engine.time().setTimeScale(0.0f);
    h.run(3.0);
    EXPECT_TRUE(w.marks.empty());
    auto& r = h.world().create("r").add<Waiter>();
    r.startRoutine(r.realWait(1.0));
    h.run(1.05);
    EXPECT_EQ(r.marks.size(), 1u) << "real-time waits ignore the pause";
    h.engine.time().setTimeScale(1.0f);
    h.run(0.3);
    // The remaining 0.25 s fits into the 0.3 s just run, but the second 0.5 s wait does not, hence
    // one mark.
    EXPECT_EQ(w.marks.size(), 1u);
}

TEST(Routines, ZeroWaitYieldsOnceAndNextFrameAndEndOfFrameOrder) {
    test::Harness h;
    std::vector<std::string> log;
    struct Steps : eng::Component {
        std::vector<std::string>* log = nullptr;
        void onUpdate() override { log->push_back("update"); }
        eng::Routine body() {
            log->push_back("start");
            // A wait of zero still gives up control once, and the body goes on after the updates
            // of the next frame.
            co_await eng::waitSeconds(0);
            log->push_back("after wait 0");
            co_await eng::endOfFrame();
            log->push_back("end of frame");
            co_await eng::nextFrame();
            log->push_back("next frame");
        }
    };
    auto& s = h.world().create("s").add<Steps>();
    // Must be set before the first tick, since `onUpdate` writes through the pointer without
    // checking it.
    s.log = &log;
    h.tick();  // onStart
    log.clear();
    s.startRoutine(s.body());
    EXPECT_EQ(log, (std::vector<std::string>{"start"})) << "runs at once up to its first wait";
    // The first tick takes the body through its zero wait to the end of that frame; the second
    // runs the update and then the last step.
    h.tick();
    h.tick();
    EXPECT_EQ(log, (std::vector<std::string>{"start", "update", "after wait 0", "end of frame", "update", "next frame"}));
}

TEST(Routines, AwaitAnotherRoutineAndStopAll) {
    test::Harness h;
    struct Parent : eng::Component {
        std::vector<std::string> log;
        eng::Routine child() {
            co_await eng::waitSeconds(0.5);
            log.push_back("child done");
        }
        eng::Routine parent() {
            // Starting the child runs it up to its own wait and returns a handle; the parent
            // sleeps on that handle until the child has ended.
            co_await startRoutine(child());
            log.push_back("parent resumed");
            co_await eng::waitSeconds(10);
            log.push_back("never");
        }
    };
    auto& p = h.world().create("p").add<Parent>();
    p.startRoutine(p.parent());
    h.run(1.0);
    EXPECT_EQ(p.log, (std::vector<std::string>{"child done", "parent resumed"}));
    p.stopAllRoutines();
    EXPECT_EQ(h.engine.scheduler().runningRoutines(), 0u);
    // Runs past the parent's 10 s wait, so a routine that was only forgotten and not stopped would
    // log "never".
    h.run(11.0);
    EXPECT_EQ(p.log.size(), 2u);
}

// Awaiting a routine that is not running waits for nothing: the awaiting routine goes on in the
// same step instead of losing a frame.
TEST(Routines, AwaitingARoutineThatIsNotRunningGoesStraightOn) {
    enum class Awaited { EndedAtOnce, Stopped, NeverStarted };
    struct Awaiter : eng::Component {
        std::vector<std::string> log;
        eng::Routine over() {
            log.push_back("over");
            co_return;
        }
        eng::Routine longWait() { co_await eng::waitSeconds(10); }
        eng::Routine body(Awaited which) {
            // Stays a default handle in the `NeverStarted` case, which neither of the branches
            // below touches.
            eng::RoutineHandle awaited;
            // `over` has no wait, so it is finished before `startRoutine` returns.
            if (which == Awaited::EndedAtOnce) awaited = startRoutine(over());
            if (which == Awaited::Stopped) {
                awaited = startRoutine(longWait());
                stopRoutine(awaited);
            }
            co_await awaited;
            log.push_back("went on");
        }
    };
    const struct {
        const char* name;
        Awaited which;
        std::vector<std::string> log;
    } cases[] = {
        {"ended at once", Awaited::EndedAtOnce, {"over", "went on"}},
        {"stopped", Awaited::Stopped, {"went on"}},
        {"never started", Awaited::NeverStarted, {"went on"}},
    };
    for (const auto& c : cases) {
        test::Harness h;
        auto& a = h.world().create("a").add<Awaiter>();
        a.startRoutine(a.body(c.which));
        // Compared without a tick in between, so even one lost frame would leave "went on" out of
        // the log.
        EXPECT_EQ(a.log, c.log) << c.name;
        EXPECT_EQ(h.engine.scheduler().runningRoutines(), 0u) << c.name;
    }
}

TEST(Routines, DeactivatingTheObjectStopsItsRoutinesEvenFromInside) {
    test::Harness h;
    struct SelfStop : eng::Component {
        int steps = 0;
        eng::Routine body() {
            for (;;) {
                ++steps;
                // Stops the routine from inside its own body. The body still runs on to its
                // `co_await`, so its coroutine frame must outlive this call; after that it is not
                // resumed, and `steps` stays at 3 through the remaining ticks.
                if (steps == 3) object().setActive(false);
                co_await eng::nextFrame();
            }
        }
    };
    auto& o = h.world().create("o");
    auto& s = o.add<SelfStop>();
    s.startRoutine(s.body());
    h.tick(10);
    EXPECT_EQ(s.steps, 3);
    EXPECT_EQ(h.engine.scheduler().runningRoutines(), 0u);
    EXPECT_FALSE(s.startRoutine(s.body())) << "an inactive object starts no routine";
}

}  // namespace
