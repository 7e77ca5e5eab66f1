/*
 * Carries one cut from the blade to its effects and its result. CutFruit stores the swipe's unit
 * direction in swipe_, spawns debris and effects, and then splits: a fruit in a round scores and
 * switches itself off, while a menu fruit starts a scene change and stays active. Helpers found by
 * tag in onCreate may be missing, so each use checks them.
 */
#include "slicing/DestroyFruit.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Renderer.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Animator.h"
#include "gameplay/BestScore.h"
#include "gameplay/GameServices.h"
#include "gameplay/ModeRules.h"
#include "gameplay/ModeScreen.h"
#include "gameplay/Round.h"
#include "gameplay/SceneLookup.h"
#include "gameplay/SceneTransition.h"
#include "gameplay/Session.h"
#include "gameplay/StoredRecords.h"
#include "gameplay/Tags.h"
#include "powerups/TwoTimesScoreEffect.h"
#include "slicing/FruitDestroyCombo.h"

namespace game {

namespace {
/// Rotation whose forward is +z and whose up follows `up` as nearly as it can.
glm::quat lookAlongZ(glm::vec3 up) {
    // Only x and y count, so the result is a turn about z: an up of (1, 0) gives atan2(-1, 0),
    // which is -90 degrees. A zero vector cannot be normalised and gives no turn.
    glm::vec2 u(up.x, up.y);
    if (glm::length(u) < 1e-6f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    u = glm::normalize(u);
    return glm::angleAxis(std::atan2(-u.x, u.y), glm::vec3(0.0f, 0.0f, 1.0f));
}
}  // namespace

void DestroyFruit::onCreate() {
    // The debris number indexes both lists, so their order must stay the same: vertical 0,
    // horizontal 1, 1Diagonal 2, diagonal 3.
    listOfGibsAvailable = {gibsForVerticalCuts, gibsForHorizontalCuts, gibsFor1DiagonalCuts, gibsForDiagonalCuts};
    listOfSlicesAvailable = {sliceForVerticalCuts, sliceForHorizontalCuts, sliceFor1DiagonalCuts, sliceForDiagonalCuts};
    resetPos = glm::vec3(0.0f);
    if (inGameScene) {
        pineappleTweenIconAnim = componentOnTagged<eng::Animator>(world(), Tags::PineappleTweenIcon);
        comboCounter = componentOnTagged<FruitDestroyCombo>(world(), Tags::comboCanvasTag);
        twoXScore = componentOnTagged<TwoTimesScoreEffect>(world(), Tags::twoTimesScoreEffectGameObjectTag);
    } else {
        menuFruitGameObjects = world().findAllWithTag(Tags::fruitTag);
        fruitCollidersInScene.clear();
        for (auto* o : menuFruitGameObjects)
            if (auto* c = o->get<eng::CapsuleCollider>()) fruitCollidersInScene.push_back(c);
    }
    fruitChildMeshRenderers = object().getAllInChildren<eng::Renderer>(true);
    thisRB = object().get<eng::RigidBody>();
    gameSfxAudioSource = componentOnTagged<eng::AudioSource>(world(), Tags::GameSfxAudio);
    thisObjectsAudioSource = object().get<eng::AudioSource>();
}

void DestroyFruit::CutFruit(int fruitDebrisNum, glm::vec3 swipe) {
    if (fruitDebrisNum < 0 || fruitDebrisNum > 3) return;
    const float len = glm::length(swipe);
    // A swipe too short to have a direction becomes zero, which avoids a division by 0 and leaves
    // the effects without an offset along it.
    swipe_ = len > 1e-5f ? swipe / len : glm::vec3(0.0f);
    const glm::vec3 pos = transform().position();
    if (inGameScene && comboCounter) comboCounter->CheckTimeAndRecordFruit(thisRB ? thisRB->position() : pos);
    const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);
    if (const eng::Template* gibs = listOfGibsAvailable[static_cast<std::size_t>(fruitDebrisNum)])
        world().instantiate(*gibs, pos, none);
    const glm::vec3 d = swipe_;
    const float r = engine().random().range(9.8f, 10.0f);
    // With the fruit at (2, 3, 0), a swipe of (1, 0, 0) and r = 9.9, the slice appears at (6, 3,
    // -9.9), ahead of the fruit and on the camera's side.
    if (const eng::Template* slice = listOfSlicesAvailable[static_cast<std::size_t>(fruitDebrisNum)])
        world().instantiate(*slice, pos + 4.0f * d - glm::vec3(0.0f, 0.0f, r), none);
    PlayFruitDestroyParticle(transform());
    PlayRandomFruitSplatSound(splatSounds);
    engine().count("cut");
    if (!inGameScene) {
        menuFruitCut();
        return;
    }
    score();
    if (pineappleTweenIconAnim) pineappleTweenIconAnim->setTrigger(Tags::cutFruitAnimationTrigger);
    object().setActive(false);
    if (thisRB) {
        // resetPos doubles as the velocity: onCreate sets it to zero, so the fruit does not carry
        // its old speed into its next use.
        thisRB->setPosition(resetPos);
        thisRB->setVelocity(resetPos);
    }
}

void DestroyFruit::score() {
    Round* round = Round::in(world());
    if (!round) return;
    const GameModes mode = round->mode();
    const ModeRules& rules = modeRules(mode);
    const bool doubled = rules.doubleScore && twoXScore && twoXScore->twoTimesScoreIsOn;
    const int score = round->cutFruit(doubled ? 2 : 1);
    // Made once per mode: a cut builds no string.
    static const std::vector<std::string> boards = [] {
        // Indexed by mode below, so allModeRules must list the modes in the order of GameModes.
        std::vector<std::string> names;
        for (const ModeRules& r : allModeRules()) names.emplace_back(r.leaderboard);
        return names;
    }();
    session(engine()).gameServices().reportScore(boards[static_cast<std::size_t>(mode)], score);
    // Without a store the score is still reported, but no best is offered and no achievement
    // unlocked.
    if (!engine().store()) return;
    const int best = round->offerBest();
    const bool relax = mode == GameModes::Relax;
    for (const Achievement& a : rules.achievements) {
        if (best != a.score) continue;
        if (relax) eng::logDebug("level" + std::to_string(score));
        session(engine()).gameServices().unlockAchievement(a.name);
        break;
    }
}

void DestroyFruit::menuFruitCut() {
    if (auto* t = SceneTransition::of(engine())) t->toScene(sceneToLoadIfNot);
    // All menu fruit lose their colliders, so that no second one is cut and asks for another scene
    // during the change.
    for (auto* c : fruitCollidersInScene)
        if (c) c->setEnabled(false);
    if (session(engine()).sound && thisObjectsAudioSource) thisObjectsAudioSource->play();
    for (auto* r : fruitChildMeshRenderers)
        if (r) r->setEnabled(false);
}

void DestroyFruit::PlayFruitDestroyParticle(const eng::Transform& at) {
    // One roll decides whether the cut leaves a splatter; values up to 1.2 leave none, but the
    // burst below still plays.
    const float s = engine().looks().range(0.0f, 5.0f);
    const glm::vec3 d = swipe_;
    const glm::quat q = lookAlongZ(d);
    Session& run = session(engine());
    if (s > 1.2f && !fruitSplatterPrefabs.empty()) {
        const int i = engine().looks().range(0, static_cast<int>(fruitSplatterPrefabs.size()));
        if (const eng::Template* splat = fruitSplatterPrefabs[static_cast<std::size_t>(i)])
            world().instantiate(*splat, at.position() + 4.0f * d + glm::vec3(0.0f, 0.0f, run.splatterDepth), q);
        // Moves the next splatter 0.01 towards the camera, so overlapping ones do not share a
        // depth; the value sits in Session because all fruit use it.
        run.splatterDepth -= 0.01f;
    }
    if (fruitExplosionParticleSystem)
        world().instantiate(*fruitExplosionParticleSystem, at.position() + glm::vec3(0.0f, 0.0f, -3.0f), at.rotation());
}

void DestroyFruit::PlayRandomFruitSplatSound(const std::vector<eng::AudioClipPtr>& clips) {
    if (clips.empty() || !gameSfxAudioSource) return;
    const int i = engine().sounds().range(0, static_cast<int>(clips.size()));
    // The source is shared, so the next cut replaces pitch and clip; the sound setting only holds
    // back play.
    gameSfxAudioSource->pitch = engine().sounds().range(minClipPitch, maxClipPitch);
    gameSfxAudioSource->clip = clips[static_cast<std::size_t>(i)];
    if (session(engine()).sound) gameSfxAudioSource->play();
}

}  // namespace game
