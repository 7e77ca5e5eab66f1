/*
 * Turns the pointer into cuts in two ways: a ray through it on each held frame, unless the UI has
 * something selected, and short-lived trigger boxes dropped where it moves. The slicer follows the
 * pointer on the z = 0 plane and queues its positions, so a stroke's direction is the position now
 * less the oldest one queued. Both ways turn that direction into a debris number for a fruit, or
 * set off a bomb or power-up.
 */
#include "slicing/VokTouchSlicer.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiModule.h"
#include "gameplay/GlobalValue.h"
#include "gameplay/Tags.h"
#include "powerups/DestroyBombOrPowerUp.h"
#include "powerups/StayAtPos.h"
#include "slicing/DestroyFruit.h"
#include "slicing/SliceDirection.h"

namespace game {

void VokTouchSlicer::onCreate() {
    thisRb = object().get<eng::RigidBody>();
    thisTransform = &transform();
    mainCamera = eng::Camera::main();
    currentSlicer = this;
    // Starts full and runs down only while the pointer is held, so the first swish has to wait
    // too.
    swordSwipeCounter = minimumTimeBetweenSwipes;
    sliceColliderParent = object().child(0);
    if (sliceColliderParent) {
        sliceColliderParent->setActive(false);
        if (eng::SceneObject* templ = sliceColliderParent->child(0)) templ->setActive(false);
    }
}

void VokTouchSlicer::onDestroy() {
    // A slicer created later has already taken this over and must keep it.
    if (currentSlicer.get() == this) currentSlicer.reset();
}

// Input comes first: with a queue of one, queueing first would make the oldest position the
// current one and each direction zero.
void VokTouchSlicer::onUpdate() {
    CheckForMouseMovement();
    AddSlicerPositionToQueue();
}

// Trims before adding, so the queue never passes maxQueueSize, except that a size of 0 still keeps
// one position.
void VokTouchSlicer::AddSlicerPositionToQueue() {
    while (!positionQueue.empty() && positionQueue.size() >= maxQueueSize) positionQueue.pop_front();
    positionQueue.push_back(transform().position());
}

glm::vec3 VokTouchSlicer::GetSlicerDirection() const {
    if (positionQueue.empty()) return glm::vec3(0.0f);
    return transform().position() - positionQueue.front();
}

// Straight-line distance from the oldest queued position, not the path length: a stroke that turns
// back on itself measures short.
float VokTouchSlicer::gestureDistance() const { return glm::length(GetSlicerDirection()); }

void VokTouchSlicer::followPointer() {
    const eng::Input& in = engine().input();
    const glm::vec2 window = in.pointerPosition();
    // Screen points count from the bottom left; the pointer from the top left.
    fingerPos = glm::vec2(window.x, static_cast<float>(engine().screen().height) - window.y);
    if (!mainCamera) mainCamera = eng::Camera::main();
    if (mainCamera) {
        // The play plane is z = 0: the point on the pointer's ray at the camera's depth to it.
        const float depth = -mainCamera->transform().position().z;
        const glm::vec3 w = mainCamera->screenToWorldPoint(glm::vec3(fingerPos, depth));
        newVec = glm::vec2(w.x, w.y);
    }
    const glm::vec3 p(newVec.x, newVec.y, 0.0f);
    if (thisRb)
        thisRb->setPosition(p);
    else
        transform().setPosition(p);
}

void VokTouchSlicer::CheckForMouseMovement() {
    const eng::Input& in = engine().input();
    if (in.pointerWentDown()) {
        followPointer();
        GrabSlicingDevice();
    }
    if (in.pointerHeld() || in.pointerWentDown()) {
        followPointer();
        GrabSlicingDevice();
        swordSwipeCounter -= engine().time().deltaTime();
        // The counter may run below zero during a slow stroke; the swish then comes as soon as the
        // distance is reached.
        if (gestureDistance() > minimumSliceDistanceForAudio && swordSwipeCounter <= 0.0f) {
            if (GlobalValue::isSound && !swordSlashSounds.empty()) {
                const int i = engine().random().range(0, static_cast<int>(swordSlashSounds.size()));
                eng::AudioSystem::playClipAtPoint(swordSlashSounds[static_cast<std::size_t>(i)], {0.0f, 0.0f, -75.0f});
            }
            swordSwipeCounter = minimumTimeBetweenSwipes;
        }
        // A pointer held still adds no boxes. tempPos outlasts a release, so pressing again on the
        // very same point adds none either.
        if (fingerPos != tempPos) {
            tempPos = fingerPos;
            spawnCol();
        }
    }
    if (in.pointerWentUp()) ReleaseSlicingDevice();
}

void VokTouchSlicer::GrabSlicingDevice() {
    // Asked for again on each held frame, which is harmless because activating twice changes
    // nothing.
    if (useColliderAndRaycast) invoke("ActivateColliderAfterDelay", 0.0015f, [this] { ActivateColliderAfterDelay(); });
    const eng::UiModule* ui = eng::UiModule::current();
    if (!ui || !ui->selected()) CheckForRaycastHit();
}

void VokTouchSlicer::ActivateColliderAfterDelay() {
    if (sliceColliderParent) sliceColliderParent->setActive(true);
}

void VokTouchSlicer::ReleaseSlicingDevice() {
    if (!useColliderAndRaycast) return;
    // Without this, an activation still pending would switch the colliders back on after the
    // release.
    cancelInvoke();
    if (sliceColliderParent) sliceColliderParent->setActive(false);
}

// Relies on followPointer having just set fingerPos. Fruit is known by its tag, anything else by
// its component, whereas onTriggerEnter asks for a tag in both cases.
void VokTouchSlicer::CheckForRaycastHit() {
    eng::PhysicsWorld* physics = eng::PhysicsWorld::current();
    if (!physics || !mainCamera) return;
    const auto hitInfo = physics->raycast(mainCamera->screenPointToRay(fingerPos), 100.0f, sliceableObjects);
    if (!hitInfo || !hitInfo->collider) return;
    eng::SceneObject& target = hitInfo->collider->object();
    if (!target.activeInHierarchy()) return;
    if (target.tag == Tags::fruitTag) {
        gibsToUse = SpawnProperFruitDebris();
        if (auto* fruit = target.get<DestroyFruit>()) fruit->CutFruit(gibsToUse);
    } else if (auto* other = target.get<DestroyBombOrPowerUp>()) {
        other->ActivateDestructionPerObjecType();
    }
}

void VokTouchSlicer::onTriggerEnter(eng::Collider& other) {
    eng::SceneObject& target = other.object();
    if (target.tag == Tags::fruitTag && target.activeInHierarchy()) {
        gibsToUse = SpawnProperFruitDebris();
        if (auto* fruit = target.get<DestroyFruit>()) fruit->CutFruit(gibsToUse);
    }
    if (target.tag == kBombOrPowerUpTag && target.activeInHierarchy())
        if (auto* o = target.get<DestroyBombOrPowerUp>()) o->ActivateDestructionPerObjecType();
}

// Example: a stroke of (1, 1) gives 45 degrees and so debris 2; (3, 0) gives 90 and debris 1. With
// nothing queued the direction is zero, which counts as vertical, debris 0.
int VokTouchSlicer::SpawnProperFruitDebris() {
    const glm::vec3 d = GetSlicerDirection();
    angle = sliceAngle(glm::vec2(d.x, d.y));
    return debrisNumberForAngle(angle);
}

void VokTouchSlicer::spawnCol() {
    eng::SceneObject& box = world().create("SliceHitBox");
    box.setActive(false);  // configure first, so physics meets the finished collider
    box.layer = kHitBoxLayer;
    box.transform().setLocalScale(glm::vec3(5.0f));
    const glm::vec3 at(newVec.x, newVec.y, 0.0f);
    box.transform().setPosition(at);
    auto& col = box.add<eng::BoxCollider>();
    // In local units, under the scale of 5: 1.5 across and 200 deep, so depth hardly matters to
    // what the box meets.
    col.size = glm::vec3(0.3f, 0.3f, 40.0f);
    if (sliceColliderParent)
        if (eng::SceneObject* templ = sliceColliderParent->child(0))
            if (auto* t = templ->get<eng::BoxCollider>()) col.center = t->center;
    col.isTrigger = true;
    box.add<StayAtPos>().stayPos = at;
    // Under this parent the boxes are active only while it is: a release silences those still
    // alive.
    if (sliceColliderParent) box.setParent(sliceColliderParent, true);
    box.setActive(true);
    // The boxes trail the pointer by 0.15 s, about nine of them at 60 frames a second.
    world().destroy(box, 0.15f);
}

}  // namespace game
