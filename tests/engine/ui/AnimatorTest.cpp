/*
 * Plays small animation controllers on a pop-up and checks the state, scale, alpha and position
 * they produce. The fixture registers the controllers by name; each test loads one, advances time
 * through h and reads the result from the animated objects. Setting a controller applies its first
 * pose immediately, while triggers wait for the next tick.
 */
#include "UiFixture.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"

namespace {

using eng::AnimatedProperty;
using eng::AnimationTrack;
using eng::AnimatorController;

// A pop-up's two controllers: "pop" grows from nothing to full size in 0.3 s, then idles; a
// trigger "Close" shrinks it again. "fade" only fades it in.
struct UiAnimator : test::UiFixture {
    // These two members are initialised in this order because the animator is added to the popup.
    // Both run before the constructor body.
    eng::SceneObject& popup = makeRect("popup", canvas, {400, 300});
    eng::Animator& anim = popup.add<eng::Animator>();

    // The canvas group has to be present for the "fade" controller, whose alpha track writes to
    // it.
    UiAnimator() {
        popup.add<eng::CanvasGroup>();
        const AnimationTrack grow{"",
                                  AnimatedProperty::LocalScale,
                                  {{0.0f, glm::vec3(0, 0, 1), eng::Ease::EaseOut}, {0.3f, glm::vec3(1)}}};
        const AnimationTrack shrink{"", AnimatedProperty::LocalScale, {{0.0f, glm::vec3(1)}, {0.2f, glm::vec3(0, 0, 1)}}};
        const AnimationTrack full{"", AnimatedProperty::LocalScale, {{0.0f, glm::vec3(1)}}};
        // In a transition, an empty trigger means "when the clip ends" and an empty source state
        // means "from any state". So "Open" moves on to "Idle" by itself, and "Close" works
        // everywhere, even in "Closing".
        AnimatorController::registerController(
            "test.pop", {.states = {{"Open", {{grow}}}, {"Idle", {{full}, 0.0f, true}}, {"Closing", {{shrink}}}},
                         .transitions = {{"Open", "Idle", ""}, {"", "Closing", "Close"}}});
        const AnimationTrack fadeIn{"", AnimatedProperty::Alpha, {{0.0f, glm::vec3(0)}, {0.5f, glm::vec3(1)}}};
        AnimatorController::registerController("test.fade", {.states = {{"FadeIn", {{fadeIn}}}}});
    }
    float scale() const { return popup.transform().localScale().x; }
};

TEST_F(UiAnimator, TriggerAndClipEndMoveBetweenStates) {
    anim.setController(AnimatorController::load("test.pop"));
    EXPECT_TRUE(anim.isInState("Open"));
    EXPECT_EQ(scale(), 0.0f) << "the first pose is written at once";
    // Half of the 0.3 s clip. Linear growth would give about 0.5 here, so a larger scale shows
    // that the easing is applied.
    h.run(0.15);
    EXPECT_GT(scale(), 0.5f) << "ease-out: past half-way at half time";
    EXPECT_LT(scale(), 1.0f);
    // 0.35 s in all, just past the clip's end.
    h.run(0.2);
    EXPECT_TRUE(anim.isInState("Idle")) << "the clip ended";
    EXPECT_EQ(scale(), 1.0f);

    anim.setTrigger("Close");
    h.tick();
    EXPECT_TRUE(anim.isInState("Closing"));
    EXPECT_FALSE(anim.isTriggerSet(eng::Animator::stringToHash("Close"))) << "used up";
    h.run(0.25);
    EXPECT_EQ(scale(), 0.0f);
    // About 0.25 s into a 0.2 s clip is roughly 1.25: the time goes on counting although the pose
    // stands still.
    EXPECT_GT(anim.normalizedTime(), 1.0f) << "a clip that does not loop holds its last pose";

    anim.setTrigger(eng::Animator::stringToHash("Close"));
    h.tick();
    // A tenth of this clip is 0.02 s, so the time must have gone back to the start.
    EXPECT_LT(anim.normalizedTime(), 0.1f) << "from any state, including itself: restarts";
}

TEST_F(UiAnimator, SwappingTheControllerRestartsAtItsFirstState) {
    anim.setController(AnimatorController::load("test.pop"));
    h.run(0.5);
    // Left pending on purpose: no tick runs before the swap, so the new controller could still
    // inherit it.
    anim.setTrigger("Close");
    anim.setController(AnimatorController::load("test.fade"));
    EXPECT_TRUE(anim.isInState("FadeIn"));
    EXPECT_EQ(anim.normalizedTime(), 0.0f);
    EXPECT_EQ(popup.get<eng::CanvasGroup>()->alpha, 0.0f) << "alpha track on the canvas group, written at once";

    anim.setController(nullptr);
    anim.setController(AnimatorController::load("test.pop"));
    EXPECT_TRUE(anim.isInState("Open")) << "cleared, then the same controller again: from the start";
    EXPECT_EQ(scale(), 0.0f);
    h.run(0.5);
    EXPECT_TRUE(anim.isInState("Idle")) << "the trigger set before the swap was dropped";

    // Both calls come without a tick between them, so the restart can't depend on a frame passing
    // while the popup is inactive.
    popup.setActive(false);
    popup.setActive(true);
    EXPECT_TRUE(anim.isInState("Open")) << "re-enabling restarts too";
}

TEST_F(UiAnimator, UnscaledModeRunsWhileTheGameIsPaused) {
    anim.setController(AnimatorController::load("test.fade"));
    h.engine.time().setTimeScale(0.0f);
    h.run(0.25);
    EXPECT_EQ(popup.get<eng::CanvasGroup>()->alpha, 0.0f) << "game time stands still";
    anim.updateMode = eng::Animator::UpdateMode::UnscaledTime;
    h.run(0.25);
    // 0.25 s of a 0.5 s fade gives 0.5, and the tolerance of 0.04 allows for 0.02 s of frame
    // rounding. The paused run before it must have added nothing.
    EXPECT_NEAR(popup.get<eng::CanvasGroup>()->alpha, 0.5f, 0.04f);
}

TEST_F(UiAnimator, TracksReachNamedChildrenAndAnchoredPositions) {
    auto& icon = makeRect("icon", popup, {50, 50});
    makeRect("badge", icon, {20, 20});
    // The path starts below the animated object and names one child per step, so this track moves
    // a grandchild of the popup.
    const AnimationTrack slide{"icon/badge",
                               AnimatedProperty::AnchoredPosition,
                               {{0.0f, glm::vec3(0, -100, 0)}, {1.0f, glm::vec3(0, 100, 0)}}};
    AnimatorController::registerController("test.slide", {.states = {{"Slide", {{slide}}}}});
    anim.setController(AnimatorController::load("test.slide"));
    h.run(0.5);
    // The y position goes from -100 to 100 in one second and crosses 0 at 0.5 s. At 200 units a
    // second, the tolerance of 2 is 0.01 s.
    EXPECT_NEAR(icon.findChild("badge")->get<eng::RectTransform>()->anchoredPosition.y, 0.0f, 2.0f);
    EXPECT_EQ(AnimatorController::load("no such controller"), nullptr);
}

TEST(AnimatorHash, IsThe32BitFnv1aOfTheName) {
    // Hashing nothing leaves the FNV-1a starting value. The casts are needed because these values
    // exceed the largest int, so the function returns them as negative numbers.
    EXPECT_EQ(eng::Animator::stringToHash(""), static_cast<int>(0x811c9dc5u));
    EXPECT_EQ(eng::Animator::stringToHash("a"), static_cast<int>(0xe40c292cu));
    EXPECT_EQ(eng::Animator::stringToHash("foobar"), static_cast<int>(0xbf9cf968u));
    EXPECT_NE(eng::Animator::stringToHash("PlayComboTween"), eng::Animator::stringToHash("CutFruit"));
}

}  // namespace
