/*
 * Builds the splash and the main menu as trees of objects, and wires their buttons to the
 * components that act on them. buildMainMenu works in order of need: the mode fruit yield the
 * best-score texts, the blade its two objects, the home manager takes pointers to both, and the
 * pop-ups come last because their buttons call that manager. Pop-ups are built whole, switched off
 * and handed over as pointers. The canvas numbers set the layers: labels 10, buttons 20, pop-ups
 * 40, services 45, rewarded spot 60.
 */
#include "scenes/MenuScenes.h"

#include <array>
#include <cctype>
#include <functional>
#include <string>

#include "customisation/AdmobController.h"
#include "customisation/BladeManager.h"
#include "customisation/ThemesManager.h"
#include "customisation/UIDojoSelector.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiImage.h"
#include "gameplay/GameModes.h"
#include "gameplay/ModeRules.h"
#include "gameplay/MusicManager.h"
#include "gameplay/Session.h"
#include "gameplay/SettingsAndPauseMenu.h"
#include "gameplay/Tags.h"
#include "menus/MainMenu.h"
#include "menus/MenuFruitPlacement.h"
#include "menus/SettingsPanel.h"
#include "menus/StartSceneSkip.h"
#include "pb_config.h"
#include "platform/ServicesScreen.h"
#include "powerups/RotateObject.h"
#include "scenes/Field.h"
#include "scenes/Palette.h"
#include "scenes/Resources.h"
#include "scenes/ThrownObjects.h"
#include "scenes/UiKit.h"
#include "services/ShareIntent.h"
#include "slicing/DestroyFruit.h"

namespace scenes {

using eng::Color;
using eng::SceneObject;
using eng::World;
using game::GameModes;
namespace u = ui;

namespace {

using palette::kCream;
using palette::kDim;
using palette::kGold;

/// The missions pop-up's text: each mode's first achievement.
std::string missionsText() {
    // Takes the goal from the mode's rules as the menu is built, so the text follows a change
    // there. It reads entry 0, so a mode named here needs at least one achievement; a first goal
    // of 50 reads "50 in " and the mode's name.
    auto first = [](GameModes m) {
        const game::ModeRules& r = game::modeRules(m);
        return std::to_string(r.achievements[0].score) + " in " + r.name;
    };
    return "Score " + first(GameModes::Classic) + ", " + first(GameModes::Arcade) + "\nand " + first(GameModes::Relax) +
           " to earn achievements.";
}

// Shared by the splash, the menu and the rewarded spot. It hangs from the top centre of the
// canvas, so y is negative and a larger drop puts the title lower.
SceneObject& title(World& w, SceneObject& canvas, float y, int size) {
    eng::Text& t = u::text(w, canvas, "Title", u::at(0.5f, 1.0f, 0.0f, y, 900.0f, 140.0f), "PULP BLADE",
                           {.size = size, .color = kGold});
    t.effectDistance = glm::vec2(4.0f, -4.0f);
    return t.object();
}

// The source starts by itself and loops, so nothing here calls play on it. menuAudio looks the
// source up on the same object afterwards, which is why it has to be added first.
void music(SceneObject& on) {
    auto& m = on.add<eng::AudioSource>();
    m.clip = sound(assets::sound::kMusic);
    m.loop = true;
    m.playOnAwake = true;
    m.volume = 0.5f;
    m.music = true;
}

/// A spinning fruit on the stage, lit like the real thing.
SceneObject& showFruit(World& w, const assets::FruitKind& k, glm::vec3 at, glm::vec3 spin) {
    SceneObject& o = w.create("Show_" + k.name);
    o.transform().setPosition(at);
    o.add<game::RotateObject>().rotation = spin;
    // The mesh is a child of the object that turns, so the spin and the position stay on the
    // parent and the child needs neither.
    SceneObject& m = w.create("Mesh", &o);
    auto& r = m.add<eng::MeshRenderer>();
    r.mesh = art().mesh(k.mesh);
    r.material = litMaterial(k.texture);
    return o;
}

/// The desktop's leaderboards and achievements screen.
void servicesScreen(World& w, SceneObject& trail, SceneObject& slicer) {
    SceneObject& c = u::canvas(w, "ServicesCanvas", 45);
    // The component sits on the canvas and not on the pop-up node, because the node is switched
    // off at the end of this function and the component must stay reachable to show it again.
    auto& screen = c.add<game::ServicesScreen>();
    SceneObject& pop = u::node(w, c, "Services", u::fill());
    u::image(w, pop, "Dim", u::fill(), nullptr, kDim);
    eng::UiImage& panel = u::image(w, pop, "Panel", u::at(0.5f, 0.5f, 0.0f, 0.0f, 860.0f, 560.0f), art().sprite("ui/panel"));
    screen.title = &u::text(w, panel.object(), "Title", u::at(0.5f, 1.0f, 0.0f, -60.0f, 700.0f, 80.0f), "",
                            {.size = 50, .color = kGold});
    // Three columns: a name and a goal from the left edge, the score or the state flush right.
    struct Column {
        float x, width;
        eng::TextAnchor align;
    };
    // Each entry is a centre and a width: the columns span -370 to -120, -110 to 110 and 120 to
    // 370. That leaves 10 units between them and 60 to either edge of the 860-wide panel.
    const Column columns[] = {{-245.0f, 250.0f, eng::TextAnchor::MiddleLeft},
                              {0.0f, 220.0f, eng::TextAnchor::MiddleLeft},
                              {245.0f, 250.0f, eng::TextAnchor::MiddleRight}};
    // Row 0 is the heading, smaller, gold and bold; the six below hold the entries. Their centres
    // go from 150 down to 150 - 46 * 6 = -126, which keeps clear of the footer at the panel's
    // bottom edge.
    for (int r = 0; r < 7; ++r) {
        // The braces set the cell pointers to null until the inner loop fills them; the row is
        // copied into the screen only after its third cell exists.
        game::ServicesScreen::Row row{};
        const float y = 150.0f - 46.0f * static_cast<float>(r);
        for (int k = 0; k < 3; ++k) {
            const Column& col = columns[k];
            row[static_cast<std::size_t>(k)] =
                &u::text(w, panel.object(), "Cell" + std::to_string(r) + std::to_string(k),
                         u::at(0.5f, 0.5f, col.x, y, col.width, 40.0f), "",
                         {.size = r == 0 ? 22 : 26, .color = r == 0 ? kGold : kCream, .align = col.align, .bold = r == 0});
        }
        screen.rows.push_back(row);
    }
    screen.footer = &u::text(w, panel.object(), "Footer", u::at(0.5f, 0.0f, 0.0f, 50.0f, 700.0f, 36.0f), "",
                             {.size = 22, .color = kCream, .bold = false});
    u::iconButton(w, panel.object(), "Close", u::at(1.0f, 1.0f, -30.0f, -30.0f, 76.0f, 76.0f),
                  art().sprite("ui/button_round_red"), art().sprite("ui/icon_close"), [&screen] { screen.close(); });
    screen.panel = &pop;
    // The blade is hidden while the screen is up, which is why this function needs the trail and
    // the slicer and has to run after the blade is made.
    screen.hideWhileOpen = {&trail, &slicer};
    pop.setActive(false);
}

/// One item of a shop row: its button's name, its picture and the name shown under it.
struct ShopItem {
    // The name identifies the button's object, while the label is only what the player reads; the
    // swatch is used twice in a tile, above it and inside it.
    std::string name, swatch, label;
};

/// A shop's row of tiles. Each tile: the item's picture above it, its name below, and inside a
/// plain (unlocked, not in use) tile the picture again, so the tile itself shows what it holds.
void shopRow(World& w, game::ShopManager& shop, SceneObject& row, const std::vector<ShopItem>& items) {
    // The shop sizes a tile to its look: these show at 100 canvas units.
    auto tile = [](const char* name) {
        // Works on a copy of the sprite, because the next line changes its scale: the sprite that
        // art() hands out is shared, and other users of the same picture would change size with
        // it.
        auto s = std::make_shared<eng::Sprite>(*art().sprite(name));
        // Makes the picture one unit across whatever its resolution: a rect.z of 200 gives 200 /
        // 200 = 1. Pictures of different sizes thus come out alike when the shop swaps one for
        // another.
        s->pixelsPerUnit = s->rect.z;
        return s;
    };
    shop.lock1 = tile("ui/item_locked");
    shop.use1 = tile("ui/item_in_use");
    shop.change = tile("ui/item_available");
    const float step = 150.0f;
    // Centres the row on its node. Six items start at -150 * 5 / 2 = -375 and end at 375. The
    // count becomes a float before 1 is taken off, so an empty list cannot wrap round; the loop
    // then simply does nothing.
    float x = -step * (static_cast<float>(items.size()) - 1.0f) * 0.5f;
    for (const ShopItem& it : items) {
        // All tiles start with the locked look and share one handler. It passes no item, so the
        // shop has to find out for itself which tile was clicked, and the tiles must stay direct
        // children of the row.
        eng::Button& item = u::button(w, row, it.name, u::at(0.5f, 0.5f, x, 0.0f, 100.0f, 100.0f), shop.lock1, "",
                                      [&shop] { shop.Onbuttonclick(); });
        eng::UiImage& look = u::image(w, item.object(), "Swatch", u::at(0.5f, 1.0f, 0.0f, 4.0f, 120.0f, 56.0f),
                                      art().sprite(it.swatch));
        // The pivot on the bottom edge makes the picture stand on its anchor: it begins 4 units
        // above the tile and reaches 60 above it, whatever is changed about its height later.
        look.object().get<eng::RectTransform>()->pivot = glm::vec2(0.5f, 0.0f);
        look.preserveAspect = true;
        // A press on the picture must count for the tile around it, so the picture takes no
        // presses itself.
        look.raycastTarget = false;
        // The name comes from the shop's own constant, so that the shop can find this child; a
        // literal here could drift away from it.
        eng::UiImage& inside = u::image(w, item.object(), game::ShopManager::kPreview,
                                        u::at(0.5f, 0.5f, 0.0f, 0.0f, 70.0f, 70.0f), art().sprite(it.swatch));
        inside.preserveAspect = true;
        inside.raycastTarget = false;
        // Hidden at first, because the tile starts locked and only a plain tile shows the picture
        // inside.
        inside.object().setActive(false);
        u::text(w, item.object(), "Name", u::at(0.5f, 0.0f, 0.0f, -16.0f, 150.0f, 28.0f), it.label,
                {.size = 20, .color = kCream});
        x += step;
    }
}

void bladeShop(World& w, SceneObject& p) {
    // Rows are placed from the panel's top. A swatch reaches 50 + 60 = 110 above the row's centre
    // at -230, so it ends at -120, just under the label, which covers -82 to -118. The theme row
    // repeats this spacing 230 units lower.
    SceneObject& blades = u::node(w, p, "Blades", u::at(0.5f, 1.0f, 0.0f, -230.0f, 960.0f, 200.0f));
    u::text(w, p, "BladesLabel", u::at(0.0f, 1.0f, 130.0f, -100.0f, 200.0f, 36.0f), "BLADES",
            {.size = 28, .color = kCream, .align = eng::TextAnchor::MiddleLeft});
    static const char* const kBladeNames[] = {"STEEL", "EMBER", "SKY", "JADE", "VIOLET", "GOLD"};
    std::vector<ShopItem> bladeItems;
    // Counts from 1, as the names and pictures do, while the label array counts from 0: i = 3
    // gives the button "13", the picture "ui/blade_3" and kBladeNames[2], "SKY".
    for (int i = 1; i <= 6; ++i)
        bladeItems.push_back({"1" + std::to_string(i), "ui/blade_" + std::to_string(i), kBladeNames[i - 1]});
    shopRow(w, blades.add<game::BladeManager>(), blades, bladeItems);
}

void themeShop(World& w, SceneObject& p) {
    SceneObject& themes = u::node(w, p, "Themes", u::at(0.5f, 1.0f, 0.0f, -460.0f, 960.0f, 200.0f));
    u::text(w, p, "ThemesLabel", u::at(0.0f, 1.0f, 130.0f, -330.0f, 200.0f, 36.0f), "THEMES",
            {.size = 28, .color = kCream, .align = eng::TextAnchor::MiddleLeft});
    std::vector<ShopItem> themeItems;
    const auto& list = art().themes();
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string label = list[i].name;
        // toupper is undefined for negative values, so a char that may be signed goes through
        // unsigned char first.
        for (char& ch : label) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        // The button is named after the theme's position in the list, the same numbering that
        // backdrop() uses to pick a picture; sorting the items here would break that match.
        themeItems.push_back({std::to_string(i), list[i].thumbnail, label});
    }
    auto& shop = themes.add<game::ThemesManager>();
    shopRow(w, shop, themes, themeItems);
    // The background's own forward and back steps, either side of the theme row (not in it: the
    // row's children are the shop's items).
    SceneObject& stepper = u::node(w, p, "DojoSelector", u::at(0.5f, 1.0f, 0.0f, -460.0f, 960.0f, 100.0f));
    soundSource(stepper, "click");
    auto& selector = stepper.add<game::UIDojoSelector>();
    // The arrows step through the same shop that the tiles belong to, so the selector needs the
    // shop component, which has to be added before it.
    selector.themes = &shop;
    // The arrows' inner edges lie at 415 - 32 = 383 on either side. Five themes fit between them:
    // the outermost tiles are centred at 300, and their 150-wide names end at 375.
    u::iconButton(w, stepper, "Previous", u::at(0.5f, 0.5f, -415.0f, 0.0f, 64.0f, 64.0f),
                  art().sprite("ui/button_round_blue"), art().sprite("ui/icon_arrow_left"),
                  [&selector] { selector.RunChangePrevious(); });
    u::iconButton(w, stepper, "Next", u::at(0.5f, 0.5f, 415.0f, 0.0f, 64.0f, 64.0f), art().sprite("ui/button_round_blue"),
                  art().sprite("ui/icon_arrow_right"), [&selector] { selector.RunChangeNext(); });
}

/// The rewarded spot that unlocks a shop's items: our own, always ready.
void rewardedSpot(World& w) {
    // Layer 60 puts the spot over the store it is opened from (40) and over the house ads (50).
    SceneObject& spotCanvas = u::canvas(w, "SpotCanvas", 60);
    SceneObject& spot = u::node(w, spotCanvas, "Spot", u::fill());
    u::image(w, spot, "Dim", u::fill(), nullptr, Color(0.02f, 0.02f, 0.05f, 0.97f));
    u::text(w, spot, "Reward", u::at(0.5f, 0.0f, 0.0f, 170.0f, 600.0f, 40.0f), "your reward in",
            {.size = 28, .color = kCream, .bold = false});
    title(w, spot, -200.0f, 96);
    u::text(w, spot, "Tip", u::at(0.5f, 0.5f, 0.0f, -20.0f, 900.0f, 120.0f),
            "Tip: three fruit in one swipe make a combo.\nThe longer the combo, the bigger the bonus!",
            {.size = 32, .color = kCream, .bold = false});
    // On the canvas rather than on the panel it is given, so the controller is not switched off
    // together with that panel.
    auto& ads = spotCanvas.add<game::AdmobController>();
    ads.videoPanel = &spot;
    // Starts empty and sits 80 units under the words "your reward in"; the controller holds the
    // pointer to fill it in.
    ads.countdown = &u::text(w, spot, "Countdown", u::at(0.5f, 0.0f, 0.0f, 90.0f, 200.0f, 80.0f), "",
                             {.size = 60, .color = kGold});
    u::iconButton(w, spot, "Close", u::at(1.0f, 1.0f, -60.0f, -60.0f, 76.0f, 76.0f), art().sprite("ui/button_round_red"),
                  art().sprite("ui/icon_close"), [&ads] { ads.closeVideo(); });
    u::text(w, spot, "CloseHint", u::at(1.0f, 1.0f, -260.0f, -60.0f, 300.0f, 30.0f), "close now: no reward",
            {.size = 22, .color = kCream, .align = eng::TextAnchor::MiddleRight, .bold = false});
}

/// The store: the blade shop and the theme shop, and the rewarded spot that unlocks their items.
SceneObject& store(World& w, game::MainMenu& hm) {
    SceneObject& c = u::canvas(w, "StoreCanvas", 40);
    SceneObject& pop = u::node(w, c, "Store", u::fill());
    u::image(w, pop, "Dim", u::fill(), nullptr, kDim);
    eng::UiImage& panel = u::image(w, pop, "Panel", u::at(0.5f, 0.5f, 0.0f, 0.0f, 980.0f, 600.0f), art().sprite("ui/panel"));
    // Both shops hang on the panel, not on the full-screen node, so their offsets are measured
    // from the panel's edges.
    SceneObject& p = panel.object();
    u::text(w, p, "Heading", u::at(0.5f, 1.0f, 0.0f, -56.0f, 600.0f, 80.0f), "STORE", {.size = 54, .color = kGold});
    u::iconButton(w, p, "Close", u::at(1.0f, 1.0f, -30.0f, -30.0f, 76.0f, 76.0f), art().sprite("ui/button_round_red"),
                  art().sprite("ui/icon_close"), [&hm] { hm.closeStore(); });
    hm.storeHint = &u::text(w, p, "Hint", u::at(0.5f, 0.0f, 0.0f, 34.0f, 900.0f, 36.0f),
                            "click an item to choose it  -  a locked item unlocks after a short spot",
                            {.size = 22, .color = kCream, .bold = false});
    bladeShop(w, p);
    themeShop(w, p);
    // The spot has a canvas of its own, so switching off the store node below leaves it alone.
    rewardedSpot(w);
    pop.setActive(false);
    return pop;
}

/// A pop-up with its animator, a panel, a heading and a close button; returns the panel.
SceneObject& popupPanel(World& w, const char* name, const char* heading, glm::vec2 size, std::function<void()> close,
                        SceneObject*& pop) {
    SceneObject& c = u::canvas(w, std::string(name) + "Canvas", 40);
    // Two results come out of this function: pop is set to the full-screen node, which the caller
    // switches on and off, and the return value is the panel inside it, where the caller puts its
    // contents. Keeping them apart lets one switch hide the dimmed area, the panel and the close
    // button together.
    pop = &u::node(w, c, name, u::fill());
    pop->add<eng::Animator>();
    eng::UiImage& panel = u::image(w, *pop, "Panel", u::at(0.5f, 0.5f, 0.0f, 0.0f, size.x, size.y),
                                   art().sprite("ui/panel"));
    // The heading is 80 narrower than the panel, 40 on each side, so the size passed in must be
    // well above that.
    u::text(w, panel.object(), "Heading", u::at(0.5f, 1.0f, 0.0f, -60.0f, size.x - 80.0f, 80.0f), heading,
            {.size = 54, .color = kGold});
    u::iconButton(w, panel.object(), "Close", u::at(1.0f, 1.0f, -30.0f, -30.0f, 76.0f, 76.0f),
                  art().sprite("ui/button_round_red"), art().sprite("ui/icon_close"), std::move(close));
    return panel.object();
}

/// The settings pop-up: a label on the left of each row, its control on the right.
SceneObject& settingsPopup(World& w, game::MainMenu& hm) {
    // Null until popupPanel sets it, so nothing may use pop before that call returns.
    SceneObject* pop = nullptr;
    // hm is itself a reference, so capturing it by reference holds the manager and not this
    // function's parameter. The handler therefore works long after the function has returned,
    // provided the manager outlives the button.
    SceneObject& p = popupPanel(
        w, "Settings", "SETTINGS", {720.0f, 640.0f}, [&hm] { hm.closeSettings(); }, pop);
    // Lives on the pop-up node itself, so it is switched on and off with the settings. The
    // controls below only store pointers in it or call back into it.
    auto& panel = pop->add<game::SettingsPanel>();
    panel.home = &hm;
    panel.onLook = art().sprite("ui/button_green");
    panel.offLook = art().sprite("ui/button_grey");
    const u::TextStyle labelStyle{.size = 30, .color = kCream, .align = eng::TextAnchor::MiddleLeft};
    // Running height of the next row. Six rows at steps of 64 take the centres from 170 down to
    // -150; the quit button's top is at -320 + 70 + 38 = -212, so a seventh row at -214 would run
    // into it.
    float y = 170.0f;
    // Writes the label, returns the height it used and moves y down for the next call. The order
    // of the calls below is thus the order on screen, and each control must take its height from
    // one call only.
    auto row = [&](const char* name, const char* label) {
        u::text(w, p, std::string(name) + "Label", u::at(0.5f, 0.5f, -130.0f, y, 380.0f, 50.0f), label, labelStyle);
        const float at = y;
        y -= 64.0f;
        return at;
    };
    // The method pointer is copied into the button's handler, because this lambda's parameter is
    // gone by the time of a click; the panel is captured as the component itself.
    auto toggle = [&](const char* name, const char* label, game::SettingsPanel::Switch& sw,
                      void (game::SettingsPanel::*handler)()) {
        const float at = row(name, label);
        eng::Button& b = u::button(
            w, p, name, u::at(0.5f, 0.5f, 200.0f, at, 150.0f, 58.0f), panel.offLook, "OFF",
            [&panel, handler] { (panel.*handler)(); }, 28);
        // The panel keeps the button's picture and text so that it can change both. They start as
        // OFF with the grey look whatever the stored setting is, so the panel has to bring them up
        // to date.
        sw.image = b.object().get<eng::UiImage>();
        // Relies on u::button naming its text child "Label"; the result is used without a check,
        // so renaming that child would break this line.
        sw.label = b.object().findChild("Label")->get<eng::Text>();
    };
    auto volume = [&](const char* name, const char* label, void (game::SettingsPanel::*handler)(float)) -> eng::Slider* {
        const float at = row(name, label);
        eng::UiImage& track = u::image(w, p, name, u::at(0.5f, 0.5f, 200.0f, at, 240.0f, 24.0f),
                                       art().sprite("ui/slider_track"));
        auto& slider = track.object().add<eng::Slider>();
        // The handlers get the value as a percentage, 0 to 100 in whole steps, and not as a
        // fraction from 0 to 1.
        slider.minValue = 0.0f;
        slider.maxValue = 100.0f;
        slider.wholeNumbers = true;
        slider.targetGraphic = &track;
        eng::UiImage& fill = u::image(w, track.object(), "Fill", u::fill(), art().sprite("ui/slider_fill"));
        // The fill lies over the track, so it lets presses through to the track, which carries the
        // slider.
        fill.raycastTarget = false;
        slider.fillRect = fill.object().get<eng::RectTransform>();
        // An area as large as the track for the knob to travel in; the knob is 44 high against the
        // track's 24, so it stands out above and below.
        SceneObject& area = u::node(w, track.object(), "HandleArea", u::fill());
        eng::UiImage& knob = u::image(w, area, "Knob", u::at(0.5f, 0.5f, 0.0f, 0.0f, 44.0f, 44.0f),
                                      art().sprite("ui/slider_knob"));
        slider.handleRect = knob.object().get<eng::RectTransform>();
        // Added after the range is set, so none of the assignments above can reach the handler. As
        // with the switches, the method pointer is copied and the panel is held by reference.
        slider.onValueChanged.push_back([&panel, handler](float v) { (panel.*handler)(v); });
        return &slider;
    };
    toggle("Sound", "SOUND", panel.sound, &game::SettingsPanel::toggleSound);
    toggle("Music", "MUSIC", panel.music, &game::SettingsPanel::toggleMusic);
    panel.soundVolume = volume("SoundVolume", "SOUND VOLUME", &game::SettingsPanel::setSoundVolume);
    panel.musicVolume = volume("MusicVolume", "MUSIC VOLUME", &game::SettingsPanel::setMusicVolume);
    toggle("Fullscreen", "FULLSCREEN", panel.fullscreen, &game::SettingsPanel::toggleFullscreen);
    toggle("ReduceMotion", "REDUCE MOTION", panel.reduceMotion, &game::SettingsPanel::toggleReduceMotion);
    // A page cannot close its own tab: quitting would only leave a dead page there.
    if (!PB_IN_BROWSER)
        u::button(w, p, "Quit", u::at(0.5f, 0.0f, 0.0f, 70.0f, 280.0f, 76.0f), art().sprite("ui/button_red"), "QUIT GAME",
                  [&panel] { panel.quit(); });
    pop->setActive(false);
    return *pop;
}

/// What the "i" button shows: the version, where progress is kept, privacy and the licences.
SceneObject& aboutPopup(World& w, game::MainMenu& hm) {
    SceneObject* pop = nullptr;
    SceneObject& p = popupPanel(
        w, "About", "ABOUT", {900.0f, 640.0f}, [&hm] { hm.closeAbout(); }, pop);
    // The store may be null, and a store with an empty path has no file either; both cases count
    // as progress that is not kept.
    const eng::SettingsStore* store = w.engine().store();
    const bool kept = store && !store->path().empty();
    const bool page = !game::ShareIntent::privacyPage().empty();
    // The page ships its own list of libraries (no OpenAL Soft or libepoxy: the browser's audio and
    // WebGL stand in), and their texts beside it.
    const std::string where = PB_IN_BROWSER ? (kept ? std::string("in this browser") : std::string("in memory only"))
                                            : (kept ? store->path().string() : std::string("(kept in memory only)"));
    // Begins with a std::string so that each + joins text instead of adding to a literal's
    // address. The choices need their parentheses, because + binds tighter than ?: and the text so
    // far would otherwise become part of the condition.
    const std::string body =
        std::string("Pulp Blade ") + PB_VERSION + "\n\nYour progress is kept " + (PB_IN_BROWSER ? "" : "in\n") + where +
        "\n\nPrivacy: scores, settings and unlocks stay " + (PB_IN_BROWSER ? "in this browser" : "on this computer") +
        ".\nNothing is sent anywhere." + (page ? " The privacy policy opens in your browser." : "") +
        "\n\nFonts: DejaVu (Bitstream Vera licence)\n" +
        (PB_IN_BROWSER ? "SDL2, SDL2_ttf, Bullet: zlib  -  FreeType: FTL  -  SQLite, stb: public domain\n"
                         "GLM, nlohmann/json, Emscripten runtime: MIT  -  CLI11: BSD 3-clause\n"
                         "Licence texts: the LICENCES button, or licences.html beside this page"
                       : "SDL2, SDL2_ttf, Bullet: zlib  -  OpenAL Soft: LGPL 2.1  -  FreeType: FTL\n"
                         "libepoxy, GLM, nlohmann/json: MIT  -  CLI11: BSD 3-clause\n"
                         "SQLite, stb: public domain\n"
                         "Licence texts: /usr/share/doc/pulpblade/copyright");
    u::text(w, p, "Body", u::at(0.5f, 0.5f, 0.0f, 20.0f, 840.0f, 420.0f), body,
            {.size = 22, .color = kCream, .bold = false});
    // Side by side when both are there.
    const float offset = page && PB_IN_BROWSER ? 180.0f : 0.0f;
    // With both buttons the centres are at -180 and 180; each is 320 wide, so 40 units stay free
    // between them. A single button has offset 0 and stands in the middle.
    if (page)
        u::button(
            w, p, "Privacy", u::at(0.5f, 0.0f, -offset, 64.0f, 320.0f, 70.0f), art().sprite("ui/button_blue"),
            "PRIVACY POLICY", [&hm] { hm.openPrivacyPage(); }, 26);
    if (PB_IN_BROWSER)
        u::button(
            w, p, "Licences", u::at(0.5f, 0.0f, offset, 64.0f, 320.0f, 70.0f), art().sprite("ui/button_blue"), "LICENCES",
            [&hm] { hm.openLicences(); }, 26);
    pop->setActive(false);
    return *pop;
}

/// The menu's sounds, and its music on the in-game menu component the music switch talks to.
void menuAudio(World& w) {
    SceneObject& sfx = w.create("GameSfx");
    // Nothing here keeps a pointer to this object: the tag is how other code can find the source
    // for effects.
    sfx.tag = game::Tags::GameSfxAudio;
    sfx.add<eng::AudioSource>();

    SceneObject& menuObj = w.create("SettingsAndPauseMenu");
    auto& menu = menuObj.add<game::SettingsAndPauseMenu>();
    soundSource(menuObj, "click");
    // The music gets a child object because its parent already carries the click sound; with one
    // source per object, looking up the source on either gives the one that is meant.
    SceneObject& musicObj = w.create("Music", &menuObj);
    music(musicObj);
    menu.MASource = musicObj.get<eng::AudioSource>();
    menu.useScreenSizeCalculations = false;
}

/// The three mode texts under the menu fruit: the best score of each mode, by `GameModes`.
using BestScores = std::array<eng::Text*, 3>;

/// Three menu fruit, one per mode, to slice, each with its ring, its label and its best score.
BestScores modeFruit(World& w) {
    struct Entry {
        const char* fruit;
        int scene;
        const char* label;
        float x;
    };
    // The entries stand in the order of the returned texts. Each x is in field units: it places
    // the fruit and its ring directly and the labels after conversion to canvas units.
    const Entry entries[] = {{"watermelon", game::sceneIndex::kClassic, "CLASSIC", -30.0f},
                             {"pineapple", game::sceneIndex::kArcade, "ARCADE", 0.0f},
                             {"coconut", game::sceneIndex::kRelax, "RELAX", 30.0f}};
    SceneObject& labels = u::canvas(w, "MenuLabels", 10);
    // The labels sit under the fruit and the buttons below them: at any width the rows keep the
    // spacing they have at 16:9, as the fruit do.
    labels.get<eng::Canvas>()->matchHeightWhenWider = true;
    title(w, labels, -80.0f, 104);
    eng::Text* best[3] = {};
    int i = 0;
    for (const Entry& e : entries) {
        const assets::FruitKind* kind = art().fruit(e.fruit);
        if (!kind && !art().fruits().empty()) kind = &art().fruits()[static_cast<std::size_t>(i)];
        if (!kind) continue;
        const eng::Template* t = w.findTemplate(menuFruitTemplate(kind->name));
        // Without a registered template for the kind there is nothing to slice, so no ring or
        // label is made either.
        if (!t) continue;
        SceneObject& fruit = w.instantiate(*t, {e.x, -2.0f, 0.0f}, glm::quat(1, 0, 0, 0));
        // Slicing the fruit is what starts a mode: its own DestroyFruit carries the scene to load.
        // The template must include that component, as the result is used without a check.
        fruit.get<game::DestroyFruit>()->sceneToLoadIfNot = e.scene;
        fruit.transform().setLocalScale(glm::vec3(1.5f));
        // A separate object and not a child, so it neither takes the fruit's scale nor turns with
        // it. At z = 4 it lies behind the fruit as seen from the camera at z = -80.
        SceneObject& ring = w.create("Ring");
        ring.transform().setPosition({e.x, -2.0f, 4.0f});
        ring.transform().setLocalScale(glm::vec3(3.0f));
        auto& rs = ring.add<eng::SpriteRenderer>();
        rs.sprite = art().sprite("fx/ring");
        rs.color = Color(kind->juice.r, kind->juice.g, kind->juice.b, 0.8f);
        rs.material = additiveMaterial("fx/ring");
        ring.add<game::RotateObject>().rotation = {0.0f, 0.0f, 30.0f};
        // Labels under each fruit: x across the 1280-wide canvas as the camera sees the field.
        const float cx = e.x / 51.6f * 640.0f;
        // About 51.6 field units make up half the 1280-wide canvas, so the fruit at x = 30 has its
        // label at 30 / 51.6 * 640 = 372.
        eng::Text& label = u::text(w, labels, std::string("Label_") + e.label, u::at(0.5f, 0.5f, cx, -150.0f, 340.0f, 60.0f),
                                   e.label, {.size = 44, .color = kCream});
        best[i] = &u::text(w, labels, std::string("Best_") + e.label, u::at(0.5f, 0.5f, cx, -192.0f, 340.0f, 40.0f), "0",
                           {.size = 28, .color = kGold});
        // In a window narrower than 16:9 the three move closer together; the labels follow on screen.
        auto& place = fruit.add<game::MenuFruitPlacement>();
        place.x = e.x;
        // The ring is not a child, so it has to be named here to move along. The drops below come
        // from the camera: 29.1 field units are half the 720-high canvas, so 150 canvas units are
        // 150 / 360 * 29.1 = 12.13, less the 2 that the fruit already sits below the centre:
        // 10.13. In the same way 192 gives 15.53 - 2 = 13.53.
        place.followers = {&ring};
        // Hung under the fruit in the field: 150 and 192 canvas units below the view's centre at 16:9.
        place.labels = {{label.object().get<eng::RectTransform>(), 10.13f},
                        {best[i]->object().get<eng::RectTransform>(), 13.53f}};
        ++i;
    }
    u::text(w, labels, "Hint", u::at(0.5f, 1.0f, 0.0f, -150.0f, 900.0f, 40.0f), "slice a fruit to play",
            {.size = 26, .color = kCream, .bold = false});
    return {best[0], best[1], best[2]};
}

/// The menu's buttons: switches top right, the pop-ups and services along the bottom.
void menuButtons(World& w, SceneObject& ui, game::MainMenu& hm) {
    // Two full-screen groups, so that the manager can switch the top and the bottom buttons
    // separately and with one call each.
    SceneObject& topButtons = u::node(w, ui, "TopButtons", u::fill());
    SceneObject& bottomButtons = u::node(w, ui, "BottomButtons", u::fill());
    hm.topButtons = &topButtons;
    hm.bottomButtons = &bottomButtons;
    hm.shareNote = &u::text(w, ui, "ShareNote", u::at(0.5f, 1.0f, 0.0f, -200.0f, 1100.0f, 44.0f), "",
                            {.size = 28, .color = kGold});
    // Each handler is a method of the manager, copied into the button's closure; the colour is the
    // last part of the name of a picture, so "blue" needs a "ui/button_round_blue".
    auto round = [&](SceneObject& parent, const char* name, u::Place p, const char* colour, const char* icon,
                     void (game::MainMenu::*handler)()) -> eng::Button& {
        return u::iconButton(w, parent, name, p, art().sprite(std::string("ui/button_round_") + colour), art().sprite(icon),
                             [&hm, handler] { (hm.*handler)(); });
    };
    eng::Button& snd = round(topButtons, "Sound", u::at(1.0f, 1.0f, -150.0f, -60.0f, 84.0f, 84.0f), "blue",
                             "ui/icon_sound_on", &game::MainMenu::toggleSound);
    // Depends on u::iconButton naming its picture "Icon". The manager keeps that picture, and not
    // the button, to swap the on and off sprites set in homeManager.
    hm.soundButton = snd.object().findChild("Icon")->get<eng::UiImage>();
    eng::Button& mus = round(topButtons, "Music", u::at(1.0f, 1.0f, -56.0f, -60.0f, 84.0f, 84.0f), "blue",
                             "ui/icon_music_on", &game::MainMenu::toggleMusic);
    hm.musicButton = mus.object().findChild("Icon")->get<eng::UiImage>();
    round(topButtons, "Settings", u::at(0.0f, 1.0f, 60.0f, -60.0f, 84.0f, 84.0f), "grey", "ui/icon_settings",
          &game::MainMenu::openSettings);
    // The method pointer also serves as the entry's identity: the test for what is offered and the
    // choice of colour both compare against it, so no separate identifier is needed.
    const std::pair<const char*, void (game::MainMenu::*)()> bottom[] = {{"ui/icon_store", &game::MainMenu::openStore},
                                                                         {"ui/icon_trophy", &game::MainMenu::openMissions},
                                                                         {"ui/icon_leaderboard",
                                                                          &game::MainMenu::showLeaderboards},
                                                                         {"ui/star", &game::MainMenu::showAchievements},
                                                                         {"ui/icon_share", &game::MainMenu::shareApp},
                                                                         {"ui/icon_rate", &game::MainMenu::rateUs},
                                                                         {"ui/icon_info", &game::MainMenu::openAbout}};
    // Share and Rate only where the build has somewhere to send the player: no made-up address.
    auto offered = [&w](void (game::MainMenu::*handler)()) {
        // The link depends on the platform calls of the running session, so it is asked for
        // through the engine; an empty link leaves the button out.
        if (handler == &game::MainMenu::shareApp)
            return !game::ShareIntent::shareLink(game::session(w.engine()).platformCalls()).empty();
        if (handler == &game::MainMenu::rateUs) return !game::ShareIntent::rateLink().empty();
        return true;
    };
    // The row fills from the left, so every button keeps its place whichever are offered.
    float x = -360.0f;
    // Seven buttons run from -360 to 360 in steps of 120, so the full row is centred. x moves on
    // only when a button is made, so one left out causes no gap and those after it shift 120 to
    // the left.
    for (const auto& [icon, handler] : bottom) {
        if (!offered(handler)) continue;
        // Rate wears green so its star does not read as the achievements' one.
        const char* colour = handler == &game::MainMenu::rateUs ? "green" : "orange";
        // Skipping three characters drops "ui/", so "ui/icon_store" names the button "icon_store";
        // each path in the list must therefore begin with that folder.
        round(bottomButtons, icon + 3, u::at(0.5f, 0.0f, x, 106.0f, 76.0f, 76.0f), colour, icon, handler);
        x += 120.0f;
    }
}

/// The menu's home manager, on its canvas of buttons; it knows the blade, to hide it under pop-ups.
game::MainMenu& homeManager(World& w, const BestScores& best, SceneObject& trail, SceneObject& slicer) {
    SceneObject& ui = u::canvas(w, "MenuButtons", 20);
    // The same scaling as the fruit labels' canvas, so the button rows and the labels keep their
    // distance in a wide window.
    ui.get<eng::Canvas>()->matchHeightWhenWider = true;
    SceneObject& home = w.create("homemanager");
    auto& hm = home.add<game::MainMenu>();
    soundSource(home, "click");
    // Copies the pointers, not the texts: the manager writes into the labels that modeFruit made.
    // A slot that no fruit filled is null.
    hm.bestTexts = best;
    hm.onSound = art().sprite("ui/icon_sound_on");
    hm.offSound = art().sprite("ui/icon_sound_off");
    hm.onMusic = art().sprite("ui/icon_music_on");
    hm.offMusic = art().sprite("ui/icon_music_off");
    hm.trail = &trail;
    hm.slicer = &slicer;
    // Comes last but one because it completes the manager: the groups, the share note and the
    // sound and music pictures are stored in it here.
    menuButtons(w, ui, hm);
    return hm;
}

/// The missions pop-up: a panel of text and a close button.
SceneObject& missionsPopup(World& w, game::MainMenu& hm) {
    SceneObject* pop = nullptr;
    SceneObject& p = popupPanel(
        w, "Missions", "MISSIONS", {640.0f, 440.0f}, [&hm] { hm.closeMissions(); }, pop);
    // The text is put together once, while the menu is built, and does not change when the pop-up
    // opens.
    u::text(w, p, "Body", u::at(0.5f, 0.5f, 0.0f, 0.0f, 560.0f, 200.0f), missionsText(),
            {.size = 28, .color = kCream, .bold = false});
    pop->setActive(false);
    return *pop;
}

}  // namespace

void buildStartScene(World& w) {
    persistentObjects(w);
    mainCamera(w);
    backdrop(w);
    SceneObject& c = u::canvas(w, "Splash", 10);
    title(w, c, -250.0f, 120);
    // A bright chime as the title comes up (only with sound on).
    soundSource(c, "freezeChime", 0.6f);
    c.add<game::MusicManager>();
    c.add<game::StartSceneSkip>();
    u::text(w, c, "Tagline", u::at(0.5f, 1.0f, 0.0f, -350.0f, 900.0f, 60.0f), "slice the fruit  -  dodge the bombs",
            {.size = 34, .color = kCream, .bold = false});
    const auto& fruits = art().fruits();
    // Up to five fruit stand at x = -32, -16, 0, 16 and 32. With no fruit at all the loop does not
    // start, so the remainder below never divides by zero.
    for (std::size_t i = 0; i < fruits.size() && i < 5; ++i) {
        const float x = -32.0f + 16.0f * static_cast<float>(i);
        // Steps through the kinds by threes for variety: ten kinds give 0, 3, 6, 9 and 2. Kinds
        // repeat when their number is a multiple of three, as six give 0, 3, 0, 3, 0. Neighbours
        // turn in opposite directions about the second axis, each a little faster about the first.
        showFruit(w, fruits[(i * 3) % fruits.size()], {x, -12.0f, 0.0f},
                  {20.0f + 10.0f * static_cast<float>(i), 70.0f * (i % 2 ? 1.0f : -1.0f), 15.0f});
    }
}

void buildMainMenu(World& w) {
    // Comes before the fruit and the blade, so the physics settings are in place when their bodies
    // are created. The splash does without it, since its fruit are only meshes that turn.
    setUpFieldPhysics();
    persistentObjects(w);
    mainCamera(w);
    backdrop(w);
    menuAudio(w);
    // Must precede the home manager, which takes these texts.
    const BestScores best = modeFruit(w);

    // The blade: the ray alone cuts menu fruit.
    const Blade b = blade(w, false);
    SceneObject& slicer = *b.slicer;
    SceneObject& trail = *b.trail;
    // The pop-ups below call methods of this manager from their buttons, so it has to exist before
    // any of them is built.
    game::MainMenu& hm = homeManager(w, best, trail, slicer);

    // Pop-ups: settings, store (the shops' home) and missions.
    hm.settingsPopUp = &settingsPopup(w, hm);
    hm.aboutPopUp = &aboutPopup(w, hm);
    // Also builds the rewarded spot, on its own canvas.
    hm.storePopUp = &store(w, hm);
    // No pointer to this screen goes to the manager; it gets the blade's two objects directly, to
    // hide them while it is open.
    servicesScreen(w, trail, slicer);
    hm.missionsPopUp = &missionsPopup(w, hm);
}

}  // namespace scenes
