#pragma once
// Ray and sphere queries against a Bullet world of registered colliders; internal to the physics folder.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace eng {

/// The nearest collider along a ray with a unit direction, within maxDistance world units.
std::optional<RaycastHit> castRay(const btCollisionWorld& world, const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                  bool hitTriggers);
/// Every collider touching the sphere, each once, in registration order.
std::vector<Collider*> touchSphere(btCollisionWorld& world, glm::vec3 center, float radius, std::uint32_t layerMask,
                                   bool hitTriggers);

/// Every collider met by a capsule standing along z while it moves from `from` to `to`, each once,
/// nearest along the way first (those it starts in at fraction 0).
void sweepCapsuleZ(btCollisionWorld& world, glm::vec3 from, glm::vec3 to, float radius, float halfDepth,
                   std::uint32_t layerMask, bool hitTriggers, std::vector<SweepHit>& out);

}  // namespace eng
