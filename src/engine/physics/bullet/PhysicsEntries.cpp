/*
 * Translates between Bullet's collision objects and the engine's entries. The user index tells
 * which entry type the user pointer holds, so it is checked before each cast. sideOf sums up an
 * object for filtering, while colliderAt finds the single collider behind it.
 */
#include "engine/physics/bullet/PhysicsEntries.h"

#include "engine/physics/RigidBody.h"

namespace eng {

// The mask keeps the shift within 0..31, as a larger one would be undefined: layer 33 gives bit 1,
// the same as layer 1.
std::uint32_t layerBit(int layer) { return 1u << (static_cast<unsigned>(layer) & 31u); }

btVector3 linearFactor(std::uint32_t constraints) {
    return btVector3((constraints & RigidBody::kFreezePositionX) ? 0.0f : 1.0f,
                     (constraints & RigidBody::kFreezePositionY) ? 0.0f : 1.0f,
                     (constraints & RigidBody::kFreezePositionZ) ? 0.0f : 1.0f);
}

btVector3 angularFactor(std::uint32_t constraints) {
    return btVector3((constraints & RigidBody::kFreezeRotationX) ? 0.0f : 1.0f,
                     (constraints & RigidBody::kFreezeRotationY) ? 0.0f : 1.0f,
                     (constraints & RigidBody::kFreezeRotationZ) ? 0.0f : 1.0f);
}

EntrySide sideOf(const btCollisionObject* object) {
    if (object->getUserIndex() == kColliderEntry) {
        const auto* e = static_cast<const ColliderEntry*>(object->getUserPointer());
        return EntrySide{e->owner, e->builtTrigger, layerBit(e->builtLayer), false};
    }
    if (object->getUserIndex() == kBodyEntry) {
        auto* b = static_cast<BodyEntry*>(object->getUserPointer());
        return EntrySide{b, false, b->layerBits, b->parts.empty()};
    }
    // An untagged object gets every layer bit, so any non-zero layer mask matches it.
    return EntrySide{nullptr, false, 0xffffffffu, false};
}

ColliderEntry* colliderAt(const btCollisionObject* object, int part) {
    if (!object) return nullptr;
    if (object->getUserIndex() == kColliderEntry) return static_cast<ColliderEntry*>(object->getUserPointer());
    if (object->getUserIndex() == kBodyEntry) {
        auto* b = static_cast<BodyEntry*>(object->getUserPointer());
        // Without a compound there are no children to index, so a lone part is the answer whatever
        // `part` says.
        if (!b->compound) return b->parts.size() == 1 ? b->parts.front() : nullptr;
        if (part >= 0 && static_cast<std::size_t>(part) < b->parts.size()) return b->parts[static_cast<std::size_t>(part)];
    }
    return nullptr;
}

}  // namespace eng
