#include "engine/physics/bullet/BulletWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/bullet/BulletMath.h"
#include "engine/physics/bullet/BulletPool.h"
#include "engine/physics/bullet/BulletQueries.h"
#include "engine/physics/bullet/BulletShapes.h"

namespace eng {

namespace {

constexpr int kAllFilter = btBroadphaseProxy::AllFilter;

/// Decides which pairs of collision objects Bullet looks at: never two static colliders, never two
/// colliders of one body, only layers that meet, and solid pairs only with a dynamic body in them.
struct PairFilter : btOverlapFilterCallback {
    explicit PairFilter(const BulletWorld& w) : world(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const EntrySide a = sideOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const EntrySide b = sideOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (a.empty || b.empty) return false;
        if (!a.body && !b.body) return false;
        if (a.body == b.body) return false;
        if (!world.layerSetsMeet(a.layers, b.layers)) return false;
        if (a.trigger || b.trigger) return true;
        return (a.body && a.body->dynamic()) || (b.body && b.body->dynamic());
    }
    const BulletWorld& world;
};

/// Bullet's default pools hold 4,096 contact manifolds and pair algorithms, about 4 MB touched at
/// start; a round has at most a few dozen pairs at once, and a full pool falls back to the heap.
btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

/// Bullet's solver reserves room for exactly the bodies of the step, so each new most-bodies-ever
/// step took a new array from the heap; room for more bodies than any round moves at once (248
/// bytes each, 124 KB) is reserved up front.
struct SizedSolver : btSequentialImpulseConstraintSolver {
    static constexpr int kBodies = 512;
    SizedSolver() { m_tmpSolverBodyPool.reserve(kBodies); }
};

// Magnitudes far beyond any scene's, below which the products the world matrix is made of stay finite.
constexpr float kPlain = 1e12f;
constexpr float kPlainTurn = 1e3f;

bool plain(glm::vec3 v) { return std::abs(v.x) <= kPlain && std::abs(v.y) <= kPlain && std::abs(v.z) <= kPlain; }
bool plain(glm::quat q) {
    return std::abs(q.x) <= kPlainTurn && std::abs(q.y) <= kPlainTurn && std::abs(q.z) <= kPlainTurn &&
           std::abs(q.w) <= kPlainTurn;
}
bool plain(const glm::mat4& m) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!(std::abs(m[c][r]) <= kPlain)) return false;
    return true;
}

/// t.transformPoint(0) without making t's own world matrix, which is most of a moved collider's
/// cost. That point is the last column of parent matrix times local matrix: the other columns only
/// add zeros to it, which change nothing while everything is finite, except that a -0 there would
/// turn +0 or stay -0 by their signs. At the root it is the local position with any -0 made +0.
/// False where that does not hold (a -0, or huge or non-finite numbers): the caller takes the long way.
bool originOf(const Transform& t, glm::vec3& out) {
    const glm::vec3 p = t.localPosition();
    if (!plain(p) || !plain(t.localScale()) || !plain(t.localRotation())) return false;
    // The local matrix's last column, as glm::translate makes it.
    const glm::vec4 local(p.x + 0.0f, p.y + 0.0f, p.z + 0.0f, 1.0f);
    const Transform* parent = t.parent();
    if (!parent) {
        out = glm::vec3(local);
        return true;
    }
    const glm::mat4 m = parent->worldMatrix();
    if (!plain(m)) return false;
    // In the order of glm's matrix product.
    const glm::vec4 w = m[0] * local.x + m[1] * local.y + m[2] * local.z + m[3] * local.w;
    auto negativeZero = [](float v) { return v == 0.0f && std::signbit(v); };
    if (negativeZero(w.x) || negativeZero(w.y) || negativeZero(w.z)) return false;
    out = glm::vec3(w);
    return true;
}

/// A body without solid colliders (every thrown piece: their colliders are triggers of their own)
/// meets nothing and no query sees it, so its box is never read.
bool boxUnread(const btCollisionObject* o) {
    return o->getUserIndex() == kBodyEntry && static_cast<const BodyEntry*>(o->getUserPointer())->parts.empty();
}

bool hasNaN(const btVector3& v) { return std::isnan(v.x()) || std::isnan(v.y()) || std::isnan(v.z()) || std::isnan(v.w()); }

/// Bullet's world, but the step does only the work something reads: the boxes, predicted poses and
/// damping of bodies that need them, and no look-ahead for fast bodies while none asks for it.
struct SteppedWorld : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* o = m_collisionObjects[i];
            if (!everyBox && boxUnread(o)) continue;
            if (m_forceUpdateAllAabbs || o->isActive()) updateSingleAabb(o);
        }
    }
    // The predicted pose lands in the interpolation transform, which only the box (swept to it) and
    // continuous collision read before integrateTransforms sets it to the new pose of every active
    // body. A body whose box is never read and that cannot fall asleep mid-step needs none.
    // Our bodies have no damping (step() applies drag itself, and add() leaves Bullet's additional
    // damping off); Bullet's damping then scales the velocities by pow(1, dt) = 1, which leaves
    // them as they are, bit for bit, unless one holds a NaN (a signalling one would come out quiet).
    void predictUnconstraintMotion(btScalar timeStep) override {
        if (fullStep) return btDiscreteDynamicsWorld::predictUnconstraintMotion(timeStep);
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isStaticOrKinematicObject()) continue;
            if (body->getLinearDamping() != 0.0f || body->getAngularDamping() != 0.0f || hasNaN(body->getLinearVelocity()) ||
                hasNaN(body->getAngularVelocity()))
                body->applyDamping(timeStep);
            if (body->getActivationState() == DISABLE_DEACTIVATION && boxUnread(body)) continue;
            body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
        }
    }
    // Bullet predicts every body's pose here only to sweep the ones with a motion threshold for
    // continuous collision; none of ours has one. What is left of the pass: no predictive contacts
    // kept, every hit fraction back at 1.
    void createPredictiveContacts(btScalar timeStep) override {
        if (fullStep) return btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
        releasePredictiveContacts();
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (getDispatchInfo().m_useContinuous && body->getCcdSquareMotionThreshold() != 0.0f)
                createPredictiveContactsInternal(&body, 1, timeStep);
            else
                body->setHitFraction(1.0f);
        }
    }
    bool everyBox = false;  // for the reference sync
    bool fullStep = false;  // Bullet's own prediction and look-ahead passes
};

}  // namespace

struct BulletWorld::Bullet {
    explicit Bullet(const BulletWorld& owner) : filter(owner) {
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        // Find new pairs once per step for all moved proxies, not once per move.
        broadphase.m_deferedcollide = true;
    }
    btDefaultCollisionConfiguration config{poolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    SizedSolver solver;
    PairFilter filter;
    SteppedWorld world{&dispatcher, &broadphase, &solver, &config};
};

BulletWorld::BulletWorld(glm::vec3 gravity) : gravity_(gravity), placeholder_(std::make_unique<btSphereShape>(0.05f)) {
    installBulletPool();
    layerMasks_.fill(0xffffffffu);
    joinedBodies_.reserve(32);  // more joining between two syncs counts as all of them
    createWorld();
}

BulletWorld::~BulletWorld() {
    for (auto& e : colliders_) {
        removeObject(*e);
        e->collider->bullet_ = nullptr;
        e->collider->entry_ = nullptr;
    }
    for (auto& b : bodies_) {
        takeOut(*b);
        b->body->velocity_ = toGlm(b->rb->getLinearVelocity());
        b->body->angularVelocity_ = toGlm(b->rb->getAngularVelocity());
        b->body->bullet_ = nullptr;
        b->body->entry_ = nullptr;
    }
    bullet_.reset();
}

void BulletWorld::createWorld() {
    bullet_ = std::make_unique<Bullet>(*this);
    bullet_->world.setGravity(toBt(gravity_));
}

void BulletWorld::requeueAll() {
    // Everything leaves Bullet and joins again at the next sync, in registration order.
    for (auto& e : colliders_) removeObject(*e);
    for (auto& b : bodies_) {
        takeOut(*b);
        b->dirty = true;
    }
}

void BulletWorld::rebuild() {
    requeueAll();
    createWorld();
    touching_.clear();
}

// ---- registration ----

void BulletWorld::add(Collider& c) {
    std::unique_ptr<ColliderEntry> e;
    // A spare entry of the same shape first: its Bullet shape serves as it is.
    const ColliderShape wanted = c.shape();
    auto spare = std::find_if(spareColliders_.rbegin(), spareColliders_.rend(),
                              [&](const std::unique_ptr<ColliderEntry>& p) { return p->builtShape == wanted; });
    if (spare == spareColliders_.rend() && !spareColliders_.empty()) spare = spareColliders_.rbegin();
    if (spare != spareColliders_.rend()) {
        e = std::move(*spare);
        spareColliders_.erase(std::next(spare).base());
        // A fresh entry but for its storage: the parent list's room, the Bullet object (out of the
        // world) and the shape with what it was built from (sync rebuilds it if that differs).
        ColliderEntry fresh;
        fresh.chain = std::move(e->chain);
        fresh.chain.clear();
        fresh.builtShape = e->builtShape;
        fresh.builtScale = e->builtScale;
        fresh.shape = std::move(e->shape);
        fresh.object = std::move(e->object);
        *e = std::move(fresh);
        if (e->object) e->object->setUserPointer(e.get());
    } else {
        e = std::make_unique<ColliderEntry>();
    }
    e->chain.reserve(8);  // deeper than any collider sits, so placing it takes nothing more
    e->collider = &c;
    e->serial = nextSerial_++;
    c.bullet_ = this;
    c.entry_ = e.get();
    colliders_.push_back(std::move(e));
    structureDirty_ = true;
}

void BulletWorld::remove(Collider& c) {
    ColliderEntry* e = c.entry_;
    c.bullet_ = nullptr;
    c.entry_ = nullptr;
    if (!e) return;
    unplace(*e);
    auto it = std::find_if(colliders_.begin(), colliders_.end(),
                           [e](const std::unique_ptr<ColliderEntry>& p) { return p.get() == e; });
    if (it == colliders_.end()) return;
    (*it)->collider = nullptr;
    (*it)->owner = nullptr;
    spareColliders_.push_back(std::move(*it));
    colliders_.erase(it);
}

void BulletWorld::add(RigidBody& body) {
    std::unique_ptr<BodyEntry> b;
    if (!spareBodies_.empty()) {
        b = std::move(spareBodies_.back());
        spareBodies_.pop_back();
        BodyEntry fresh;  // a fresh entry but for the room of its parts list
        fresh.parts = std::move(b->parts);
        fresh.parts.clear();
        *b = std::move(fresh);
    } else {
        b = std::make_unique<BodyEntry>();
    }
    b->body = &body;
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, placeholder_.get(), btVector3(0, 0, 0));
    info.m_linearDamping = 0.0f;  // drag is applied by step() in its own units
    info.m_angularDamping = 0.0f;
    b->rb = std::make_unique<btRigidBody>(info);
    // No gyroscopic term: thrown pieces keep the spin they were given, and the step is cheaper.
    b->rb->setFlags(b->rb->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    b->rb->setUserIndex(kBodyEntry);
    b->rb->setUserPointer(b.get());
    b->rb->setLinearVelocity(toBt(body.velocity_));
    b->rb->setAngularVelocity(toBt(body.angularVelocity_));
    body.bullet_ = this;
    body.entry_ = b.get();
    bodies_.push_back(std::move(b));
    structureDirty_ = true;
    // Only colliders on its object or below may now belong to it.
    if (joinedBodies_.size() < joinedBodies_.capacity())
        joinedBodies_.push_back(&body.object());
    else
        rehomeAll_ = true;
}

void BulletWorld::remove(RigidBody& body) {
    BodyEntry* b = body.entry_;
    body.bullet_ = nullptr;
    body.entry_ = nullptr;
    if (!b) return;
    body.velocity_ = toGlm(b->rb->getLinearVelocity());
    body.angularVelocity_ = toGlm(b->rb->getAngularVelocity());
    body.pendingPosition_.reset();  // a move asked for before switching off is not made later
    body.pendingRotation_.reset();
    body.pendingForces_.clear();
    takeOut(*b);
    // Its colliders wait for the next sync to find another body or become static.
    for (auto& e : colliders_)
        if (e->owner == b) {
            unplace(*e);
            e->owner = nullptr;
        }
    auto it = std::find_if(bodies_.begin(), bodies_.end(),
                           [b](const std::unique_ptr<BodyEntry>& p) { return p.get() == b; });
    if (it != bodies_.end()) {
        (*it)->rb.reset();
        (*it)->compound.reset();
        (*it)->body = nullptr;
        spareBodies_.push_back(std::move(*it));
        bodies_.erase(it);
    }
    structureDirty_ = true;  // its colliders, unplaced above, find their owner again; no other had it
}

// ---- colliders ----

BodyEntry* BulletWorld::findOwner(const Collider& c) const {
    for (const SceneObject* o = &c.object(); o; o = o->parent())
        if (auto* body = o->get<RigidBody>(); body && body->entry_ && body->bullet_ == this) return body->entry_;
    return nullptr;
}

bool BulletWorld::sameChain(const ColliderEntry& e) const {
    std::size_t i = 0;
    for (const SceneObject* o = e.collider->object().parent(); o; o = o->parent(), ++i)
        if (i >= e.chain.size() || e.chain[i] != o) return false;
    return i == e.chain.size();
}

void BulletWorld::buildShape(ColliderEntry& e, const ColliderShape& shape, glm::vec3 scale) {
    e.shape = makeBulletShape(shape, scale);
    e.builtShape = shape;
    e.builtScale = scale;
}

void BulletWorld::place(ColliderEntry& e, BodyEntry* owner) {
    Collider& c = *e.collider;
    e.owner = owner;
    e.chain.clear();
    for (const SceneObject* o = c.object().parent(); o; o = o->parent()) e.chain.push_back(o);
    e.builtTrigger = c.isTrigger;
    e.builtLayer = c.object().layer;
    if (!e.shape) buildShape(e, c.shape(), c.transform().lossyScale());
    e.stampValid = false;
    e.placed = true;
    if (e.isPart()) {
        breakCompound(*owner);
        owner->parts.push_back(&e);
    } else {
        addObject(e);
    }
}

void BulletWorld::unplace(ColliderEntry& e) {
    if (!e.placed) return;
    if (e.isPart()) {
        breakCompound(*e.owner);
        std::erase(e.owner->parts, &e);
    } else {
        removeObject(e);
    }
    e.placed = false;
}

void BulletWorld::addObject(ColliderEntry& e) {
    if (!e.object) {
        e.object = std::make_unique<btCollisionObject>();
        e.object->setUserIndex(kColliderEntry);
        e.object->setUserPointer(&e);
    }
    int flags = e.owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (e.builtTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    e.object->setCollisionFlags(flags);
    e.object->setCollisionShape(e.shape.get());
    setObjectPose(e);
    bullet_->world.addCollisionObject(e.object.get(), kAllFilter, kAllFilter);
    e.object->forceActivationState(DISABLE_DEACTIVATION);
    e.inWorld = true;
}

void BulletWorld::removeObject(ColliderEntry& e) {
    if (!e.inWorld) return;
    bullet_->world.removeCollisionObject(e.object.get());
    e.inWorld = false;
}

glm::quat BulletWorld::setObjectPose(ColliderEntry& e) {
    const Transform& t = e.collider->transform();
    glm::vec3 origin;
    if (referenceSync_ || e.builtShape.center != glm::vec3(0.0f) || !originOf(t, origin))
        origin = t.transformPoint(e.builtShape.center);
    const glm::quat rotation = t.rotation();
    const btTransform pose = toBt(origin, rotation);
    e.object->setWorldTransform(pose);
    e.object->setInterpolationWorldTransform(pose);
    if (e.inWorld && !stepUpdatesAabbs_) bullet_->world.updateSingleAabb(e.object.get());
    return rotation;
}

void BulletWorld::syncColliders() {
    // Owners change only when a body comes or goes, chains only when some object gets another parent.
    const std::uint64_t hierarchy = Transform::hierarchyStamp();
    const bool rehomeAll = referenceSync_ || rehomeAll_;
    const bool reparented = referenceSync_ || hierarchy != hierarchySeen_;
    auto underJoinedBody = [this](const Collider& c) {
        for (const SceneObject* o = &c.object(); o; o = o->parent())
            if (std::find(joinedBodies_.begin(), joinedBodies_.end(), o) != joinedBodies_.end()) return true;
        return false;
    };
    for (auto& up : colliders_) {
        ColliderEntry& e = *up;
        Collider& c = *e.collider;
        const bool rehome = rehomeAll || (!joinedBodies_.empty() && underJoinedBody(c));
        if (rehome || !e.placed || (reparented && !sameChain(e))) {
            BodyEntry* owner = findOwner(c);
            if (!e.placed || owner != e.owner || !sameChain(e)) {
                unplace(e);
                place(e, owner);
            }
        }
        if (c.isTrigger != e.builtTrigger || c.object().layer != e.builtLayer) {
            unplace(e);
            place(e, e.owner);
        }
        const Transform& t = c.transform();
        const std::uint64_t stamp = t.changeStamp();
        const bool moved = !e.stampValid || stamp != e.stamp;
        const glm::vec3 scale = moved ? t.lossyScale() : e.builtScale;
        const ColliderShape shape = c.shape();
        if (shape != e.builtShape || scale != e.builtScale) {
            if (e.isPart()) {
                breakCompound(*e.owner);
                buildShape(e, shape, scale);
            } else {
                removeObject(e);
                buildShape(e, shape, scale);
                addObject(e);
            }
        } else if (!e.isPart() && !e.inWorld) {
            addObject(e);
        } else if (!e.isPart() && moved) {
            const glm::quat rotation = setObjectPose(e);
            // A trigger on its body's own object (every thrown piece): the body's sync after this
            // one needs the same rotation and scale of the same transform.
            if (e.owner && &e.owner->body->transform() == &t && !referenceSync_)
                e.owner->seen = BodyEntry::Seen{syncSerial_, stamp, rotation, scale};
        } else if (e.isPart() && moved && stamp - e.owner->body->transform().changeStamp() != e.relativeStamp) {
            breakCompound(*e.owner);  // moved relative to its body
        }
        e.stamp = stamp;
        e.stampValid = true;
    }
    structureDirty_ = false;
    rehomeAll_ = false;
    joinedBodies_.clear();
    hierarchySeen_ = hierarchy;
}

// ---- bodies ----

void BulletWorld::takeOut(BodyEntry& b) {
    if (!b.inWorld) return;
    bullet_->world.removeRigidBody(b.rb.get());
    b.inWorld = false;
}

void BulletWorld::breakCompound(BodyEntry& b) {
    takeOut(b);
    b.rb->setCollisionShape(placeholder_.get());
    b.compound.reset();
    b.dirty = true;
}

void BulletWorld::applyFactorsAndGravity(BodyEntry& b) {
    const RigidBody& body = *b.body;
    if (body.constraints != b.constraints) {
        b.constraints = body.constraints;
        b.rb->setLinearFactor(linearFactor(b.constraints));
        b.rb->setAngularFactor(angularFactor(b.constraints));
    }
    if (body.useGravity != b.gravity) {
        b.gravity = body.useGravity;
        int flags = b.rb->getFlags();
        flags = b.gravity ? (flags & ~BT_DISABLE_WORLD_GRAVITY) : (flags | BT_DISABLE_WORLD_GRAVITY);
        b.rb->setFlags(flags);
        b.rb->setGravity(b.gravity ? toBt(gravity_) : btVector3(0, 0, 0));
    }
}

void BulletWorld::rebuildBody(BodyEntry& b) {
    takeOut(b);
    RigidBody& body = *b.body;
    const Transform& t = body.transform();
    const glm::vec3 position = t.position();
    const glm::quat rotation = t.rotation();
    const glm::quat toBody = glm::inverse(rotation);
    b.builtScale = t.lossyScale();
    b.layerBits = 0;
    b.compound.reset();
    btCollisionShape* shape = placeholder_.get();
    for (ColliderEntry* e : b.parts) {
        const Transform& ct = e->collider->transform();
        const bool own = &ct == &t;
        e->relativeStamp = ct.changeStamp() - t.changeStamp();
        b.layerBits |= layerBit(e->builtLayer);
        // The usual fruit: one collider centred on the body needs no compound around it.
        if (b.parts.size() == 1 && own && e->builtShape.center == glm::vec3(0.0f)) {
            shape = e->shape.get();
            break;
        }
        if (!b.compound) b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts.size()));
        const glm::vec3 offset = own ? e->builtShape.center * b.builtScale
                                     : toBody * (ct.transformPoint(e->builtShape.center) - position);
        const glm::quat turn = own ? glm::quat(1, 0, 0, 0) : toBody * ct.rotation();
        b.compound->addChildShape(toBt(offset, turn), e->shape.get());
        shape = b.compound.get();
    }
    b.rb->setCollisionShape(shape);

    b.kinematic = body.isKinematic;
    b.mass = body.mass;
    int flags = b.rb->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.kinematic) {
        b.rb->setMassProps(0.0f, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        const float mass = std::max(body.mass, 1e-6f);
        btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a ball of radius 0.5 without parts
        if (!b.parts.empty()) shape->calculateLocalInertia(mass, inertia);
        b.rb->setMassProps(mass, inertia);
    }
    b.rb->setCollisionFlags(flags);
    const btTransform pose = toBt(position, rotation);
    b.rb->setWorldTransform(pose);
    b.rb->setInterpolationWorldTransform(pose);
    b.rb->updateInertiaTensor();
    b.constraints = ~body.constraints;  // force both to be applied
    b.gravity = !body.useGravity;
    applyFactorsAndGravity(b);

    bullet_->world.addRigidBody(b.rb.get(), kAllFilter, kAllFilter);
    b.rb->forceActivationState(DISABLE_DEACTIVATION);
    if (b.gravity) b.rb->setGravity(toBt(gravity_));
    b.inWorld = true;
    b.dirty = false;
    b.stamp = t.changeStamp();
}

void BulletWorld::syncBodies() {
    for (auto& up : bodies_) syncBody(*up);
}

void BulletWorld::syncBody(BodyEntry& b) {
    RigidBody& body = *b.body;
    if (body.isKinematic != b.kinematic || body.mass != b.mass) b.dirty = true;
    const Transform& t = body.transform();
    const std::uint64_t stamp = t.changeStamp();
    const bool seen = b.seen.sync == syncSerial_ && b.seen.stamp == stamp;
    if (!b.dirty && stamp != b.stamp && (seen ? b.seen.scale : t.lossyScale()) != b.builtScale) breakCompound(b);
    if (b.dirty) {
        rebuildBody(b);
        return;
    }
    applyFactorsAndGravity(b);
    if (stamp == b.stamp) return;
    // Moved by hand. A kinematic body keeps its last step's pose as the start of this move,
    // so the step turns the move into its velocity; a dynamic body is teleported.
    const btTransform pose = toBt(t.position(), seen ? b.seen.rotation : t.rotation());
    b.rb->setWorldTransform(pose);
    if (b.dynamic()) {
        b.rb->setInterpolationWorldTransform(pose);
        b.rb->updateInertiaTensor();
    }
    if (!stepUpdatesAabbs_ && (referenceSync_ || !boxUnread(b.rb.get()))) bullet_->world.updateSingleAabb(b.rb.get());
    b.stamp = stamp;
}

void BulletWorld::sync() {
    ++syncSerial_;
    syncColliders();
    syncBodies();
}

void BulletWorld::syncFor(BodyEntry& b) {
    // A body's mass and inertia hang on the rest of the world only through its compound (its solid
    // colliders, and any trigger of it turned solid), registrations and parents; when none of
    // these changed, what else moved can wait for the step or the next query.
    bool whole = referenceSync_ || structureDirty_ || !b.parts.empty() || Transform::hierarchyStamp() != hierarchySeen_;
    for (std::size_t i = 0; !whole && i < colliders_.size(); ++i) {
        const ColliderEntry& e = *colliders_[i];
        whole = e.owner == &b && e.collider->isTrigger != e.builtTrigger;
    }
    if (whole) {
        sync();
    } else {
        ++syncSerial_;
        syncBody(b);
    }
}

// ---- the step ----

void BulletWorld::step(float seconds) {
    for (auto& b : bodies_) {
        RigidBody& body = *b->body;
        if (body.pendingPosition_) body.transform().setPosition(*body.pendingPosition_);
        if (body.pendingRotation_) body.transform().setRotation(*body.pendingRotation_);
        body.pendingPosition_.reset();
        body.pendingRotation_.reset();
    }
    // Bullet's step brings every object's box up to date before it looks for contacts (it updates
    // all of them), so the sync right before it need not do that a first time.
    stepUpdatesAabbs_ = true;
    sync();
    stepUpdatesAabbs_ = false;
    for (auto& b : bodies_) {
        RigidBody& body = *b->body;
        if (!b->kinematic)
            for (const RigidBody::PendingForce& f : body.pendingForces_) {
                if (f.torque)
                    b->rb->applyTorque(toBt(f.value));
                else
                    b->rb->applyCentralForce(toBt(f.value));
            }
        body.pendingForces_.clear();
    }
    for (auto& b : bodies_) {
        if (!b->inWorld || b->kinematic) continue;
        const RigidBody& body = *b->body;
        btRigidBody& rb = *b->rb;
        if (body.drag > 0.0f) rb.setLinearVelocity(rb.getLinearVelocity() * (1.0f / (1.0f + body.drag * seconds)));
        btVector3 w = rb.getAngularVelocity();
        if (body.angularDrag > 0.0f) w *= 1.0f / (1.0f + body.angularDrag * seconds);
        const float limit = std::max(body.maxAngularVelocity, 0.0f);
        if (w.length2() > limit * limit) w *= limit / w.length();
        rb.setAngularVelocity(w);
    }
    bullet_->world.everyBox = referenceSync_;
    bullet_->world.fullStep = referenceSync_ || plainStep_;
    bullet_->world.stepSimulation(seconds, 0, seconds);
    for (auto& b : bodies_) {
        if (!b->inWorld || b->kinematic) continue;
        const btTransform& pose = b->rb->getWorldTransform();
        Transform& t = b->body->transform();
        writePose(*b, t, toGlm(pose.getOrigin()), toGlm(pose.getRotation()));
        b->stamp = t.changeStamp();
    }
}

void BulletWorld::writePose(BodyEntry& b, Transform& t, glm::vec3 position, glm::quat rotation) {
    const Transform* parent = t.parent();
    if (!parent || referenceSync_) {
        t.setPositionAndRotation(position, rotation);
        return;
    }
    // As Transform::setPosition makes the local position, with the parent's inverse kept while
    // the parent and its chain stay as they were.
    const std::uint64_t stamp = parent->changeStamp();
    const std::uint64_t hierarchy = Transform::hierarchyStamp();
    if (b.inverseOf != parent || b.inverseStamp != stamp || b.inverseHierarchy != hierarchy) {
        b.inverse = glm::inverse(parent->worldMatrix());
        b.inverseOf = parent;
        b.inverseStamp = stamp;
        b.inverseHierarchy = hierarchy;
    }
    t.setLocalPosition(glm::vec3(b.inverse * glm::vec4(position, 1.0f)));
    t.setRotation(rotation);
}

const std::vector<TriggerContact>& BulletWorld::takeTriggerEnters() {
    std::vector<Found>& found = found_;
    found.clear();
    btDispatcher& dispatcher = bullet_->dispatcher;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const EntrySide s0 = sideOf(m->getBody0());
        const EntrySide s1 = sideOf(m->getBody1());
        if (!s0.trigger && !s1.trigger) continue;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            if (pt.getDistance() > 0.0f) continue;  // near, but not touching
            ColliderEntry* a = colliderAt(m->getBody0(), pt.m_index0);
            ColliderEntry* b = colliderAt(m->getBody1(), pt.m_index1);
            if (!a || !b || a == b) continue;
            if (!a->builtTrigger && !b->builtTrigger) continue;
            if (!a->owner && !b->owner) continue;
            if (a->owner && a->owner == b->owner) continue;
            if (!layersCollide(a->builtLayer, b->builtLayer)) continue;
            if (a->serial > b->serial) std::swap(a, b);
            found.push_back(Found{a->serial, b->serial, a, b});
            break;
        }
    }
    auto key = [](const Found& f) { return std::make_pair(f.lo, f.hi); };
    std::sort(found.begin(), found.end(), [&](const Found& x, const Found& y) { return key(x) < key(y); });
    found.erase(std::unique(found.begin(), found.end(), [&](const Found& x, const Found& y) { return key(x) == key(y); }),
                found.end());

    std::vector<TriggerContact>& entered = entered_;
    entered.clear();
    std::vector<std::pair<std::uint64_t, std::uint64_t>>& now = touchingNow_;
    now.clear();
    for (const Found& f : found) {
        now.push_back(key(f));
        if (std::binary_search(touching_.begin(), touching_.end(), key(f))) continue;
        entered.push_back(TriggerContact{Ref<Collider>(f.a->collider), Ref<Collider>(f.b->collider),
                                         f.a->owner ? Ref<SceneObject>(f.a->owner->body->object()) : Ref<SceneObject>(),
                                         f.b->owner ? Ref<SceneObject>(f.b->owner->body->object()) : Ref<SceneObject>()});
    }
    touching_.swap(now);
    return entered;
}

// ---- settings ----

void BulletWorld::setGravity(glm::vec3 g) {
    gravity_ = g;
    bullet_->world.setGravity(toBt(g));
}

void BulletWorld::setLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    if (layersCollide(a, b) == collide) return;
    const auto ia = static_cast<std::size_t>(a), ib = static_cast<std::size_t>(b);
    if (collide) {
        layerMasks_[ia] |= layerBit(b);
        layerMasks_[ib] |= layerBit(a);
    } else {
        layerMasks_[ia] &= ~layerBit(b);
        layerMasks_[ib] &= ~layerBit(a);
    }
    requeueAll();  // pairs Bullet already holds were let through by the old rule
}

bool BulletWorld::layersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (layerMasks_[static_cast<std::size_t>(a)] & layerBit(b)) != 0;
}

bool BulletWorld::layerSetsMeet(std::uint32_t a, std::uint32_t b) const {
    for (int la = 0; la < 32; ++la)
        if ((a & layerBit(la)) && (layerMasks_[static_cast<std::size_t>(la)] & b)) return true;
    return false;
}

// ---- queries ----

std::optional<RaycastHit> BulletWorld::raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                               bool hitTriggers) {
    const float length = glm::length(ray.direction);
    if (!(maxDistance > 0.0f) || !(length > 0.0f) || !std::isfinite(maxDistance)) return std::nullopt;
    sync();
    return castRay(bullet_->world, Ray{ray.origin, ray.direction / length}, maxDistance, layerMask, hitTriggers);
}

std::vector<Collider*> BulletWorld::overlapSphere(glm::vec3 center, float radius, std::uint32_t layerMask,
                                                  bool hitTriggers) {
    if (!(radius > 0.0f)) return {};
    sync();
    return touchSphere(bullet_->world, center, radius, layerMask, hitTriggers);
}

void BulletWorld::sweepCapsuleZ(glm::vec3 from, glm::vec3 to, float radius, float halfDepth, std::uint32_t layerMask,
                                bool hitTriggers, std::vector<SweepHit>& out) {
    out.clear();
    const bool finite = std::isfinite(from.x) && std::isfinite(from.y) && std::isfinite(from.z) && std::isfinite(to.x) &&
                        std::isfinite(to.y) && std::isfinite(to.z) && std::isfinite(radius) && std::isfinite(halfDepth);
    if (!finite || !(radius > 0.0f)) return;
    sync();
    eng::sweepCapsuleZ(bullet_->world, from, to, radius, std::max(halfDepth, radius), layerMask, hitTriggers, out);
}

int BulletWorld::collisionObjectCount() const { return bullet_->world.getNumCollisionObjects(); }

std::uint64_t BulletWorld::poseDigest() const {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const btVector3& v) {
        for (int i = 0; i < 3; ++i) {
            std::uint32_t bits = 0;
            const float f = v[i];
            std::memcpy(&bits, &f, sizeof bits);
            h = (h ^ bits) * 1099511628211ull;
        }
    };
    auto object = [&](const btCollisionObject& o) {
        h = (h ^ static_cast<std::uint32_t>(o.getCollisionFlags())) * 1099511628211ull;
        const btTransform& t = o.getWorldTransform();
        for (int r = 0; r < 3; ++r) mix(t.getBasis()[r]);
        mix(t.getOrigin());
        if (o.getBroadphaseHandle() && !boxUnread(&o)) {
            mix(o.getBroadphaseHandle()->m_aabbMin);
            mix(o.getBroadphaseHandle()->m_aabbMax);
        }
    };
    for (const auto& e : colliders_)
        if (e->inWorld) object(*e->object);
    for (const auto& b : bodies_)
        if (b->inWorld) object(*b->rb);
    return h;
}

}  // namespace eng
