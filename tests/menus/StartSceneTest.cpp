/*
 * Plays the shipped start scene frame by frame and checks when the title gives way to the menu and
 * how the overlay fades around that change. StartRun advances the game to a given moment and
 * injects at most one press on the way; between runs the tests read the overlay's alpha and the
 * current scene. Moments are counted from startup, not from the previous call, so the run calls of
 * a test must go up.
 */
#include <gtest/gtest.h>

#include "engine/ui/RawImage.h"
#include "gameplay/SceneTransition.h"
#include "support/ShippedScene.h"

namespace {

// Gives -1 when there is no transition or no overlay. No check here accepts that value, so a
// missing overlay fails instead of passing for a clear one.
float overlayAlpha() {
    auto* t = game::SceneTransition::of(eng::Engine::current());
    return t && t->overlay() ? t->overlay()->tint().a : -1.0f;
}

/// The shipped start scene, pressed (or not) once, in the first frame at or after `pressAt` real
/// seconds.
struct StartRun {
    enum class Press { None, Click, Tap, Key };
    explicit StartRun(Press kind = Press::None, double at = 0.0) : press(kind), pressAt(at) {}
    test::ShippedScene s{0};
    Press press;
    double pressAt;

    /// Runs to `until` real seconds.
    void run(double until) {
        auto& time = s.h.engine.time();
        while (time.realtimeSinceStartup() < until) {
            // The loop ends at `until` but a press needs `pressAt` to be reached, so with both at
            // 0.5 the press falls in the first frame of the next run. `pressed_` outlives the
            // call, which keeps it to one press per StartRun.
            const bool now = press != Press::None && !pressed_ && time.realtimeSinceStartup() >= pressAt;
            pressed_ = pressed_ || now;
            s.frame([&](eng::Input& in) {
                if (!now) return;
                if (press == Press::Key) {
                    in.keyDown("Space");
                } else {
                    in.touchPointer = press == Press::Tap;
                    in.pointerDown({640.0f, 360.0f}, 0.0);
                }
            });
            // The release takes a frame of its own, so the run can end one frame further past
            // `until`.
            if (now)
                s.frame([&](eng::Input& in) {
                    if (press == Press::Key)
                        in.keyUp("Space");
                    else
                        in.pointerUp({640.0f, 360.0f}, 0.0);
                });
        }
    }
    int scene() { return s.world().currentScene(); }
    double now() { return s.h.engine.time().realtimeSinceStartup(); }

private:
    bool pressed_ = false;
};

TEST(StartScene, WithNobodyPressingTheTitleShowsForThreeSecondsBehindTheUsualFades) {
    StartRun r;
    r.run(0.9);
    EXPECT_EQ(overlayAlpha(), 0.0f) << "clear within 0.85 s";
    r.run(1.95);
    EXPECT_EQ(overlayAlpha(), 0.0f) << "the wait";
    r.run(2.1);
    EXPECT_GT(overlayAlpha(), 0.0f) << "fading out from 2 s";
    r.run(2.98);
    EXPECT_EQ(r.scene(), 0);
    r.run(3.05);
    EXPECT_EQ(r.scene(), 1);
    EXPECT_EQ(overlayAlpha(), 1.0f);
    r.run(4.0);
    EXPECT_EQ(overlayAlpha(), 1.0f);
    r.run(4.9);
    EXPECT_EQ(overlayAlpha(), 0.0f) << "the menu clear from 4 s";
}

TEST(StartScene, AClickTapOrKeySkipsTheWaitAndKeepsTheFades) {
    for (auto press : {StartRun::Press::Click, StartRun::Press::Tap, StartRun::Press::Key}) {
        StartRun r(press, 0.5);
        r.run(0.5);
        EXPECT_EQ(r.scene(), 0) << "the fade-out first";
        r.run(0.6);
        EXPECT_GT(overlayAlpha(), 0.0f) << "fading out at once";
        // Pressed at 0.5 s with a fade of one second, the load is due near 1.5 s; 1.45 and 1.55
        // stand on either side of it.
        r.run(1.45);
        EXPECT_EQ(r.scene(), 0);
        EXPECT_GT(overlayAlpha(), 0.9f) << "all but opaque before the load, as without a press";
        r.run(1.55);
        EXPECT_EQ(r.scene(), 1) << "the menu a second after the press, not at 3 s";
        EXPECT_EQ(overlayAlpha(), 1.0f);
        r.run(2.4);
        EXPECT_EQ(overlayAlpha(), 1.0f);
        r.run(3.5);
        EXPECT_EQ(overlayAlpha(), 0.0f) << "then clear";
        EXPECT_EQ(r.s.world().sceneLoads(), 2) << "the menu once, nothing more";
    }
}

TEST(StartScene, APressOnceTheFadeOutHasBegunChangesNothing) {
    // A fade begun afresh at 2.3 s would load the menu near 3.3 s, so scene 1 at 3.05 s shows the
    // first fade kept its time.
    StartRun r(StartRun::Press::Click, 2.3);
    r.run(3.05);
    EXPECT_EQ(r.scene(), 1);
    r.run(3.9);
    EXPECT_EQ(overlayAlpha(), 1.0f) << "the usual fade-in at 4 s";
    r.run(4.9);
    EXPECT_EQ(overlayAlpha(), 0.0f);
}

}  // namespace
