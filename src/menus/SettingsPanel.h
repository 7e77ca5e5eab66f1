#pragma once
#include "engine/core/Component.h"
#include "engine/data/Image.h"

namespace eng {
class Slider;
class Text;
class UiImage;
}  // namespace eng

namespace game {

class MainMenu;

/// The main menu's settings pop-up: the sound and music switches (the menu's own, with their
/// stored keys), the sound-effects and music volumes, fullscreen, reduce motion and quit.
class SettingsPanel : public eng::Component {
public:
    /// One on/off switch: a button whose image and label show the state.
    struct Switch {
        eng::UiImage* image = nullptr;
        eng::Text* label = nullptr;
    };
    MainMenu* home = nullptr;
    Switch sound, music, fullscreen, reduceMotion;
    eng::Slider* soundVolume = nullptr;  ///< 0..100
    eng::Slider* musicVolume = nullptr;  ///< 0..100
    eng::SpritePtr onLook, offLook;

    void toggleSound();
    void toggleMusic();
    void toggleFullscreen();
    void toggleReduceMotion();
    /// From the volume sliders: 0..100, stored and heard at once.
    void setSoundVolume(float percent);
    void setMusicVolume(float percent);
    void quit();
    /// Brings every control up to date with the stored settings and the window.
    void refresh();

protected:
    void onEnable() override;

private:
    void show(Switch& s, bool on);
    void setVolume(const char* key, float percent);
};

}  // namespace game
