#pragma once
#include <span>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Engine;
class RawImage;
}  // namespace eng

namespace game {

/// One step of a scene change.
enum class SceneStep {
    FadeOut,       ///< the overlay darkens
    FadeIn,        ///< the overlay clears
    LoadNext,      ///< the start scene goes on to the menu, the menu to Classic
    LoadChosen,    ///< the scene the transition was asked for
    ZeroScore,     ///< the round's score (or the last round's) back to 0
    Reload,        ///< the current scene again
    LoadMainMenu,  ///< a mode scene back to the menu
    Quit,
};

/// A step and when it comes, in game seconds from the transition's start.
struct TimedStep {
    float at;
    SceneStep step;
};

/// The scene changes, each a fixed schedule: fade out, the change, fade in. The fades themselves
/// run in real time.
namespace transitions {
inline constexpr TimedStep kStartToMenu[] = {{2.0f, SceneStep::FadeOut},
                                             {3.0f, SceneStep::LoadNext},
                                             {4.0f, SceneStep::FadeIn}};
/// The start scene's wait cut short: the same, less its first two seconds.
inline constexpr TimedStep kStartSkipped[] = {{0.0f, SceneStep::FadeOut},
                                              {1.0f, SceneStep::LoadNext},
                                              {2.0f, SceneStep::FadeIn}};
inline constexpr TimedStep kToScene[] = {{1.0f, SceneStep::FadeOut},
                                         {2.2f, SceneStep::LoadChosen},
                                         {2.75f, SceneStep::FadeIn}};
inline constexpr TimedStep kReload[] = {{0.0f, SceneStep::FadeOut},
                                        {1.15f, SceneStep::ZeroScore},
                                        {1.25f, SceneStep::Reload},
                                        {2.25f, SceneStep::FadeIn}};
inline constexpr TimedStep kToMainMenu[] = {{0.0f, SceneStep::FadeOut},
                                            {1.0f, SceneStep::LoadMainMenu},
                                            {3.0f, SceneStep::FadeIn}};
inline constexpr TimedStep kQuit[] = {{0.0f, SceneStep::FadeOut}, {1.25f, SceneStep::Quit}};
}  // namespace transitions

/// Every scene change happens behind its full-screen overlay, by one of the schedules above. One
/// for the run, kept by the session across scene loads: every scene brings one (the start
/// scene's begins the hand-over to the menu), a later copy removes itself, and `of` makes one
/// where a scene brought none.
class SceneTransition : public eng::Component {
public:
    float fadeInDuration = 0.85f;  ///< real seconds
    float fadeOutDuration = 0.95f;
    float fadeInAlpha = 0.0f;
    float fadeOutAlpha = 1.0f;

    /// The run's transition, made on first use; null once it has gone (the app is quitting).
    static SceneTransition* of(eng::Engine& engine);

    /// Starts a schedule; `scene` is the one a `LoadChosen` step loads.
    void play(std::span<const TimedStep> steps, int scene = -1);
    void toScene(int scene) { play(transitions::kToScene, scene); }
    void reload() { play(transitions::kReload); }
    void toMainMenu() { play(transitions::kToMainMenu); }
    void quit() { play(transitions::kQuit); }
    /// The start scene's wait cut short by the player: its fade-out starts now, the load and the
    /// fade-in follow at their usual spacing. Nothing once that fade-out has begun.
    void skipStartWait();
    /// One step, now.
    void run(SceneStep step, int scene = -1);
    /// The overlay's image, or null once it has gone.
    eng::RawImage* overlay() const { return overlay_.get(); }

protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onStart() override;
    void onDestroy() override;

private:
    bool kept() const;
    eng::Routine loadAfter(float seconds, int scene);
    void fadeTo(float alpha, float seconds);
    eng::Ref<eng::RawImage> overlay_;
};

}  // namespace game
