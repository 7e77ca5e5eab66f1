#pragma once
#include "engine/core/Component.h"
#include "gameplay/GameModes.h"

namespace eng {
class Engine;
class SceneObject;
class Text;
class AudioSource;
class World;
}  // namespace eng

namespace game {

/// The screen of a mode scene: the info pop-up before play, the pause button, the pause pop-up
/// with resume, home and reload, and the round's score and level texts.
class ModeScreen : public eng::Component {
public:
    GameModes mode = GameModes::Classic;
    eng::Text* scoreText = nullptr;
    eng::Text* levelText = nullptr;
    eng::SceneObject* roundController = nullptr;  ///< carries the game controller; activated by continue
    eng::SceneObject* Slicer = nullptr;
    eng::SceneObject* trail = nullptr;
    eng::SceneObject* pausePopUp = nullptr;
    eng::SceneObject* pauseButton = nullptr;
    eng::SceneObject* infoPopUp = nullptr;
    eng::AudioSource* aSource = nullptr;

    void pressPause();
    void pressResume();
    void pressHome();
    void pressReload();
    /// The info pop-up's back button (and Escape): to the main menu instead of into the mode.
    void pressInfoBack();
    /// The continue button of the info pop-up.
    void continueRound();

    /// The mode screen of a mode in the loaded scenes, or null.
    static ModeScreen* forMode(const eng::World& world, GameModes mode);

protected:
    void onStart() override;
    void onUpdate() override;

private:
    void desktopPauseKeys();
    void playClick();
    void swapPopController(const char* name);
    eng::Routine pauseAfterPopIn();
    eng::Routine resumeAfterPopOut();
    /// True while a pause is on its way or in force: the pop-up is (coming) up.
    bool pauseWanted() const;
    bool hadFocus_ = true;
    // The 0.3 s pop-in or pop-out under way, if any: a press in that time finishes or cancels it.
    enum class Flip { None, Pausing, Resuming };
    Flip flip_ = Flip::None;
    eng::RoutineHandle flipRoutine_{};
};

/// Whether the next scene of a scene index's mode shows the pause button at once (Classic,
/// Arcade or Relax; other scenes have none).
void setModeScreenFlag(eng::Engine& engine, int sceneIndex, bool on);

}  // namespace game
