/*
 * Turns unscaled collider geometry and a lossy scale into a newly allocated Bullet shape owned by
 * the caller. Signs are dropped, so mirrored scales give the same shape, and the centre is ignored
 * here.
 */
#include "engine/physics/bullet/BulletShapes.h"

#include <algorithm>

#include "engine/physics/bullet/BulletMath.h"

namespace eng {

namespace {
// Bullet misbehaves on degenerate shapes; a zero-sized collider becomes a speck, world units.
constexpr float kMinExtent = 1e-3f;
}  // namespace

std::unique_ptr<btCollisionShape> makeBulletShape(const ColliderShape& shape, glm::vec3 scale) {
    const glm::vec3 s = glm::abs(scale);
    switch (shape.kind) {
        case ColliderShape::Kind::Box: {
            // Bullet takes half extents: an edge of 2 at scale 3 gives 3.
            const glm::vec3 half = glm::max(glm::abs(shape.size) * s * 0.5f, glm::vec3(kMinExtent));
            return std::make_unique<btBoxShape>(toBt(half));
        }
        case ColliderShape::Kind::Sphere: {
            const float r = std::max(std::abs(shape.radius) * std::max({s.x, s.y, s.z}), kMinExtent);
            return std::make_unique<btSphereShape>(r);
        }
        case ColliderShape::Kind::Capsule: {
            const int axis = std::clamp(shape.axis, 0, 2);
            // The two axes across the capsule set its radius, the larger winning. With radius 0.5,
            // height 2, axis y and scale (1, 3, 2), r is 1 and the straight part 6 - 2 = 4.
            const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            const float r = std::max(std::abs(shape.radius) * across, kMinExtent);
            // Bullet's height is the straight part between the caps.
            const float straight = std::max(std::abs(shape.height) * s[axis] - 2.0f * r, 0.0f);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
            return std::make_unique<btCapsuleShape>(r, straight);
        }
    }
    // Reached only if kind holds no listed value.
    return std::make_unique<btSphereShape>(kMinExtent);
}

}  // namespace eng
