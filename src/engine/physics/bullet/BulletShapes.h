#pragma once
// Bullet shapes from collider geometry; internal to the physics folder.
#include <btBulletDynamicsCommon.h>

#include <memory>

#include "engine/physics/Collider.h"

namespace eng {

/// The Bullet shape of a collider at a lossy scale, centred on its own origin (the collider's
/// centre is applied by the caller's transform).
std::unique_ptr<btCollisionShape> makeBulletShape(const ColliderShape& shape, glm::vec3 scale);

}  // namespace eng
