#pragma once
#include "engine/core/Ref.h"
#include "gameplay/Singleton.h"

namespace eng {
class RawImage;
}

namespace game {

/// Every scene change happens behind this full-screen overlay: each operation is a fixed
/// schedule of delayed calls (fade out, change the scene or quit, fade in). Game seconds for the
/// schedule; the fades themselves run in real time.
class ScreenFaderSingleton : public Singleton<ScreenFaderSingleton> {
public:
    static constexpr const char* kTypeName = "ScreenFaderSingleton";

    eng::Ref<eng::RawImage> screenFadeTexture;
    float fadeInDuration = 0.85f;  ///< real seconds
    float fadeOutDuration = 0.95f;
    float fadeInAlpha = 0.0f;
    float fadeOutAlpha = 1.0f;

    void FadeAndLoadLevel();
    void FadeAndLoadSpecificLevel(int level);
    void FadeAndReloadLevel();
    void FadeAndLoadMainMenu();
    void FadeAndQuitApplication();
    /// The start scene's wait cut short by the player: its fade-out starts now, the load and the
    /// fade-in follow at their usual spacing. Nothing once that fade-out has begun.
    void SkipStartWait();

    void LoadLevel();
    void ReloadCurrentLevel();
    void LoadMainMenu();
    void ExitApplication();
    void ZeroOutPlayerScore();
    void FadeIn();
    void FadeOut();
    void DebugSpawn() {}

protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onStart() override;

private:
    eng::Routine LoadSpecificLevel(float waitTime, int levelToLoad);
    void schedule(const char* step, float delay);
    void fadeTo(float alpha, float seconds);
};

}  // namespace game
