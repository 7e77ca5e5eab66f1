// A mode scene's field: the launchers, the pools, the missed-fruit boundary and the power-ups' effects.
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

// Bottom and side launchers carry different tags, and nothing is returned, so the tag is what
// tells the two groups apart later.
void launchers(World& w) {
    // Below the field: the fan points inward so throws stay on screen.
    struct Bottom {
        float x, minX, maxX;
    };
    // The x ranges mirror each other about the centre: the launcher at -34 gets 0 to 0.16 and the
    // one at 34 gets -0.16 to 0, so the outer pair never leans outward. The inner pair may, by
    // 0.06 against 0.12 inward. Moving a launcher to the other side means negating and swapping
    // its limits.
    for (Bottom b : {Bottom{-34.0f, 0.0f, 0.16f}, Bottom{-12.0f, -0.06f, 0.12f}, Bottom{12.0f, -0.12f, 0.06f},
                     Bottom{34.0f, -0.16f, 0.0f}}) {
        SceneObject& o = w.create("BottomLauncher");
        o.tag = game::Tags::bottomFruitLaunchers;
        o.transform().setPosition({b.x, -40.0f, 0.0f});
        auto& l = o.add<game::FruitLauncher>();
        l.forceMin = 66.0f;
        l.forceMax = 79.0f;
        l.minXValue = b.minX;
        l.maxXValue = b.maxX;
        l.cannonThud = sound(assets::sound::kCannonThud);
    }
    // At the sides, "up" turned inward so frenzy fruit cross the screen.
    struct Side {
        float x, y, turn;
    };
    // The sign of the turn depends on the side: -52 degrees about z on the left swings "up" to
    // about (0.79, 0.62), toward the right, and 52 mirrors it. A larger turn gives a flatter
    // throw.
    for (Side s : {Side{-62.0f, -18.0f, -52.0f}, Side{62.0f, -12.0f, 52.0f}, Side{-62.0f, -8.0f, -58.0f},
                   Side{62.0f, -22.0f, 48.0f}}) {
        SceneObject& o = w.create("SideLauncher");
        o.tag = game::Tags::sideFruitLaunchers;
        o.transform().setPosition({s.x, s.y, 0.0f});
        o.transform().setRotation(eng::eulerDegrees({0.0f, 0.0f, s.turn}));
        auto& l = o.add<game::FruitLauncher>();
        l.forceMin = 58.0f;
        l.forceMax = 68.0f;
        l.minXValue = -0.05f;
        l.maxXValue = 0.05f;
        l.cannonThud = sound(assets::sound::kCannonThud);
    }
}

// Pools get their objects by looking up templates by name, so the templates must be registered
// before this runs.
void pools(World& w, const game::ModeRules& rules) {
    SceneObject& fruitPools = w.create("FruitPools");
    fruitPools.tag = game::Tags::FruitPools;
    for (const auto& k : art().fruits()) {
        SceneObject& p = w.create("Pool_" + k.name, &fruitPools);
        auto& pool = p.add<game::ObjectPoolScript>();
        pool.pooledObject = w.findTemplate(fruitTemplate(k.name));
        pool.pooledAmount = 5;
    }
    SceneObject& otherPools = w.create("OtherPools");
    otherPools.tag = game::Tags::OtherPools;
    // One pool per kind, in `ObjectType` order: a launcher finds a kind's pool by its number.
    for (std::size_t type = 0; type < game::kObjectTypes; ++type) {
        const std::string name = otherTemplate(static_cast<int>(type));
        SceneObject& p = w.create("Pool_" + name, &otherPools);
        auto& pool = p.add<game::ObjectPoolScript>();
        pool.pooledObject = w.findTemplate(name);
        // The same number picks the template name, the pool's place under its parent and this
        // count, so a new kind needs its entry at the same position in each. An extra child
        // created ahead of these pools would shift the numbering.
        pool.pooledAmount = rules.pooled[type];
    }
    prepareLeftovers(w);
}

// Centred at y = -50 and 8 high, the box spans -54 to -46, while the bottom launchers sit at -40.
// A throw therefore starts above it and meets it on the way down. Being a trigger, it detects
// fruit without blocking them.
game::DojoBoundaryController& boundary(World& w) {
    SceneObject& b = w.create("MissedFruitBoundary");
    b.layer = layers::kBoundary;
    b.transform().setPosition({0.0f, -50.0f, 0.0f});
    auto& box = b.add<eng::BoxCollider>();
    box.size = {320.0f, 8.0f, 200.0f};  // wider than the view: side throws that fall outside count too
    box.isTrigger = true;
    auto& ctl = b.add<game::DojoBoundaryController>();
    // Seen from z = -80 with a 40° field of view, the play plane at z = 0 is visible down to about
    // y = -29 (80 × tan 20°), so -24 is still on screen while the boundary is not.
    ctl.redXHeight = -24.0f;
    for (int i = 0; i < 3; ++i) {
        // The crosses have no parent, so their positions are not offset by the boundary's own y of
        // -50.
        SceneObject& x = w.create("MissedX", nullptr);
        x.setActive(false);
        x.transform().setLocalScale(glm::vec3(4.0f));
        auto& s = x.add<eng::SpriteRenderer>();
        s.sprite = art().sprite("ui/cross_red");
        ctl.fruitMissedX.push_back(&x);
    }
    return ctl;
}

SceneObject& freezeEffect(World& w) {
    SceneObject& o = w.create("FreezeEffect");
    o.tag = game::Tags::freezeEffectGameObjectTag;
    auto& fx = o.add<game::FreezeEffect>();
    // Half speed from game second 0.6 to 5.1 (4.5 game seconds, 9 real ones): the extra real
    // time the banana is for. The frost border fades out over the last 1.6 of them, so it is
    // gone just as normal speed returns.
    fx.textFadeInSpeed = 0.6f;
    fx.textFadeOutSpeed = 0.8f;
    fx.textFreezeDuration = 2.5f;
    fx.borderFadeInSpeed = 0.6f;
    fx.borderFadeOutSpeed = 1.6f;
    // To end at the 5.1 given above, this hold counts from the start of the effect, fade-in
    // included: 3.5 + 1.6 = 5.1. Change one of the two and the other must follow, or the frost and
    // the slow motion end apart.
    fx.borderFreezeDuration = 3.5f;
    soundSource(o, "freezeChime");
    SceneObject& text = w.create("FreezeText", &o);
    text.transform().setPosition({0.0f, 12.0f, -20.0f});
    text.transform().setLocalScale(glm::vec3(7.0f));
    auto& t = text.add<eng::SpriteRenderer>();
    t.sprite = art().sprite("ui/text_freeze");
    // Zero alpha hides the text while its object stays active, so the effect can bring it in
    // through colour alone. The border starts the same way.
    t.color = Color(1.0f, 1.0f, 1.0f, 0.0f);
    SceneObject& border = w.create("FrostBorder", &o);
    border.transform().setPosition({0.0f, 0.0f, -30.0f});
    auto& bs = border.add<eng::SpriteRenderer>();
    bs.sprite = art().sprite("fx/frost_border");
    bs.color = Color(1.0f, 1.0f, 1.0f, 0.0f);
    // Without a sprite there is no size to scale from. Otherwise the wanted size is divided by the
    // sprite's: one 13 units wide gets an x scale of 65 / 13 = 5. The width of 65 suits a 16:9
    // view (36.4 × 16 / 9 = 64.7), and the 0.01 floor prevents division by zero.
    if (bs.sprite) {
        const glm::vec2 size = bs.size();
        // Cover the view at z = -30 (40° vertical field of view from z = -80: 36.4 units tall).
        border.transform().setLocalScale({65.0f / std::max(size.x, 0.01f), 36.6f / std::max(size.y, 0.01f), 1.0f});
    }
    fx.freezeScreenSprites = {&t, &bs};
    SceneObject& snow = w.create("Snow", &o);
    snow.transform().setPosition({0.0f, 32.0f, 10.0f});
    auto& ps = snow.add<eng::ParticleSystem>();
    ps.main = {.duration = 5.0f,
               .looping = true,
               .startLifetime = {3.0f, 4.5f},
               .startSpeed = {-14.0f, -8.0f},
               .startSize = {0.8f, 1.8f},
               .startRotation = {0.0f, 360.0f},
               .startColor = Color(0.9f, 0.96f, 1.0f, 0.9f),
               .maxParticles = 300};
    // At 60 flakes a second living at most 4.5 seconds, about 270 are alive at once, under the cap
    // of 300. Raise the cap along with the rate or lifetime, or emission will stall.
    ps.emission = {.rateOverTime = 60.0f};
    ps.shape = {.type = eng::EmitShape::Box, .boxSize = {120.0f, 1.0f, 10.0f}};
    ps.rotationSpeed = {-60.0f, 60.0f};
    ps.material = additiveMaterial("fx/snowflake");
    // The system loops, so it has to start inactive or snow would fall from the moment the scene
    // opens.
    snow.setActive(false);
    fx.snowParticleSystemGameObject = &snow;
    return o;
}

// Returns the component, not its object, because the launcher set-up still has to fill in its
// side-salvo callback.
game::FrenzyEffect& frenzyEffect(World& w) {
    SceneObject& o = w.create("FrenzyEffect");
    o.tag = game::Tags::frenzyEffectGameObjectTag;
    auto& fx = o.add<game::FrenzyEffect>();
    fx.textFadeInSpeed = 0.4f;
    fx.textFadeOutSpeed = 0.6f;
    fx.textFreezeDuration = 3.0f;
    fx.psDuration = 2.0f;
    fx.loopThruColorAmt = 14;
    fx.startAndEndColor = Color(1.0f, 1.0f, 1.0f, 0.0f);
    fx.randomBgColorsForFrenzyMode = {Color(1.0f, 0.35f, 0.2f, 0.35f), Color(1.0f, 0.75f, 0.1f, 0.35f),
                                      Color(0.9f, 0.2f, 0.6f, 0.35f), Color(1.0f, 0.55f, 0.15f, 0.35f)};
    soundSource(o, "frenzyFanfare");
    SceneObject& flash = w.create("FrenzyFlash", &o);
    // Behind the play plane, the flash has to be larger to fill the view: at z = 50 the camera is
    // 130 units away and sees about 94.6 by 168, which the 96 by 170 below covers.
    flash.transform().setPosition({0.0f, 0.0f, 50.0f});
    auto& fs = flash.add<eng::SpriteRenderer>();
    fs.sprite = art().sprite("fx/white");
    fs.color = fx.startAndEndColor;
    if (fs.sprite) {
        const glm::vec2 size = fs.size();
        flash.transform().setLocalScale({170.0f / std::max(size.x, 0.01f), 96.0f / std::max(size.y, 0.01f), 1.0f});
    }
    fx.changingColorSprite = &fs;
    SceneObject& text = w.create("FrenzyText", &o);
    text.transform().setPosition({0.0f, 12.0f, -20.0f});
    text.transform().setLocalScale(glm::vec3(7.0f));
    auto& t = text.add<eng::SpriteRenderer>();
    t.sprite = art().sprite("ui/text_frenzy");
    t.color = Color(1.0f, 1.0f, 1.0f, 0.0f);
    fx.frenzyScreenSprites = {&t};
    SceneObject& sparks = w.create("FrenzySparks", &o);
    sparks.transform().setPosition({0.0f, -30.0f, 5.0f});
    auto& ps = sparks.add<eng::ParticleSystem>();
    ps.main = {.duration = 2.0f,
               .looping = true,
               .startLifetime = {1.0f, 2.0f},
               .startSpeed = {20.0f, 40.0f},
               .startSize = {0.8f, 1.6f},
               .startColor = {Color(1.0f, 0.8f, 0.2f, 1.0f), Color(1.0f, 0.4f, 0.1f, 1.0f)},
               .gravityModifier = 0.4f,
               .maxParticles = 200};
    ps.emission = {.rateOverTime = 70.0f};
    ps.shape = {.type = eng::EmitShape::Cone, .radius = 40.0f, .angle = 20.0f};
    ps.colorOverLifetime = eng::Gradient::fadeOut(Color(1.0f));
    ps.material = additiveMaterial("fx/spark");
    sparks.setActive(false);
    fx.frenzyParticleSystem = &sparks;
    return fx;
}

/// The double-score banana's effect and the banner it shows while it lasts.
void twoTimesScoreEffect(World& w) {
    SceneObject& doubleFx = w.create("TwoTimesScoreEffect");
    doubleFx.tag = game::Tags::twoTimesScoreEffectGameObjectTag;
    soundSource(doubleFx, "doubleScore");
    // The banner lives on its own canvas, not under the effect's object, so the pointer set at the
    // end is what links the two.
    SceneObject& doubleCanvas = u::canvas(w, "DoubleScoreCanvas", 11);
    eng::UiImage& doubleText = u::image(w, doubleCanvas, "DoubleScore", u::at(0.5f, 1.0f, 0.0f, -130.0f, 420.0f, 74.0f),
                                        art().sprite("ui/text_double"));
    doubleText.preserveAspect = true;
    // Lets presses on the banner's area through to whatever lies beneath it.
    doubleText.raycastTarget = false;
    doubleFx.add<game::TwoTimesScoreEffect>().twoTimesScoreText = &doubleText.object();
}

}  // namespace scenes::mode
