#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {
class Camera;
class RigidBody;
class SceneObject;
}  // namespace eng

namespace game {

class StayAtPos;

/// Turns the pointer into a blade in the play plane (z = 0): follows it while pressed, casts a
/// ray through it every frame, lays short-lived hit boxes along the path, plays throttled swipe
/// sounds, and hands each hit to the struck fruit, bomb or banana. The blade also sweeps the whole
/// path the pointer took since the last frame (every position the platform reported), so a flick
/// faster than the frames cuts whatever it crossed, in the frame it crossed it.
class BladeSlicer : public eng::Component {
public:
    bool useColliderAndRaycast = false;
    std::uint32_t sliceableObjects = ~0u;  ///< layer mask of the ray check
    std::size_t maxQueueSize = 2;
    float minimumSliceDistanceForAudio = 4.0f;  ///< world units
    float minimumTimeBetweenSwipes = 0.4f;      ///< game seconds
    std::vector<eng::AudioClipPtr> swordSlashSounds;
    float swordSwipeCounter = 0.0f;
    glm::vec2 fingerPos{0.0f};  ///< screen pixels, origin bottom left
    float angle = 0.0f;
    int gibsToUse = 0;
    eng::SceneObject* sliceColliderParent = nullptr;
    std::vector<glm::vec3>
        positionQueue;  ///< oldest first; a few entries, so a vector (a deque takes new blocks as it goes)
    glm::vec2 newVec{0.0f};
    eng::Camera* mainCamera = nullptr;
    eng::RigidBody* thisRb = nullptr;
    eng::Transform* thisTransform = nullptr;
    glm::vec2 tempPos{0.0f};

    static constexpr int kHitBoxLayer = 8;
    /// Half the width of the swept blade, world units: that of a hit box (0.3 at scale 5).
    static constexpr float kBladeHalfWidth = 0.75f;
    /// Half the swept blade's reach along z, world units: that of a hit box (40 at scale 5).
    static constexpr float kBladeHalfDepth = 100.0f;

    /// The slicer's position now minus the oldest recorded one (not normalised).
    glm::vec3 GetSlicerDirection() const;
    /// Lays one hit box at the pointer's place in the field.
    void spawnCol();
    void ActivateColliderAfterDelay();

protected:
    void onCreate() override;
    void onEnable() override;
    void onUpdate() override;
    void onDisable() override;
    void onTriggerEnter(eng::Collider& other) override;

private:
    void CheckForMouseMovement();
    void AddSlicerPositionToQueue();
    void GrabSlicingDevice();
    void ReleaseSlicingDevice();
    void CheckForRaycastHit();
    int SpawnProperFruitDebris();
    void followPointer();
    bool toField(glm::vec2 window, glm::vec2& field);
    float gestureDistance() const;
    bool mayRaycast() const;
    bool mayCutCarriedStroke() const;
    void SweepPath();
    void sweepSegment(glm::vec2 from, glm::vec2 to);
    /// The one way a cut reaches its target (the ray, the hit boxes and the sweep all come here):
    /// a fruit is cut with this debris number, a bomb or banana goes off.
    void cut(eng::SceneObject& target, int debrisNumber);
    void retireHitBoxes();

    // The swept path: whether a press is under way, and where its last swept point lies (field xy).
    bool strokeOpen_ = false;
    glm::vec2 strokeEnd_{0.0f};

    // Laid hit boxes, reused: each lives kHitBoxLife game seconds, then waits switched off.
    static constexpr float kHitBoxLife = 0.15f;
    struct HitBox {
        eng::SceneObject* object;
        StayAtPos* pin;
        double until;  ///< game time it goes at; below 0 when free
    };
    std::vector<HitBox> hitBoxes_;
    std::vector<eng::SweepHit> hits_;  ///< the last sweep's, kept for its storage
};

}  // namespace game
