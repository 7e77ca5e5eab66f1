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
#include "gameplay/GameController.h"
#include "gameplay/GameVariables.h"
#include "gameplay/GlobalValue.h"
#include "gameplay/ModeRules.h"
#include "gameplay/ModeScreen.h"
#include "gameplay/SceneLookup.h"
#include "gameplay/StoredRecords.h"
#include "gameplay/Tags.h"
#include "menus/ScreenFaderSingleton.h"
#include "powerups/TwoTimesScoreEffect.h"
#include "services/GameServices.h"
#include "slicing/BladeSlicer.h"
#include "slicing/FruitDestroyCombo.h"

namespace game {

namespace {
/// Rotation whose forward is +z and whose up follows `up` as nearly as it can.
glm::quat lookAlongZ(glm::vec3 up) {
    glm::vec2 u(up.x, up.y);
    if (glm::length(u) < 1e-6f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    u = glm::normalize(u);
    return glm::angleAxis(std::atan2(-u.x, u.y), glm::vec3(0.0f, 0.0f, 1.0f));
}

struct ModeScoring {
    int* score;
    int* cut;
};
}  // namespace

void DestroyFruit::onCreate() {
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

glm::vec3 DestroyFruit::swipeDirection() const {
    const BladeSlicer* slicer = BladeSlicer::currentSlicer.get();
    const glm::vec3 d = slicer ? slicer->GetSlicerDirection() : glm::vec3(0.0f);
    const float len = glm::length(d);
    return len > 1e-5f ? d / len : glm::vec3(0.0f);
}

void DestroyFruit::CutFruit(int fruitDebrisNum) {
    if (fruitDebrisNum < 0 || fruitDebrisNum > 3) return;
    const glm::vec3 pos = transform().position();
    if (inGameScene && comboCounter) comboCounter->CheckTimeAndRecordFruit(thisRB ? thisRB->position() : pos);
    const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);
    if (const eng::Template* gibs = listOfGibsAvailable[static_cast<std::size_t>(fruitDebrisNum)])
        world().instantiate(*gibs, pos, none);
    const glm::vec3 d = swipeDirection();
    const float r = engine().random().range(9.8f, 10.0f);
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
        thisRB->setPosition(resetPos);
        thisRB->setVelocity(resetPos);
    }
}

void DestroyFruit::score() {
    const GameController* gc = GameController::GameControllerInstance.get();
    if (!gc) return;
    GameVariables& g = gv();
    ModeScoring m{};
    int points = 1;
    switch (gc->gameModes) {
        case GameModes::Relax: m = {&g.RelaxModeScore, &GameController::FruitcutscoreRelax}; break;
        case GameModes::Arcade:
            m = {&g.ArcadeModeScore, &GameController::FruitcutscoreArcade};
            if (twoXScore && twoXScore->twoTimesScoreIsOn) points = 2;
            break;
        case GameModes::Classic: m = {&g.ClassicModeScore, &GameController::FruitcutscoreClassic}; break;
        default: return;
    }
    const ModeRules& rules = modeRules(gc->gameModes);
    *m.score += points;
    *m.cut += 1;
    // Made once per mode: a cut builds no string.
    static const std::string boards[] = {modeRules(GameModes::Classic).leaderboard, modeRules(GameModes::Arcade).leaderboard,
                                         modeRules(GameModes::Relax).leaderboard};
    GameServices::ReportScore(boards[static_cast<int>(gc->gameModes)], *m.score);
    eng::SettingsStore* store = engine().store();
    if (!store) return;
    offerBestScore(store, gc->gameModes, *m.score);
    const int best = storedBestScore(store, gc->gameModes);
    const bool relax = gc->gameModes == GameModes::Relax;
    for (const Achievement& a : rules.achievements) {
        if (best != a.score) continue;
        if (relax) eng::logDebug("level" + std::to_string(*m.score));
        GameServices::UnlockAchievement(a.name);
        break;
    }
}

void DestroyFruit::menuFruitCut() {
    if (auto* fader = ScreenFaderSingleton::Instance()) fader->FadeAndLoadSpecificLevel(sceneToLoadIfNot);
    for (auto* c : fruitCollidersInScene)
        if (c) c->setEnabled(false);
    if (GlobalValue::isSound && thisObjectsAudioSource) thisObjectsAudioSource->play();
    for (auto* r : fruitChildMeshRenderers)
        if (r) r->setEnabled(false);
}

void DestroyFruit::PlayFruitDestroyParticle(const eng::Transform& at) {
    const float s = engine().random().range(0.0f, 5.0f);
    const glm::vec3 d = swipeDirection();
    const glm::quat q = lookAlongZ(d);
    GameVariables& g = gv();
    if (s > 1.2f && !fruitSplatterPrefabs.empty()) {
        const int i = engine().random().range(0, static_cast<int>(fruitSplatterPrefabs.size()));
        if (const eng::Template* splat = fruitSplatterPrefabs[static_cast<std::size_t>(i)])
            world().instantiate(*splat, at.position() + 4.0f * d + glm::vec3(0.0f, 0.0f, g.splatterQuadSpawnDistance), q);
        g.splatterQuadSpawnDistance -= 0.01f;
    }
    if (fruitExplosionParticleSystem)
        world().instantiate(*fruitExplosionParticleSystem, at.position() + glm::vec3(0.0f, 0.0f, -3.0f), at.rotation());
}

void DestroyFruit::PlayRandomFruitSplatSound(const std::vector<eng::AudioClipPtr>& clips) {
    if (clips.empty() || !gameSfxAudioSource) return;
    const int i = engine().random().range(0, static_cast<int>(clips.size()));
    gameSfxAudioSource->pitch = engine().random().range(minClipPitch, maxClipPitch);
    gameSfxAudioSource->clip = clips[static_cast<std::size_t>(i)];
    if (GlobalValue::isSound) gameSfxAudioSource->play();
}

}  // namespace game
