#pragma once
// The parts of a mode scene, built by the scene's assembly in ModeScene.cpp: the field (its
// launchers, pools, boundary and effects) in ModeField.cpp, the screens in ModeScreens.cpp.
#include <vector>

namespace eng {
class Button;
class SceneObject;
class Text;
class World;
}  // namespace eng

namespace game {
class DojoBoundaryController;
class FrenzyEffect;
class ModeScreen;
class SettingsAndPauseMenu;
struct ModeRules;
}  // namespace game

namespace scenes::mode {

using eng::SceneObject;
using eng::World;

// ---- the field ----

void launchers(World& w);

void pools(World& w, const game::ModeRules& rules);

game::DojoBoundaryController& boundary(World& w);

SceneObject& freezeEffect(World& w);

game::FrenzyEffect& frenzyEffect(World& w);

/// The double-score banana's effect and the banner it shows while it lasts.
void twoTimesScoreEffect(World& w);

// ---- the screens ----

struct Hud {
    eng::Text* score = nullptr;
    eng::Text* best = nullptr;
    eng::Text* level = nullptr;
    eng::Text* timer = nullptr;
    std::vector<SceneObject*> blueX, redX;
    eng::Button* pauseButton = nullptr;
};

struct InfoPopup {
    SceneObject& canvas;
    eng::Button& continueButton;
    eng::Button& back;
};

struct PausePopup {
    SceneObject& panel;
    eng::Button& resume;
    eng::Button& home;
    eng::Button& reload;
};

struct InGameMenu {
    game::SettingsAndPauseMenu& menu;
    eng::Text& cutLabel;  ///< "<MODE> FRUIT CUT"
};

Hud hud(World& w, const game::ModeRules& rules);

/// The info pop-up shown before play, with its continue button.
InfoPopup infoPopup(World& w, const game::ModeRules& rules);

/// The pause pop-up: resume, home and reload.
PausePopup pausePopup(World& w);

/// The buttons of the round's screens call the mode screen while it lasts.
void wireButtons(game::ModeScreen& screen, const Hud& h, const InfoPopup& info, const PausePopup& pause);

/// The sliding in-game menu: best score, level, fruit cut, replay / home / quit.
InGameMenu inGameMenu(World& w, const game::ModeRules& rules);

SceneObject& comboCanvas(World& w);

/// The round-start images ("60 SECONDS", "GO!") and the cut-fruit labels, shown once play starts.
SceneObject& roundStart(World& w, const game::ModeRules& rules, eng::Text& cutLabel);

/// The banner shown when the round ends, hidden until then.
SceneObject& gameOverBanner(World& w);

}  // namespace scenes::mode
