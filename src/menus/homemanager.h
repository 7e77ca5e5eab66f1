#pragma once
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
class homemanager : public eng::Component {
public:
    eng::SceneObject* MenuBGTint = nullptr;
    eng::UiImage* soundButton = nullptr;
    eng::UiImage* musicButton = nullptr;
    eng::SpritePtr onSound, offSound, onMusic, offMusic;
    eng::AudioSource* aSource = nullptr;
    eng::Text* ClassicScore = nullptr;
    eng::Text* ArcadeScore = nullptr;
    eng::Text* RelaxScore = nullptr;
    eng::SceneObject* g1 = nullptr;
    eng::SceneObject* g2 = nullptr;
    eng::SceneObject* Settingpop = nullptr;
    eng::SceneObject* Storepop = nullptr;
    eng::SceneObject* Cutterobj = nullptr;
    eng::SceneObject* Slicerobj = nullptr;
    eng::SceneObject* Missionpop = nullptr;
    eng::SceneObject* Aboutpop = nullptr;  ///< the "i" button's pop-up: version, data, privacy, licences
    eng::Text* storeHint = nullptr;        ///< says "click" or "tap", by the pointer that opened the store
    eng::Text* shareNote = nullptr;        ///< says for a few seconds that the link was copied (or shows it)

    void soundBtn();
    void musicbtn();
    void onSetting();
    void onCloseSetting();
    void onMission();
    void onMissionBack();
    void OnStore();
    void OnStoreBack();
    void onShowLeaderBoardClick();
    void onShowAchivmentClick();
    void rateUs();
    void shareApp();
    void aboutus();
    void onCloseAbout();
    /// The privacy page of the build, from the About pop-up.
    void openPrivacyPage();
    void btnsound();
    void checkSetting();
    void checkSettingmusic();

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
    eng::Routine isBannerads();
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
