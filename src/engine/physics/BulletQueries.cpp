/*
 * Answers ray and sphere queries by handing Bullet a callback that filters twice. First mayHit
 * rejects whole collision objects by their combined layers and trigger state, then accepts tests
 * the single collider that was struck, since one body can carry colliders on several layers.
 * castRay keeps the nearest accepted hit, while touchSphere gathers all contacts and then sorts
 * and deduplicates them. Both read the world as it stands, so pending Transform changes must be
 * synced beforehand.
 */
#include "engine/physics/BulletQueries.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsEntries.h"

namespace eng {

namespace {

bool mayHit(const btBroadphaseProxy* proxy, std::uint32_t mask, bool triggers) {
    const EntrySide s = sideOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return !s.empty && (s.layers & mask) != 0 && (triggers || !s.trigger);
}

// Tests the layer and trigger flag recorded when the collider was placed, not the component's
// current values.
bool accepts(const ColliderEntry& e, std::uint32_t mask, bool triggers) {
    return (layerBit(e.builtLayer) & mask) != 0 && (triggers || !e.builtTrigger);
}

/// Keeps the nearest hit whose own collider (not just its body) passes the mask.
struct NearestHit : btCollisionWorld::RayResultCallback {
    NearestHit(std::uint32_t m, bool t) : mask(m), triggers(t) {
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;  // exact on spheres and capsules
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return mayHit(proxy, mask, triggers); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;  // compound child
        ColliderEntry* e = colliderAt(r.m_collisionObject, part);
        // Returning the old fraction for a rejected hit leaves the ray unshortened, so a collider
        // behind a filtered one can still be found.
        if (!e || !accepts(*e, mask, triggers) || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        best = e;
        // Bullet reports some normals in the object's space; those are rotated by its basis,
        // without translation.
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
    std::uint32_t mask;
    bool triggers;
    ColliderEntry* best = nullptr;
    btVector3 normal{0, 0, 0};
};

/// Collects every collider with a contact point against the probe.
struct ProbeContacts : btCollisionWorld::ContactResultCallback {
    ProbeContacts(const btCollisionObject& p, std::uint32_t m, bool t) : probe(&p), mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return mayHit(proxy, mask, triggers); }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet may pass the pair in either order, so the probe is recognised by address and the
        // other side's index picks the compound child.
        const bool probeFirst = w0->getCollisionObject() == probe;
        ColliderEntry* e =
            colliderAt(probeFirst ? w1->getCollisionObject() : w0->getCollisionObject(), probeFirst ? index1 : index0);
        // One collider can give several contact points, so duplicates are expected here.
        if (e && accepts(*e, mask, triggers)) found.push_back(e);
        return 0.0f;
    }
    const btCollisionObject* probe;
    std::uint32_t mask;
    bool triggers;
    std::vector<ColliderEntry*> found;
};

}  // namespace

std::optional<RaycastHit> castRay(const btCollisionWorld& world, const Ray& ray, float maxDistance,
                                  std::uint32_t layerMask, bool hitTriggers) {
    NearestHit nearest(layerMask, hitTriggers);
    // The direction must have unit length: the fraction is scaled by maxDistance alone, so 0.25 of
    // a 20-unit ray gives distance 5.
    world.rayTest(toBt(ray.origin), toBt(ray.origin + ray.direction * maxDistance), nearest);
    if (!nearest.best) return std::nullopt;
    RaycastHit hit;
    hit.collider = nearest.best->collider;
    hit.distance = nearest.m_closestHitFraction * maxDistance;
    hit.point = ray.origin + ray.direction * hit.distance;
    const glm::vec3 n = toGlm(nearest.normal);
    // A zero normal cannot be normalised, so the reversed ray direction stands in.
    hit.normal = glm::length(n) > 0.0f ? glm::normalize(n) : -ray.direction;
    return hit;
}

std::vector<Collider*> touchSphere(btCollisionWorld& world, glm::vec3 center, float radius, std::uint32_t layerMask,
                                   bool hitTriggers) {
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    ProbeContacts contacts(probe, layerMask, hitTriggers);
    world.contactTest(&probe, contacts);

    std::vector<ColliderEntry*>& found = contacts.found;
    // Serials grow with registration, so this gives a repeatable order and puts duplicates side by
    // side, as std::unique needs: 7, 3, 7 becomes 3, 7.
    std::sort(found.begin(), found.end(),
              [](const ColliderEntry* x, const ColliderEntry* y) { return x->serial < y->serial; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    std::vector<Collider*> out;
    out.reserve(found.size());
    for (ColliderEntry* e : found) out.push_back(e->collider);
    return out;
}

}  // namespace eng
