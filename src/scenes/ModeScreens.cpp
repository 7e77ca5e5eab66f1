// A mode scene's screens: the HUD, the info and pause pop-ups, the in-game menu, the combo and
// round-start images and the game-over banner.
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

namespace scenes::mode {

using eng::Color;
using game::GameModes;
namespace u = ui;
using palette::kCream;
using palette::kGold;

// Fills a Hud with pointers to the parts that change during play. An untimed round leaves timer
// null and a timed one leaves blueX and redX empty, so code that reads a Hud must allow for
// either.
Hud hud(World& w, const game::ModeRules& rules) {
    Hud h;
    SceneObject& c = u::canvas(w, "HudCanvas", 10);
    u::TextStyle big{.size = 58, .color = kGold, .align = eng::TextAnchor::MiddleLeft};
    // The cut-fruit icon by the score bumps on every cut.
    eng::UiImage& icon = u::image(w, c, "CutFruitIcon", u::at(0.0f, 1.0f, 58.0f, -52.0f, 64.0f, 64.0f),
                                  art().sprite("ui/icon_score"));
    icon.preserveAspect = true;
    icon.raycastTarget = false;
    // The Hud does not carry the icon, so this tag is what marks it out for code elsewhere; the
    // animator goes on the same object.
    icon.object().tag = game::Tags::PineappleTweenIcon;
    icon.object().add<eng::Animator>().setController(eng::AnimatorController::load(controllers::kCutFruitIcon));
    // The score is left-aligned so that it grows away from the icon: its box is centred at 250 and
    // 300 wide, so it starts at 100, while the icon (centred at 58, 64 wide) ends at 90.
    h.score = &u::text(w, c, "Score", u::at(0.0f, 1.0f, 250.0f, -52.0f, 300.0f, 72.0f), "0", big);
    u::text(w, c, "BestLabel", u::at(0.0f, 1.0f, 130.0f, -104.0f, 140.0f, 30.0f), "BEST",
            {.size = 22, .color = kCream, .align = eng::TextAnchor::MiddleLeft});
    h.best = &u::text(w, c, "Best", u::at(0.0f, 1.0f, 250.0f, -104.0f, 160.0f, 30.0f), "0",
                      {.size = 24, .color = kCream, .align = eng::TextAnchor::MiddleLeft});
    u::text(w, c, "LevelLabel", u::at(0.0f, 1.0f, 130.0f, -134.0f, 140.0f, 30.0f), "LEVEL",
            {.size = 22, .color = kCream, .align = eng::TextAnchor::MiddleLeft});
    h.level = &u::text(w, c, "Level", u::at(0.0f, 1.0f, 250.0f, -134.0f, 160.0f, 30.0f), "0",
                       {.size = 24, .color = kCream, .align = eng::TextAnchor::MiddleLeft});
    if (rules.timed()) {
        h.timer = &u::text(w, c, "Timer", u::at(0.5f, 1.0f, 0.0f, -52.0f, 220.0f, 72.0f), "", {.size = 60, .color = kCream});
    } else {  // three misses end an untimed round: show them
        for (int i = 0; i < 3; ++i) {
            // The marks run from left to right towards the pause button: index 0 lands at -274,
            // index 1 at -212 and index 2 at -150, measured from the right edge.
            const float x = -150.0f - 62.0f * static_cast<float>(2 - i);
            eng::UiImage& blue = u::image(w, c, "MissMark", u::at(1.0f, 1.0f, x, -50.0f, 52.0f, 52.0f),
                                          art().sprite("ui/cross_grey"));
            blue.raycastTarget = false;
            blue.object().setActive(false);
            // The red cross shares the grey one's centre and is slightly larger, 56 against 52, so
            // it covers the grey one when both are shown. Both start hidden.
            eng::UiImage& red = u::image(w, c, "MissMarkRed", u::at(1.0f, 1.0f, x, -50.0f, 56.0f, 56.0f),
                                         art().sprite("ui/cross_red"));
            red.raycastTarget = false;
            red.object().setActive(false);
            // Pushed in pairs, so the same index in both vectors means the same place on screen.
            // The blueX entries are the grey crosses.
            h.blueX.push_back(&blue.object());
            h.redX.push_back(&red.object());
        }
    }
    // No click action is given here: wireButtons() adds it once there is a mode screen to call.
    eng::Button& pause = u::iconButton(w, c, "Pause", u::at(1.0f, 1.0f, -58.0f, -52.0f, 76.0f, 76.0f),
                                       art().sprite("ui/button_round_blue"), art().sprite("ui/icon_pause"), nullptr);
    // The button stays hidden until code holding the Hud activates it through pauseButton.
    pause.object().setActive(false);
    h.pauseButton = &pause;
    return h;
}

/// The info pop-up shown before play, with its continue button.
InfoPopup infoPopup(World& w, const game::ModeRules& rules) {
    SceneObject& c = u::canvas(w, "InfoCanvas", 20);
    // Made before the panel so that the shade lies behind it. It has no sprite, only the colour,
    // and fills the whole canvas.
    u::image(w, c, "Dim", u::fill(), nullptr, palette::kDim);
    eng::UiImage& panel = u::image(w, c, "Panel", u::at(0.5f, 0.5f, 0.0f, 0.0f, 640.0f, 430.0f), art().sprite("ui/panel"));
    u::text(w, panel.object(), "Title", u::at(0.5f, 1.0f, 0.0f, -62.0f, 560.0f, 80.0f), rules.title,
            {.size = 60, .color = kGold});
    u::text(w, panel.object(), "Info", u::at(0.5f, 0.5f, 0.0f, 10.0f, 560.0f, 190.0f), rules.info,
            {.size = 26, .color = kCream, .bold = false});
    eng::Button& cont = u::button(w, panel.object(), "Continue", u::at(0.5f, 0.0f, 0.0f, 68.0f, 300.0f, 84.0f),
                                  art().sprite("ui/button_green"), "CONTINUE", nullptr, 34);
    eng::Button& back = u::iconButton(w, panel.object(), "Back", u::at(0.0f, 1.0f, 30.0f, -30.0f, 76.0f, 76.0f),
                                      art().sprite("ui/button_round_orange"), art().sprite("ui/icon_arrow_left"), nullptr);
    // The canvas is left active, so the pop-up is already up when the scene has been built. The
    // canvas is returned rather than the panel, so hiding it takes the shade away too.
    return {c, cont, back};
}

/// The pause pop-up: resume, home and reload.
PausePopup pausePopup(World& w) {
    SceneObject& c = u::canvas(w, "PauseCanvas", 40);
    eng::UiImage& panel = u::image(w, c, "PausePanel", u::at(0.5f, 0.5f, 0.0f, 0.0f, 560.0f, 400.0f),
                                   art().sprite("ui/panel"));
    // This animator starts without a controller, unlike those in hud() and comboCanvas(), which
    // load theirs at once.
    panel.object().add<eng::Animator>();
    u::text(w, panel.object(), "Title", u::at(0.5f, 1.0f, 0.0f, -64.0f, 480.0f, 80.0f), "PAUSED",
            {.size = 58, .color = kGold});
    eng::Button& resume = u::button(w, panel.object(), "Resume", u::at(0.5f, 0.5f, 0.0f, 10.0f, 320.0f, 80.0f),
                                    art().sprite("ui/button_green"), "RESUME", nullptr, 32);
    eng::Button& home = u::iconButton(w, panel.object(), "Home", u::at(0.5f, 0.0f, -90.0f, 80.0f, 96.0f, 96.0f),
                                      art().sprite("ui/button_round_orange"), art().sprite("ui/icon_home"), nullptr);
    eng::Button& reload = u::iconButton(w, panel.object(), "Reload", u::at(0.5f, 0.0f, 90.0f, 80.0f, 96.0f, 96.0f),
                                        art().sprite("ui/button_round_blue"), art().sprite("ui/icon_replay"), nullptr);
    // Only the panel is hidden, not its canvas, so activating the returned panel is enough to show
    // the pop-up.
    panel.object().setActive(false);
    return {panel.object(), resume, home, reload};
}

/// The buttons of the round's screens call the mode screen while it lasts.
void wireButtons(game::ModeScreen& screen, const Hud& h, const InfoPopup& info, const PausePopup& pause) {
    // Each handler keeps its own copy of this Ref and tests it at every click, so a click that
    // comes after the screen has gone does nothing instead of calling a dead object.
    const eng::Ref<game::ModeScreen> s(screen);
    // Turns a ModeScreen method into a click handler. The inner lambda copies both s and fn,
    // because the locals here are gone by the time a button is pressed.
    auto call = [s](void (game::ModeScreen::*fn)()) {
        return [s, fn] {
            if (s) (s.get()->*fn)();
        };
    };
    // The pointer is used unchecked: h must come from hud(), which sets pauseButton in every mode,
    // whereas a default Hud holds null.
    h.pauseButton->addOnClick(call(&game::ModeScreen::pressPause));
    info.continueButton.addOnClick(call(&game::ModeScreen::continueRound));
    info.back.addOnClick(call(&game::ModeScreen::pressInfoBack));
    pause.resume.addOnClick(call(&game::ModeScreen::pressResume));
    pause.home.addOnClick(call(&game::ModeScreen::pressHome));
    pause.reload.addOnClick(call(&game::ModeScreen::pressReload));
}

/// The sliding in-game menu: best score, level, fruit cut, replay / home / quit.
InGameMenu inGameMenu(World& w, const game::ModeRules& rules) {
    SceneObject& c = u::canvas(w, "InGameMenu", 30);
    auto& menu = c.add<game::SettingsAndPauseMenu>();
    soundSource(c, "click");
    SceneObject& content = u::node(w, c, "Content", u::fill());
    // The tint comes before the panel, so it lies behind it, and starts hidden; the menu gets the
    // object to switch it on and off.
    eng::UiImage& tint = u::image(w, content, "Tint", u::fill(), nullptr, Color(0.0f, 0.0f, 0.0f, 0.35f));
    tint.object().setActive(false);
    menu.tintedColorBG = &tint.object();
    // The panel starts 900 units below the centre. At 500 high its top edge is at -650, well under
    // its resting place, and the menu moves it from there.
    eng::UiImage& panel = u::image(w, content, "Panel", u::at(0.5f, 0.5f, 0.0f, -900.0f, 600.0f, 500.0f),
                                   art().sprite("ui/panel"));
    menu.pauseMenu = &panel.object();
    SceneObject& p = panel.object();
    // This heading and the game-over image below take nearly the same place and are both left
    // active. The menu holds each object, so that one can be shown and the other hidden.
    eng::Text& paused = u::text(w, p, "PauseHeading", u::at(0.5f, 1.0f, 0.0f, -66.0f, 520.0f, 80.0f), "PAUSED",
                                {.size = 56, .color = kGold});
    menu.pauselable = &paused.object();
    eng::UiImage& over = u::image(w, p, "GameOverHeading", u::at(0.5f, 1.0f, 0.0f, -70.0f, 420.0f, 105.0f),
                                  art().sprite("ui/text_game_over"));
    over.preserveAspect = true;
    menu.gameoverlable = &over.object();
    const u::TextStyle label{.size = 28, .color = kCream, .align = eng::TextAnchor::MiddleLeft};
    const u::TextStyle value{.size = 30, .color = kGold, .align = eng::TextAnchor::MiddleRight};
    u::text(w, p, "ScoreLabel", u::at(0.5f, 0.5f, -90.0f, 115.0f, 300.0f, 40.0f), "SCORE", label);
    menu.roundScoreField = &u::text(w, p, "RoundScore", u::at(0.5f, 0.5f, 130.0f, 115.0f, 160.0f, 40.0f), "0", value);
    u::text(w, p, "BestLabel", u::at(0.5f, 0.5f, -90.0f, 70.0f, 300.0f, 40.0f), "BEST SCORE", label);
    eng::Text& best = u::text(w, p, "Best", u::at(0.5f, 0.5f, 130.0f, 70.0f, 160.0f, 40.0f), "0", value);
    // Unlike the round score, the best score and the level are not handed to the menu as fields.
    // Their tags are what identify them, so a text made without its tag would keep showing 0.
    best.object().tag = game::Tags::playerMenuScoreText;
    u::text(w, p, "LevelLabel", u::at(0.5f, 0.5f, -90.0f, 25.0f, 300.0f, 40.0f), "LEVEL", label);
    eng::Text& level = u::text(w, p, "Level", u::at(0.5f, 0.5f, 130.0f, 25.0f, 160.0f, 40.0f), "0", value);
    level.object().tag = game::Tags::playerMenuLevelText;
    // One cut-fruit label per mode; ShowCutFruitUI shows only the scene's.
    eng::Text& cutLabel = u::text(w, p, "CutLabel", u::at(0.5f, 0.5f, -90.0f, -20.0f, 300.0f, 40.0f),
                                  std::string(rules.title) + " FRUIT CUT", label);
    // Smaller than the other labels' 28, since the mode's title in front makes this text longer
    // while its box is still 300 wide.
    cutLabel.fontSize = 24;
    // The menu gets only the number. The label beside it is returned as cutLabel, for roundStart()
    // to pass on.
    menu.Fruitcut = &u::text(w, p, "FruitCut", u::at(0.5f, 0.5f, 130.0f, -20.0f, 160.0f, 40.0f), "0", value);
    menu.newBestMark = &u::text(w, p, "NewBest", u::at(0.5f, 0.5f, 0.0f, -66.0f, 400.0f, 44.0f), "NEW BEST!",
                                {.size = 34, .color = kGold})
                            .object();
    // With Quit the buttons stand at -140, 0 and 140. Without it the shift of 70 puts Replay at
    // -70 and Home at 70, even about the middle.
    const float shift = PB_IN_BROWSER ? 70.0f : 0.0f;  // two buttons centred where there is no Quit
    // Capturing menu by reference binds to the component itself, not to the local name, so the
    // handler stays valid after this function returns. The buttons sit under the canvas that holds
    // the component.
    u::iconButton(w, p, "Replay", u::at(0.5f, 0.0f, -140.0f + shift, 90.0f, 104.0f, 104.0f),
                  art().sprite("ui/button_round_green"), art().sprite("ui/icon_replay"),
                  [&menu] { menu.FaderReloadLevel(); });
    u::iconButton(w, p, "Home", u::at(0.5f, 0.0f, shift, 90.0f, 104.0f, 104.0f), art().sprite("ui/button_round_orange"),
                  art().sprite("ui/icon_home"), [&menu] { menu.FaderLoadMainMenu(); });
    // A page cannot close its own tab: quitting would only leave a dead page there.
    if (!PB_IN_BROWSER)
        u::iconButton(w, p, "Quit", u::at(0.5f, 0.0f, 140.0f, 90.0f, 104.0f, 104.0f), art().sprite("ui/button_round_red"),
                      art().sprite("ui/icon_close"), [&menu] { menu.FaderExitApplication(); });
    // The round's music: the menu's music source, which the stored switch turns up or down.
    SceneObject& music = w.create("Music", &c);
    auto& m = music.add<eng::AudioSource>();
    m.clip = sound(assets::sound::kMusic);
    m.loop = true;
    m.playOnAwake = true;
    m.volume = 0.5f;
    m.music = true;
    // A switched-off setting mutes the source rather than leaving it out, so MASource is set
    // either way and the music can be turned on during the round.
    m.mute = !game::session(w.engine()).music;
    menu.MASource = &m;
    // A pause changes the engine's time scale, which would also slow or stop a slide that ran on
    // game time.
    menu.ignoreGameTime = true;
    menu.useScreenSizeCalculations = true;
    menu.moveSpeed = 2.2f;
    return {menu, cutLabel};
}

// Builds the combo display and the points in the field where it may appear. The canvas, the number
// text and the points are tagged, as only the canvas is returned.
SceneObject& comboCanvas(World& w) {
    SceneObject& c = u::canvas(w, "ComboCanvas", 15);
    c.tag = game::Tags::comboCanvasTag;
    // Hidden by transparency, not by deactivating, so the canvas and the combo component on it
    // stay active while nothing is seen.
    c.add<eng::CanvasGroup>().alpha = 0.0f;
    soundSource(c, "combo");
    SceneObject& rect = u::node(w, c, "ComboRect", u::at(0.5f, 0.5f, 0.0f, 0.0f, 260.0f, 200.0f));
    // The animator sits on the common parent of the number, the word and the text, so one
    // animation carries all three.
    rect.add<eng::Animator>().setController(eng::AnimatorController::load(controllers::kComboTween));
    SceneObject& holder = u::node(w, rect, "Holder", u::at(0.5f, 0.5f, 0.0f, 20.0f, 150.0f, 150.0f));
    eng::UiImage& number = u::image(w, holder, "Number", u::fill(), art().sprite("ui/combo_3"));
    number.raycastTarget = false;
    eng::UiImage& word = u::image(w, rect, "Word", u::at(0.5f, 0.0f, 0.0f, 10.0f, 200.0f, 60.0f),
                                  art().sprite("ui/text_combo"));
    word.raycastTarget = false;
    word.preserveAspect = true;
    // A text form of the number in the same place as the image. It starts empty, and
    // useImagesForComboNum below selects the sprites instead.
    eng::Text& text = u::text(w, rect, "NumberText", u::at(0.5f, 0.5f, 0.0f, 20.0f, 150.0f, 150.0f), "",
                              {.size = 96, .color = kGold});
    text.object().tag = game::Tags::comboNumTag;
    auto& combo = c.add<game::FruitDestroyCombo>();
    combo.useImagesForComboNum = true;
    // Gives seven sprites in order, so the sprite for a combo of n is at index n - 3: a combo of 5
    // uses index 2. There is none for numbers below 3 or above 9. The counter is a char so that it
    // appends as a digit.
    for (char d = '3'; d <= '9'; ++d)
        combo.comboNumberSpritesFromAtlas.push_back(art().sprite(std::string("ui/combo_") + d));
    // Where the number may appear, in the field.
    for (glm::vec2 p :
         {glm::vec2(-32, 14), glm::vec2(0, 18), glm::vec2(32, 14), glm::vec2(-30, -6), glm::vec2(30, -6), glm::vec2(0, 0)}) {
        // Created without a parent, so these positions are in world units and not in the canvas's
        // units.
        SceneObject& a = w.create("ComboAnchor");
        a.tag = game::Tags::comboTextLocations;
        a.transform().setPosition({p.x, p.y, 0.0f});
    }
    return c;
}

/// The round-start images ("60 SECONDS", "GO!") and the cut-fruit labels, shown once play starts.
SceneObject& roundStart(World& w, const game::ModeRules& rules, eng::Text& cutLabel) {
    SceneObject& c = u::canvas(w, "RoundStart", 12);
    // Deactivated before its images and components are added. The caller gets the canvas back and
    // must activate it when play starts.
    c.setActive(false);
    // Made without a sprite, because the picture depends on the mode; the fade component receives
    // it below.
    eng::UiImage& amount = u::image(w, c, "Amount", u::at(0.5f, 0.5f, -150.0f, 60.0f, 240.0f, 160.0f), nullptr);
    eng::UiImage& secs = u::image(w, c, "Seconds", u::at(0.5f, 0.5f, 120.0f, 60.0f, 360.0f, 90.0f),
                                  art().sprite("ui/text_seconds"));
    eng::UiImage& go = u::image(w, c, "Go", u::at(0.5f, 0.5f, 0.0f, -70.0f, 300.0f, 150.0f), art().sprite("ui/text_go"));
    for (eng::UiImage* i : {&amount, &secs, &go}) {
        i->raycastTarget = false;
        i->preserveAspect = true;
    }
    auto& fade = c.add<game::GenericUIElementFade>();
    // The name may be null for a mode without a round-length picture, and a null name must not be
    // passed on as a string; the fade then keeps its default.
    if (rules.roundLengthImage) fade.roundLengthImage = art().sprite(rules.roundLengthImage);
    fade.secondsTextImage = &secs;
    fade.amtTextImage = &amount;
    fade.goTextImage = &go;
    // The amount and the seconds wait 1.6 before fading and GO! waits 3.0, so GO! is the last to
    // start. Both fades end at 0, fully transparent.
    fade.fadeOutDelayTime = 1.6f;
    fade.fadeOutCompletedValue = 0.0f;
    fade.fadeOutSpeed = 0.6f;
    fade.fadeOutDelayTimeForGoText = 3.0f;
    fade.fadeOutCompletedValueForGoText = 0.0f;
    fade.fadeOutSpeedForGoText = 0.7f;
    auto& cut = c.add<game::ShowCutFruitUI>();
    eng::Text* label = &cutLabel;
    // The label belongs to the in-game menu's panel, not to this canvas, so inGameMenu() has to
    // run first and its label must last as long as this component.
    cut.cutFruitTexts = {label};
    return c;
}

/// The banner shown when the round ends, hidden until then.
SceneObject& gameOverBanner(World& w) {
    SceneObject& overCanvas = u::canvas(w, "GameOverCanvas", 25);
    eng::UiImage& overBanner = u::image(w, overCanvas, "GameOver", u::at(0.5f, 0.5f, 0.0f, 150.0f, 560.0f, 140.0f),
                                        art().sprite("ui/text_game_over"));
    overBanner.preserveAspect = true;
    // The banner takes no pointer input, so it cannot block what lies under it.
    overBanner.raycastTarget = false;
    // As with the pause pop-up, only the image is hidden while its canvas stays active, so
    // activating the returned object shows the banner.
    overBanner.object().setActive(false);
    return overBanner.object();
}

}  // namespace scenes::mode
