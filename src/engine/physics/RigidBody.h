#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace eng {

class BulletWorld;
struct BodyEntry;

/// How addForce and addTorque read their vector.
enum class ForceMode {
    Force,           ///< newtons (or newton metres), spread over the next physics step
    Acceleration,    ///< units/s² (rad/s²) over the next step, whatever the mass
    Impulse,         ///< an instant change of momentum
    VelocityChange,  ///< an instant change of velocity, whatever the mass
};

/// A body simulated by the physics world: dynamic (moved by gravity, forces and contacts) or
/// kinematic (moved only by its Transform or movePosition, pushing dynamic bodies). Its colliders
/// are those on its object and on descendants without a nearer body. Its centre of mass is its
/// object's origin; its rotational inertia comes from its solid colliders. Setting the object's
/// Transform teleports it. Bodies never sleep.
class RigidBody : public Component {
public:
    static constexpr std::uint32_t kFreezePositionX = 1u << 0;  ///< world axes
    static constexpr std::uint32_t kFreezePositionY = 1u << 1;
    static constexpr std::uint32_t kFreezePositionZ = 1u << 2;
    static constexpr std::uint32_t kFreezeRotationX = 1u << 3;
    static constexpr std::uint32_t kFreezeRotationY = 1u << 4;
    static constexpr std::uint32_t kFreezeRotationZ = 1u << 5;
    static constexpr std::uint32_t kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ;
    static constexpr std::uint32_t kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ;

    float mass = 1.0f;  ///< kg
    bool useGravity = true;
    bool isKinematic = false;
    float drag = 0.0f;                ///< 1/s; each step velocity *= 1 / (1 + drag * dt)
    float angularDrag = 0.05f;        ///< 1/s, likewise for the angular velocity
    float maxAngularVelocity = 7.0f;  ///< rad/s
    std::uint32_t constraints = 0;    ///< kFreeze* bits

    ~RigidBody() override;

    /// Units per second, world axes.
    glm::vec3 velocity() const;
    void setVelocity(glm::vec3 v);
    /// Radians per second about world axes.
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(glm::vec3 w);

    /// Pushes through the centre of mass; no effect on a kinematic body or outside a physics world.
    /// A continuous force (ForceMode::Force) acts only in the next step, so it waits for that step
    /// and the body as configured then; the other modes change the velocity at once.
    void addForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    /// Turns about the centre of mass (world axes); no effect where addForce has none.
    void addTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);

    /// Moves there at the next physics step; a kinematic body sweeps there (its motion becomes its
    /// velocity), a dynamic one is teleported. Outside a physics world it moves at once.
    void movePosition(glm::vec3 position);
    void moveRotation(glm::quat rotation);

    /// The object's world pose; setting it teleports the body (its velocity is kept).
    glm::vec3 position() const;
    void setPosition(glm::vec3 p);
    glm::quat rotation() const;
    void setRotation(glm::quat r);

protected:
    void onEnable() final;
    void onDisable() final;

private:
    friend class BulletWorld;
    BulletWorld* bullet_ = nullptr;
    BodyEntry* entry_ = nullptr;
    // Kept while the body is out of the world, so a pooled object can be reset while inactive.
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    std::optional<glm::vec3> pendingPosition_;
    std::optional<glm::quat> pendingRotation_;
    // Continuous forces and torques for the next step, in the order given.
    struct PendingForce {
        glm::vec3 value;
        bool torque;
    };
    std::vector<PendingForce> pendingForces_;
};

}  // namespace eng
