/*
 * Takes an inactive object from a pool, places it at the launcher, activates it and gives it a
 * velocity. The pools are found once at start; a throw then draws its speed and sideways part,
 * fetches an object and launches it. If no object can be had, the throw is dropped without being
 * counted.
 */
#include "launching/FruitLauncher.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/physics/RigidBody.h"
#include "gameplay/GameModes.h"
#include "gameplay/Session.h"
#include "gameplay/Tags.h"
#include "launching/ObjectPoolScript.h"

namespace game {

void FruitLauncher::onStart() {
    PoolReferenceSetup();
    if (cannonThud) useAudioClip = true;
}

// Without a tagged parent the list becomes empty, which the Retrieve methods answer with null.
void FruitLauncher::PoolReferenceSetup() {
    fruitPoolsGameObject = world().findWithTag(Tags::FruitPools);
    fruitPoolScripts = fruitPoolsGameObject ? fruitPoolsGameObject->getAllInChildren<ObjectPoolScript>()
                                            : std::vector<ObjectPoolScript*>{};
    bombAndPowerUpPoolsGameObject = world().findWithTag(Tags::OtherPools);
    bombAndPowerUpPoolScripts = bombAndPowerUpPoolsGameObject
                                    ? bombAndPowerUpPoolsGameObject->getAllInChildren<ObjectPoolScript>()
                                    : std::vector<ObjectPoolScript*>{};
}

// `force` is the upward part and `x` a fraction of it: force 70 and x 0.1 give (7, 70, 0), which
// is then turned into the launcher's rotation.
void FruitLauncher::launch(eng::SceneObject& o, float x) {
    if (auto* rb = o.get<eng::RigidBody>()) rb->setVelocity(transform().rotation() * glm::vec3(x * force, force, 0.0f));
}

void FruitLauncher::LoadAndFireRandomFruit() {
    eng::Random& random = engine().random();
    force = random.range(forceMin, forceMax);
    const float x = random.range(minXValue, maxXValue);
    eng::SceneObject* fruit = RetrieveFruitFromPool();
    if (!fruit) return;
    launch(*fruit, x);
    engine().count("thrown");
    if (useAudioClip && session(engine()).sound) eng::AudioSystem::playClipAtPoint(cannonThud, {0.0f, 0.0f, -80.0f});
}

void FruitLauncher::LoadAndFireOtherObject(int type) {
    eng::Random& random = engine().random();
    force = random.range(forceMin, forceMax);
    const float x = random.range(minXValue, maxXValue);
    eng::SceneObject* other = RetrieveOtherFromPool(type);
    if (!other) return;
    launch(*other, x);
    engine().count("thrown");
    const auto kind = static_cast<ObjectType>(type);
    if (kind == ObjectType::MinusTenBomb || kind == ObjectType::GameOverBomb) {
        // Bombs get a random spin of 15 to 45 either way; the integer range excludes its upper
        // end, so the first draw is a coin toss between 0 and 1.
        const float spin = random.range(0, 2) == 1 ? random.range(15.0f, 45.0f) : random.range(-45.0f, -15.0f);
        if (auto* rb = other->get<eng::RigidBody>()) rb->addTorque({0.0f, 0.0f, spin}, eng::ForceMode::Impulse);
    }
}

eng::SceneObject* FruitLauncher::RetrieveFruitFromPool() {
    if (fruitPoolScripts.empty()) return nullptr;
    const int index = engine().random().range(0, static_cast<int>(fruitPoolScripts.size()));
    eng::SceneObject* o = fruitPoolScripts[static_cast<std::size_t>(index)]->GetPooledObject();
    if (!o) return nullptr;
    o->transform().setPosition(transform().position());
    // Fruit starts unrotated, while other objects take the launcher's rotation; the throw
    // direction follows the launcher in both cases.
    o->transform().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Activating the object is also what marks it as taken, since the pool hands out inactive
    // entries.
    o->setActive(true);
    return o;
}

eng::SceneObject* FruitLauncher::RetrieveOtherFromPool(int type) {
    // `type` is used directly as the index, so the order of the pools under their parent must
    // match ObjectType.
    if (type < 0 || type >= static_cast<int>(bombAndPowerUpPoolScripts.size())) return nullptr;
    eng::SceneObject* o = bombAndPowerUpPoolScripts[static_cast<std::size_t>(type)]->GetPooledObject();
    if (!o) return nullptr;
    o->transform().setPosition(transform().position());
    o->transform().setRotation(transform().rotation());
    o->setActive(true);
    return o;
}

}  // namespace game
