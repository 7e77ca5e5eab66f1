/*
 * Assembles a playable mode scene from the rules of the chosen mode: first the field and the
 * power-up effects, then the blade and the interface, and finally the objects that run the round.
 * The builders hand their results on, so the order matters: the round needs the HUD, the blade and
 * the frenzy effect, and the mode screen needs nearly everything. The round and the blade are left
 * inactive, and the mode screen receives pointers to both so that it can start play.
 */
#include "scenes/ModeScene.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Animator.h"
#include "engine/ui/AnimatorController.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiImage.h"
#include "gameplay/CountdownTimer.h"
#include "gameplay/GameController.h"
#include "gameplay/GenericUIElementFade.h"
#include "gameplay/ModeRules.h"
#include "gameplay/ModeScreen.h"
#include "gameplay/Round.h"
#include "gameplay/Session.h"
#include "gameplay/SettingsAndPauseMenu.h"
#include "gameplay/ShowCutFruitUI.h"
#include "gameplay/Tags.h"
#include "launching/FruitLauncher.h"
#include "launching/LauncherController.h"
#include "launching/ObjectPoolScript.h"
#include "pb_config.h"
#include "powerups/FreezeEffect.h"
#include "powerups/FrenzyEffect.h"
#include "powerups/TwoTimesScoreEffect.h"
#include "scenes/Field.h"
#include "scenes/ModeSceneParts.h"
#include "scenes/Palette.h"
#include "scenes/Resources.h"
#include "scenes/ThrownObjects.h"
#include "scenes/UiKit.h"
#include "slicing/DojoBoundaryController.h"
#include "slicing/FruitDestroyCombo.h"

namespace scenes {

using eng::Color;
using eng::SceneObject;
using eng::World;
using game::GameModes;
namespace u = ui;

namespace {

using mode::boundary;
using mode::comboCanvas;
using mode::freezeEffect;
using mode::frenzyEffect;
using mode::gameOverBanner;
using mode::hud;
using mode::Hud;
using mode::infoPopup;
using mode::InfoPopup;
using mode::inGameMenu;
using mode::InGameMenu;
using mode::launchers;
using mode::pausePopup;
using mode::PausePopup;
using mode::pools;
using mode::roundStart;
using mode::twoTimesScoreEffect;
using mode::wireButtons;
using palette::kCream;

// Added whatever the mode, with no check of the rules. Its text comes from the HUD, so the HUD
// must be built first.
void countdownTimer(SceneObject& ctl, const Hud& h) {
    auto& timer = ctl.add<game::CountdownTimer>();
    timer.uiText = h.timer;
    timer.timeTextStartsFlashing = 10.0f;
    timer.timeBetweenTimerTextFlashes = 0.25f;
    timer.timeLeft = 0.0f;  // the game controller sets the round's length when the round starts
    timer.startColor = kCream;
    timer.flashingColor = Color(1.0f, 0.35f, 0.25f, 1.0f);
}

/// The mode's salvos; the frenzy's side salvos go through it too.
void launcherController(SceneObject& ctl, const game::ModeRules& rules, game::FrenzyEffect& frenzy) {
    auto& launch = ctl.add<game::LauncherController>();
    launch.salvo = rules.salvos;
    // Copies the steps, so the controller has a ramp of its own and later changes to it leave the
    // shared rules untouched.
    launch.ramp.assign(rules.ramp.begin(), rules.ramp.end());
    // The callback is stored on another object, so it holds a checked reference and does nothing
    // once the launcher is gone. The salvo size is read at the time of the call, so it follows
    // later changes to the launcher's salvo.
    frenzy.requestSideSalvo = [launcher = eng::Ref<game::LauncherController>(launch)] {
        if (launcher) launcher->RequestFruitSalvoFromSide(launcher->salvo.sideLauncherSalvoAmount);
    };
}

/// The object that carries the round: waits, inactive, for the continue button.
SceneObject& gameController(World& w, GameModes mode, const game::ModeRules& rules, const Hud& h, SceneObject& slicer,
                            game::FrenzyEffect& frenzy) {
    SceneObject& ctl = w.create("GameController");
    ctl.tag = game::Tags::gameControllerTag;
    // Deactivated before the first component is added, so none of them sits on an active object
    // while its fields are still being filled in.
    ctl.setActive(false);
    ctl.add<game::Round>(mode);
    auto& gc = ctl.add<game::GameController>();
    gc.blueXClassicMode = h.blueX;
    gc.redXClassicMode = h.redX;
    gc.slicerGO = &slicer;
    gc.waitForMenuAtEnd = 1.6f;
    gc.gameOverPanel = &gameOverBanner(w);
    gc.bestText = h.best;
    countdownTimer(ctl, h);
    launcherController(ctl, rules, frenzy);
    soundSource(ctl, rules.warningSound, 0.8f);
    return ctl;
}

/// The mode screen of this scene, started by the info pop-up's continue button.
game::ModeScreen& modeScreen(World& w, GameModes mode, const Hud& h) {
    // Fills in only the texts and the mode. The caller must still set the round, blade and pop-up
    // pointers. This object stays active, since it has to respond while the round is still
    // switched off.
    SceneObject& screenObj = w.create("ModeScreen");
    soundSource(screenObj, "click");
    auto& ms = screenObj.add<game::ModeScreen>();
    ms.mode = mode;
    ms.scoreText = h.score;
    ms.levelText = h.level;
    return ms;
}

}  // namespace

void buildModeScene(World& w, GameModes mode) {
    const game::ModeRules& rules = game::modeRules(mode);
    setUpFieldPhysics();
    persistentObjects(w);
    mainCamera(w);
    backdrop(w);

    SceneObject& sfx = w.create("GameSfx");
    sfx.tag = game::Tags::GameSfxAudio;
    sfx.add<eng::AudioSource>().volume = 0.9f;

    launchers(w);
    pools(w, rules);
    boundary(w);
    freezeEffect(w);
    game::FrenzyEffect& frenzy = frenzyEffect(w);
    twoTimesScoreEffect(w);

    // The blade waits for the continue button; the trail follows the pointer from the start.
    const Blade b = blade(w, true);
    SceneObject& slicer = *b.slicer;
    slicer.setActive(false);

    Hud h = hud(w, rules);
    comboCanvas(w);
    const InfoPopup info = infoPopup(w, rules);
    const PausePopup pause = pausePopup(w);
    const InGameMenu menu = inGameMenu(w, rules);
    // Needs the label made by the in-game menu, so it has to come after it.
    SceneObject& roundUi = roundStart(w, rules, menu.cutLabel);
    SceneObject& ctl = gameController(w, mode, rules, h, slicer, frenzy);

    game::ModeScreen& ms = modeScreen(w, mode, h);
    ms.roundController = &ctl;
    ms.Slicer = &slicer;
    // Despite the field's name, this is the round-start interface, not the blade's trail.
    ms.trail = &roundUi;
    ms.pausePopUp = &pause.panel;
    ms.pauseButton = &h.pauseButton->object();
    ms.infoPopUp = &info.canvas;
    // Comes last, once the screen holds all the pointers set above.
    wireButtons(ms, h, info, pause);
}

}  // namespace scenes
