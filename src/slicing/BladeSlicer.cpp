#include "slicing/BladeSlicer.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiModule.h"
#include "gameplay/Session.h"
#include "gameplay/Tags.h"
#include "powerups/DestroyBombOrPowerUp.h"
#include "powerups/StayAtPos.h"
#include "slicing/DestroyFruit.h"
#include "slicing/SliceDirection.h"

namespace game {

void BladeSlicer::onCreate() {
    thisRb = object().get<eng::RigidBody>();
    thisTransform = &transform();
    mainCamera = eng::Camera::main();
    swordSwipeCounter = minimumTimeBetweenSwipes;
    sliceColliderParent = object().child(0);
    if (sliceColliderParent) {
        sliceColliderParent->setActive(false);
        if (eng::SceneObject* templ = sliceColliderParent->child(0)) templ->setActive(false);
    }
}

void BladeSlicer::onEnable() {
    retireHitBoxes();  // those that ran out while it was off never come back
}

void BladeSlicer::onDisable() {
    strokeOpen_ = false;  // switched on again, the blade starts a path of its own
}

void BladeSlicer::onUpdate() {
    CheckForMouseMovement();
    AddSlicerPositionToQueue();
}

void BladeSlicer::AddSlicerPositionToQueue() {
    while (!positionQueue.empty() && positionQueue.size() >= maxQueueSize) positionQueue.erase(positionQueue.begin());
    positionQueue.push_back(transform().position());
}

glm::vec3 BladeSlicer::GetSlicerDirection() const {
    if (positionQueue.empty()) return glm::vec3(0.0f);
    return transform().position() - positionQueue.front();
}

float BladeSlicer::gestureDistance() const { return glm::length(GetSlicerDirection()); }

bool BladeSlicer::toField(glm::vec2 window, glm::vec2& field) {
    if (!mainCamera) mainCamera = eng::Camera::main();
    if (!mainCamera) return false;
    // Screen points count from the bottom left; the pointer from the top left.
    const glm::vec2 screen(window.x, static_cast<float>(engine().screen().height) - window.y);
    // The play plane is z = 0: the point on the pointer's ray at the camera's depth to it.
    const float depth = -mainCamera->transform().position().z;
    const glm::vec3 w = mainCamera->screenToWorldPoint(glm::vec3(screen, depth));
    field = glm::vec2(w.x, w.y);
    return true;
}

void BladeSlicer::followPointer() {
    const glm::vec2 window = engine().input().pointerPosition();
    fingerPos = glm::vec2(window.x, static_cast<float>(engine().screen().height) - window.y);
    toField(window, newVec);
    const glm::vec3 p(newVec.x, newVec.y, 0.0f);
    if (thisRb)
        thisRb->setPosition(p);
    else
        transform().setPosition(p);
}

void BladeSlicer::CheckForMouseMovement() {
    const eng::Input& in = engine().input();
    // The sweep runs first, so what the path crossed earlier is struck before what lies under the
    // pointer now; the slicer is already where the pointer is, as a cut reads its direction from it.
    if (in.pointerWentDown() || in.pointerHeld()) followPointer();
    SweepPath();
    if (!isActiveAndEnabled()) return;  // something it struck ended the round
    if (in.pointerWentDown()) {
        followPointer();
        GrabSlicingDevice();
    }
    if (in.pointerHeld() || in.pointerWentDown()) {
        followPointer();
        GrabSlicingDevice();
        swordSwipeCounter -= engine().time().deltaTime();
        if (gestureDistance() > minimumSliceDistanceForAudio && swordSwipeCounter <= 0.0f) {
            if (session(engine()).sound && !swordSlashSounds.empty()) {
                const int i = engine().sounds().range(0, static_cast<int>(swordSlashSounds.size()));
                eng::AudioSystem::playClipAtPoint(swordSlashSounds[static_cast<std::size_t>(i)], {0.0f, 0.0f, -75.0f});
            }
            swordSwipeCounter = minimumTimeBetweenSwipes;
        }
        if (fingerPos != tempPos) {
            tempPos = fingerPos;
            spawnCol();
        }
    }
    if (in.pointerWentUp()) ReleaseSlicingDevice();
}

void BladeSlicer::SweepPath() {
    // The pointer's path this frame, press to release: each position joins the last one, the first
    // of a held pointer joins where the last frame left it. It obeys the ray's rule (nothing while a
    // user-interface element is selected) but the path is followed either way: a stroke carried
    // over from the last frame by the selection its press made, a press of this frame by its own.
    const bool newPressCuts = mayRaycast();
    bool cuts = mayCutCarriedStroke();
    bool lonePoint = false;  // a press not yet followed by a move
    for (const eng::Input::Motion& m : engine().input().motions()) {
        using Kind = eng::Input::Motion::Kind;
        if (m.kind == Kind::Hover) continue;
        glm::vec2 p;
        if (!toField(m.position, p)) return;
        if (m.kind == Kind::Down) cuts = newPressCuts;
        if (m.kind == Kind::Down || !strokeOpen_) {
            // A press, or a drag whose press this slicer did not see (it was switched on mid-press).
            strokeOpen_ = m.kind != Kind::Up;
            strokeEnd_ = p;
            lonePoint = strokeOpen_;
            continue;
        }
        // A blade that stayed put crosses nothing new (the ray and the hit boxes cover where it rests).
        if (cuts && p != strokeEnd_) sweepSegment(strokeEnd_, p);
        lonePoint = false;
        strokeEnd_ = p;
        if (m.kind == Kind::Up) strokeOpen_ = false;
        if (!isActiveAndEnabled()) return;
    }
    if (lonePoint && cuts) sweepSegment(strokeEnd_, strokeEnd_);
}

void BladeSlicer::sweepSegment(glm::vec2 from, glm::vec2 to) {
    eng::PhysicsWorld* physics = eng::PhysicsWorld::current();
    if (!physics) return;
    std::vector<eng::SweepHit>& hits = hits_;  // nothing a strike does sweeps again
    physics->sweepCapsuleZ(glm::vec3(from, 0.0f), glm::vec3(to, 0.0f), kBladeHalfWidth, kBladeHalfDepth, sliceableObjects,
                           true, hits);
    if (hits.empty()) return;
    // A cut's direction class is that of the stretch of path that made it; a point has none of its
    // own, so it takes the blade's recent motion, as the ray does.
    int debris = 0;
    if (from != to) {
        angle = sliceAngle(to - from);
        debris = debrisNumberForAngle(angle);
    } else {
        debris = SpawnProperFruitDebris();
    }
    for (const eng::SweepHit& h : hits) {
        if (!isActiveAndEnabled()) return;
        // What an earlier strike switched off (a cut menu fruit turns its colliders off) is not struck again.
        if (!h.collider->isActiveAndEnabled()) continue;
        cut(h.collider->object(), debris);
    }
}

void BladeSlicer::GrabSlicingDevice() {
    if (useColliderAndRaycast) invoke("ActivateColliderAfterDelay", 0.0015f, [this] { ActivateColliderAfterDelay(); });
    if (mayRaycast()) CheckForRaycastHit();
}

bool BladeSlicer::mayRaycast() const {
    const eng::UiModule* ui = eng::UiModule::current();
    if (!ui) return true;
    // The UI takes a new press in after the slicer has run: in the frame of a press, what counts
    // is what that press selects, not what the last one left selected.
    if (engine().input().pointerWentDown()) return !ui->pressTarget();
    return !ui->selected();
}

bool BladeSlicer::mayCutCarriedStroke() const {
    const eng::UiModule* ui = eng::UiModule::current();
    return !ui || !ui->selected();
}

void BladeSlicer::ActivateColliderAfterDelay() {
    retireHitBoxes();
    if (sliceColliderParent) sliceColliderParent->setActive(true);
}

void BladeSlicer::ReleaseSlicingDevice() {
    if (!useColliderAndRaycast) return;
    cancelInvoke();
    if (sliceColliderParent) sliceColliderParent->setActive(false);
}

void BladeSlicer::CheckForRaycastHit() {
    eng::PhysicsWorld* physics = eng::PhysicsWorld::current();
    if (!physics || !mainCamera) return;
    const auto hitInfo = physics->raycast(mainCamera->screenPointToRay(fingerPos), 100.0f, sliceableObjects);
    if (!hitInfo || !hitInfo->collider) return;
    eng::SceneObject& target = hitInfo->collider->object();
    if (target.activeInHierarchy()) cut(target, target.tag == Tags::fruitTag ? SpawnProperFruitDebris() : 0);
}

void BladeSlicer::cut(eng::SceneObject& target, int debrisNumber) {
    if (!target.activeInHierarchy()) return;
    // A paused round (time stands still) takes no cuts: the trail is hidden, the player is blind.
    if (engine().time().timeScale() == 0.0f) return;
    if (target.tag == Tags::fruitTag) {
        gibsToUse = debrisNumber;
        if (auto* fruit = target.get<DestroyFruit>()) fruit->CutFruit(gibsToUse, GetSlicerDirection());
    } else if (target.tag == kBombOrPowerUpTag) {
        if (auto* other = target.get<DestroyBombOrPowerUp>()) other->hitByBlade();
    }
}

void BladeSlicer::onTriggerEnter(eng::Collider& other) {
    eng::SceneObject& target = other.object();
    if (target.activeInHierarchy()) cut(target, target.tag == Tags::fruitTag ? SpawnProperFruitDebris() : 0);
}

int BladeSlicer::SpawnProperFruitDebris() {
    const glm::vec3 d = GetSlicerDirection();
    angle = sliceAngle(glm::vec2(d.x, d.y));
    return debrisNumberForAngle(angle);
}

void BladeSlicer::retireHitBoxes() {
    const double now = engine().time().time();
    for (HitBox& b : hitBoxes_)
        if (b.until >= 0.0 && b.until <= now) {
            b.object->setActive(false);
            b.until = -1.0;
        }
}

void BladeSlicer::spawnCol() {
    retireHitBoxes();
    const glm::vec3 at(newVec.x, newVec.y, 0.0f);
    HitBox* slot = nullptr;
    for (HitBox& b : hitBoxes_)
        if (b.until < 0.0) {
            slot = &b;
            break;
        }
    if (!slot) {
        eng::SceneObject& box = world().create("SliceHitBox");
        box.setActive(false);  // configure first, so physics meets the finished collider
        box.layer = kHitBoxLayer;
        box.transform().setLocalScale(glm::vec3(5.0f));
        box.transform().setPosition(at);
        auto& col = box.add<eng::BoxCollider>();
        col.size = glm::vec3(0.3f, 0.3f, 40.0f);
        if (sliceColliderParent)
            if (eng::SceneObject* templ = sliceColliderParent->child(0))
                if (auto* t = templ->get<eng::BoxCollider>()) col.center = t->center;
        col.isTrigger = true;
        auto& pin = box.add<StayAtPos>();
        if (sliceColliderParent) box.setParent(sliceColliderParent, true);
        hitBoxes_.push_back(HitBox{&box, &pin, -1.0});
        slot = &hitBoxes_.back();
    }
    slot->object->transform().setPosition(at);
    slot->pin->stayPos = at;
    slot->object->setActive(true);
    slot->until = engine().time().time() + kHitBoxLife;
}

}  // namespace game
