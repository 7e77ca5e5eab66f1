/*
 * Carries out what a blade hit does to a bomb or power-up banana. onCreate looks up the shared
 * effect components once, by tag or on the main camera, and hitByBlade picks the outcome by oType.
 * Bananas start their effect and a particle burst; bombs cost points or end the game, then add
 * debris and the shared feedback of shake, colour fringes and blast. A handled object is switched
 * off at the end.
 */
#include "powerups/DestroyBombOrPowerUp.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "gameplay/GameController.h"
#include "gameplay/ModeRules.h"
#include "gameplay/Round.h"
#include "gameplay/SceneLookup.h"
#include "gameplay/Session.h"
#include "gameplay/Tags.h"
#include "powerups/ChromaticAberration.h"
#include "powerups/FreezeEffect.h"
#include "powerups/FrenzyEffect.h"
#include "powerups/SimpleCameraShake.h"
#include "powerups/TwoTimesScoreEffect.h"

namespace game {

// Each lookup may come back empty, for instance in a scene without that effect or without a main
// camera, so the pointers are tested again where they are used.
void DestroyBombOrPowerUp::onCreate() {
    aSource = object().get<eng::AudioSource>();
    armActivationSound(aSource);
    freezeEffectGameObject = componentOnTagged<FreezeEffect>(world(), Tags::freezeEffectGameObjectTag);
    frenzyEffectGameObject = componentOnTagged<FrenzyEffect>(world(), Tags::frenzyEffectGameObjectTag);
    twoTimesScoreEffectGameObject = componentOnTagged<TwoTimesScoreEffect>(world(), Tags::twoTimesScoreEffectGameObjectTag);
    thisGameObject = &object();
    if (eng::Camera* cam = eng::Camera::main()) {
        shake = cam->object().get<SimpleCameraShake>();
        chroma = cam->object().get<ChromaticAberration>();
    }
}

void DestroyBombOrPowerUp::burst(const eng::Template* t) {
    // Spawned 20 units lower in z than the object, unlike debris, which appears exactly where the
    // object is; both ignore its tumbling and start unrotated.
    if (t) world().instantiate(*t, transform().position() - glm::vec3(0.0f, 0.0f, 20.0f), glm::quat(1, 0, 0, 0));
}

void DestroyBombOrPowerUp::debris(const eng::Template* t) {
    if (t) world().instantiate(*t, transform().position(), glm::quat(1, 0, 0, 0));
}

void DestroyBombOrPowerUp::bombFeedback() {
    if (shake) shake->StartShake();
    if (chroma) chroma->StartAberration();
    ExplosionBlastForce();
}

void DestroyBombOrPowerUp::hitByBlade() {
    switch (oType) {
        case ObjectType::TwoTimesScoreBanana:
            if (twoTimesScoreEffectGameObject) twoTimesScoreEffectGameObject->StartEffect();
            burst(twoTimesScoreParticleEffect);
            engine().count("powerUpsCut");
            break;
        case ObjectType::FrenzyBanana:
            if (frenzyEffectGameObject) frenzyEffectGameObject->StartEffect();
            burst(frenzyParticleEffect);
            engine().count("powerUpsCut");
            break;
        case ObjectType::FreezeBanana:
            if (freezeEffectGameObject) freezeEffectGameObject->StartEffect();
            burst(freezeParticleEffect);
            engine().count("powerUpsCut");
            break;
        case ObjectType::MinusTenBomb: {
            // The penalty comes from the rules of the current mode. Without a round no points are
            // lost, but the bomb still goes off.
            if (Round* round = Round::in(world())) round->losePoints(modeRules(round->mode()).bombPenalty);
            debris(minusTenBombGibs);
            burst(minusTenParticleEffect);
            bombFeedback();
            engine().count("bombsCut");
            break;
        }
        case ObjectType::GameOverBomb:
            if (auto* gc = world().findObjectOfType<GameController>()) gc->TakeFruitAndEndGame();
            debris(gameOverBombGibs);
            burst(gameOverBombParticleEffect);
            bombFeedback();
            engine().count("bombsCut");
            break;
        // An unhandled type leaves here, so it stays active and counts nothing.
        default: return;
    }
    // Last, because the bursts, debris and blast above still read this object's position.
    if (thisGameObject) thisGameObject->setActive(false);
}

void DestroyBombOrPowerUp::ExplosionBlastForce() {
    eng::PhysicsWorld* physics = eng::PhysicsWorld::current();
    if (!physics) return;
    const glm::vec3 bomb = transform().position();
    for (eng::Collider* c : physics->overlapSphere(bomb, 48.0f)) {
        eng::SceneObject& o = c->object();
        if (o.tag != Tags::fruitTag) continue;
        auto* rb = o.get<eng::RigidBody>();
        if (!rb) continue;
        // The push is the offset from the bomb times 3, so it grows with distance: a fruit 10
        // units away gets an impulse of 30, one 40 units away 120.
        rb->addForce((o.transform().position() - bomb) * 3.0f, eng::ForceMode::Impulse);
        // Drawn from engine().random(), not from the looks() stream of the camera shake, so each
        // fruit pushed advances that generator for its later users.
        rb->addTorque(engine().random().insideUnitSphere(), eng::ForceMode::Impulse);
    }
}

}  // namespace game
