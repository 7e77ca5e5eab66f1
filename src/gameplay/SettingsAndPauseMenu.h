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
    // The scene's parts of the menu and how it slides, set as the scene is built.
    eng::SceneObject* tintedColorBG = nullptr;
    eng::SceneObject* pauseMenu = nullptr;
    bool ignoreGameTime = true;
    bool useScreenSizeCalculations = true;
    eng::Curve slideCurve = eng::Curve::easeInOut(0.0f, 1.0f);
    float moveSpeed = 1.0f;  ///< slide progress per second
    eng::Text* menuScoreField = nullptr;
    eng::Text* menuLevelField = nullptr;
    eng::SceneObject* pauselable = nullptr;
    eng::SceneObject* gameoverlable = nullptr;
    eng::Text* Fruitcut = nullptr;
    eng::AudioSource* MASource = nullptr;
    eng::SceneObject* menuTint = nullptr;
    eng::Text* roundScoreField = nullptr;     ///< the running score of the scene's mode; the final one at game over
    eng::SceneObject* newBestMark = nullptr;  ///< shown at a game over whose round raised the best score

    /// Paused by the menu (the time scale at 0).
    bool paused() const { return isPaused_; }
    /// The game-over menu is up: only the menu, no pause.
    bool menuOnly() const { return onlyMenuIsUp_; }
    /// The panel is in, or sliding in.
    bool slidIn() const { return readyToMove_; }
    /// A reload or a way home has begun: nothing else leaves the scene.
    bool resetting() const { return theGameIsResetting_; }
    /// The game-over heading shows.
    bool gameOverShown() const;
    /// The pause button: the panel slides in and play stops, unless paused already or the
    /// game-over menu is up. The resume button: the reverse.
    void pauseWithMenu();
    void resumeFromMenu();
    /// The panel shown or hidden at once.
    void showPanel(bool shown);
    /// The round is over: the panel with the game-over heading, the fruit cut, a darker tint.
    void showGameOver(int fruitCut);
    /// The game-over heading in place of the pause heading.
    void showGameOverHeading();
    /// The round's score and the best on the panel, and the new-best mark.
    void showRoundResult(int score, int best, bool newBest);
    /// The main menu's music volume.
    void setMusicVolume(float volume);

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

    bool theGameIsResetting_ = false;
    glm::vec3 slideFromPosition_{0.0f};  ///< screen pixels, origin bottom left
    glm::vec3 slideToPosition_{0.0f};
    float step_ = 0.0f;
    float deltaTime_ = 0.0f;
    float lastRealTime_ = 0.0f;
    bool readyToMove_ = false;
    bool isPaused_ = false;
    bool muteAudio_ = false;
    bool onlyMenuIsUp_ = false;
    eng::AudioSource* aSource_ = nullptr;
    int fittedWidth_ = -1, fittedHeight_ = -1;  ///< the screen size the slide positions were made for
    // Where the panel was last put: at rest it stays there, so it is not laid out again every frame.
    glm::vec3 placedAt_{0.0f};
    bool placed_ = false;
};

}  // namespace game
