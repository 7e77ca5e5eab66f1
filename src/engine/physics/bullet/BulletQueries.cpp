#include "engine/physics/bullet/BulletQueries.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

#include "engine/physics/bullet/BulletMath.h"
#include "engine/physics/bullet/PhysicsEntries.h"

namespace eng {

namespace {

bool mayHit(const btBroadphaseProxy* proxy, std::uint32_t mask, bool triggers) {
    const EntrySide s = sideOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return !s.empty && (s.layers & mask) != 0 && (triggers || !s.trigger);
}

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
        if (!e || !accepts(*e, mask, triggers) || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        best = e;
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
    ProbeContacts(const btCollisionObject& p, std::uint32_t m, bool t, std::vector<ColliderEntry*>& into)
        : probe(&p), mask(m), triggers(t), found(into) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return mayHit(proxy, mask, triggers); }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        const bool probeFirst = w0->getCollisionObject() == probe;
        ColliderEntry* e = colliderAt(probeFirst ? w1->getCollisionObject() : w0->getCollisionObject(),
                                      probeFirst ? index1 : index0);
        if (e && accepts(*e, mask, triggers)) found.push_back(e);
        return 0.0f;
    }
    const btCollisionObject* probe;
    std::uint32_t mask;
    bool triggers;
    std::vector<ColliderEntry*>& found;
};

/// Collects every collider the cast shape meets on its way, with the fraction of the first touch.
struct SweepContacts : btCollisionWorld::ConvexResultCallback {
    SweepContacts(std::uint32_t m, bool t, std::vector<std::pair<ColliderEntry*, float>>& into)
        : mask(m), triggers(t), found(into) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return mayHit(proxy, mask, triggers); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool /*normalInWorldSpace*/) override {
        const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;  // compound child
        ColliderEntry* e = colliderAt(r.m_hitCollisionObject, part);
        if (e && accepts(*e, mask, triggers)) found.push_back({e, static_cast<float>(r.m_hitFraction)});
        return m_closestHitFraction;  // unchanged: every object along the way is wanted, not the nearest
    }
    std::uint32_t mask;
    bool triggers;
    std::vector<std::pair<ColliderEntry*, float>>& found;
};

}  // namespace

std::optional<RaycastHit> castRay(const btCollisionWorld& world, const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                  bool hitTriggers) {
    NearestHit nearest(layerMask, hitTriggers);
    world.rayTest(toBt(ray.origin), toBt(ray.origin + ray.direction * maxDistance), nearest);
    if (!nearest.best) return std::nullopt;
    RaycastHit hit;
    hit.collider = nearest.best->collider;
    hit.distance = nearest.m_closestHitFraction * maxDistance;
    hit.point = ray.origin + ray.direction * hit.distance;
    const glm::vec3 n = toGlm(nearest.normal);
    hit.normal = glm::length(n) > 0.0f ? glm::normalize(n) : -ray.direction;
    return hit;
}

std::vector<Collider*> touchSphere(btCollisionWorld& world, glm::vec3 center, float radius, std::uint32_t layerMask,
                                   bool hitTriggers) {
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    std::vector<ColliderEntry*> found;
    ProbeContacts contacts(probe, layerMask, hitTriggers, found);
    world.contactTest(&probe, contacts);

    std::sort(found.begin(), found.end(),
              [](const ColliderEntry* x, const ColliderEntry* y) { return x->serial < y->serial; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    std::vector<Collider*> out;
    out.reserve(found.size());
    for (ColliderEntry* e : found) out.push_back(e->collider);
    return out;
}

void sweepCapsuleZ(btCollisionWorld& world, glm::vec3 from, glm::vec3 to, float radius, float halfDepth,
                   std::uint32_t layerMask, bool hitTriggers, std::vector<SweepHit>& out) {
    // Kept between calls: the blade sweeps every frame it moves.
    thread_local std::vector<ColliderEntry*> atStartFound;
    thread_local std::vector<std::pair<ColliderEntry*, float>> found;
    atStartFound.clear();
    found.clear();
    out.clear();
    found.reserve(16);  // more than a blade's width ever meets, so a busy frame needs no more
    out.reserve(16);
    // Bullet's height is the straight part between the caps.
    btCapsuleShapeZ capsule(radius, 2.0f * (halfDepth - radius));
    const btTransform start(btQuaternion::getIdentity(), toBt(from));
    const btTransform end(btQuaternion::getIdentity(), toBt(to));

    // A convex cast misses what it starts inside of and moves away from, so the start is a
    // contact test of its own.
    btCollisionObject probe;
    probe.setCollisionShape(&capsule);
    probe.setWorldTransform(start);
    ProbeContacts atStart(probe, layerMask, hitTriggers, atStartFound);
    world.contactTest(&probe, atStart);
    for (ColliderEntry* e : atStartFound) found.push_back({e, 0.0f});

    if (glm::distance(from, to) > 1e-5f) {
        SweepContacts along(layerMask, hitTriggers, found);
        world.convexSweepTest(&capsule, start, end, along);
    }

    // Each collider once, at its first touch; ties in the order the colliders joined the world.
    std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) {
        return x.first->serial != y.first->serial ? x.first->serial < y.first->serial : x.second < y.second;
    });
    found.erase(std::unique(found.begin(), found.end(), [](const auto& x, const auto& y) { return x.first == y.first; }),
                found.end());
    // Stable, in place (a handful of hits; std::stable_sort would take a buffer).
    for (std::size_t i = 1; i < found.size(); ++i)
        for (std::size_t j = i; j > 0 && found[j].second < found[j - 1].second; --j) std::swap(found[j], found[j - 1]);
    for (const auto& [e, fraction] : found) out.push_back(SweepHit{e->collider, std::clamp(fraction, 0.0f, 1.0f)});
}

}  // namespace eng
