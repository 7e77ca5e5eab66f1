#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/effects/Curve.h"

namespace eng {
class SceneObject;
class Text;
class AudioSource;
class World;
}  // namespace eng

namespace game {

/// The sliding menu panel: the pause and game-over menu of a mode scene (best score, level,
/// cut-fruit count, replay / home / quit), and in the main menu the owner of the music source.
/// Owns the pause (through the time scale) and the three ways out of a game.
class SettingsAndPauseMenu : public eng::Component {
public:
    eng::SceneObject* tintedColorBG = nullptr;
    eng::SceneObject* pauseMenu = nullptr;
    bool ignoreGameTime = true;
    bool useScreenSizeCalculations = true;
    eng::Curve slideCurve = eng::Curve::easeInOut(0.0f, 1.0f);
    float moveSpeed = 1.0f;  ///< slide progress per second
    bool theGameIsResetting = false;
    glm::vec3 slideFromPosition{0.0f};  ///< screen pixels, origin bottom left
    glm::vec3 slideToPosition{0.0f};
    float step = 0.0f;
    float deltaTime = 0.0f;
    float lastRealTime = 0.0f;
    eng::Text* menuScoreField = nullptr;
    eng::Text* menuLevelField = nullptr;
    bool readyToMove = false;
    bool isPaused = false;
    bool muteAudio = false;
    bool onlyMenuIsUp = false;
    eng::SceneObject* pauselable = nullptr;
    eng::SceneObject* gameoverlable = nullptr;
    eng::Text* Fruitcut = nullptr;
    eng::AudioSource* aSource = nullptr;
    eng::AudioSource* MASource = nullptr;
    eng::SceneObject* menuTint = nullptr;
    eng::Text* roundScoreField = nullptr;     ///< the running score of the scene's mode; the final one at game over
    eng::SceneObject* newBestMark = nullptr;  ///< shown at a game over whose round raised the best score

    /// The menu of the loaded scene, or null.
    static SettingsAndPauseMenu* current(const eng::World& world);

    void PauseGame();
    void CallPauseAndMenu();
    void CallMenuOnly();
    void MuteAudio();
    void FaderReloadLevel();
    /// Home from the in-game menu: counted among the returns home.
    void FaderLoadMainMenu();
    /// To the main menu without counting a return home (the info pop-up's back).
    void leaveForMainMenu();
    void FaderExitApplication();
    void TheGameIsResetting();
    void TheGameIsDoneResetting();

protected:
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

private:
    void slowUpdate();
    void slide(bool in);
    void playClick();
    void placePanel(glm::vec3 screenPosition);
    /// The two slide positions from the screen size, whenever that changes.
    void fitToScreen();

    int fittedWidth_ = -1, fittedHeight_ = -1;  ///< the screen size the slide positions were made for
    // Where the panel was last put: at rest it stays there, so it is not laid out again every frame.
    glm::vec3 placedAt_{0.0f};
    bool placed_ = false;
};

}  // namespace game
