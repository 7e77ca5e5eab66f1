#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Image.h"

namespace eng {
class SceneObject;
class UiImage;
class Text;
class AudioSource;
}  // namespace eng

namespace game {

/// The main menu: the sound and music switches, the pop-ups, the best scores and Escape.
class MainMenu : public eng::Component {
public:
    eng::SceneObject* menuTint = nullptr;
    eng::UiImage* soundButton = nullptr;
    eng::UiImage* musicButton = nullptr;
    eng::SpritePtr onSound, offSound, onMusic, offMusic;
    eng::AudioSource* aSource = nullptr;
    std::array<eng::Text*, 3> bestTexts{};  ///< each mode's best score, by `GameModes`
    eng::SceneObject* topButtons = nullptr;
    eng::SceneObject* bottomButtons = nullptr;
    eng::SceneObject* settingsPopUp = nullptr;
    eng::SceneObject* storePopUp = nullptr;
    eng::SceneObject* trail = nullptr;
    eng::SceneObject* slicer = nullptr;
    eng::SceneObject* missionsPopUp = nullptr;
    eng::SceneObject* aboutPopUp = nullptr;  ///< the "i" button's pop-up: version, data, privacy, licences
    eng::Text* storeHint = nullptr;          ///< says "click" or "tap", by the pointer that opened the store
    eng::Text* shareNote = nullptr;          ///< says for a few seconds that the link was copied (or shows it)

    void toggleSound();
    void toggleMusic();
    void openSettings();
    void closeSettings();
    void openMissions();
    void closeMissions();
    void openStore();
    void closeStore();
    void showLeaderboards();
    void showAchievements();
    void rateUs();
    void shareApp();
    void openAbout();
    void closeAbout();
    /// The privacy page of the build, from the About pop-up.
    void openPrivacyPage();
    /// The licence texts the browser page ships beside itself.
    void openLicences();
    void playClick();
    void showSoundSwitch();
    void showMusicSwitch();

protected:
    void onStart() override;
    void onUpdate() override;

private:
    void setBladeActive(bool active);
    /// Shows a pop-up with its pop-in, the blade off; `overMenu` also hides the menu's groups.
    void openPopUp(eng::SceneObject* pop, bool overMenu);
    void closePopUp(eng::SceneObject* pop, bool overMenu);
    void restartPopAnimation(eng::SceneObject* pop, const char* controller);
    eng::Routine closeAfterAnimation(eng::Ref<eng::SceneObject> pop);
    /// Calls off a pop-up's close still under way, so that a pop-up opened again stays up.
    void cancelClose(eng::SceneObject* pop);
    eng::Routine showBannerSoon();
    eng::Routine showShareNote(std::string text);
    int shareNotes_ = 0;
    // The pop-ups closing (0.3 s each) and the routines that will hide them.
    struct Closing {
        eng::SceneObject* pop;
        eng::RoutineHandle routine;
    };
    std::vector<Closing> closing_;
};

}  // namespace game
