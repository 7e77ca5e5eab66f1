/*
 * Emits particles, moves them and turns them into camera-facing quads. Each update passes a time
 * step to simulate(), which ages and moves the live particles first and then runs the emission
 * cycle, where bursts and the steady rate both go through emit() and its particle cap. The
 * particles, the cycle clock and the dirty flag are the shared state. Changes to the particles set
 * the flag, and drawMesh() rebuilds the quads when it next finds it set. Emission and playing are
 * separate states, so a system that has finished emitting keeps playing until its last particle
 * dies.
 */
#include "engine/effects/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/effects/ViewBasis.h"

namespace eng {

namespace {

// A uniform height z with a uniform angle covers the sphere evenly, because bands of equal height
// have equal area. The ring at z = 0.6 has radius 0.8. The max() guards the root against rounding
// below zero.
glm::vec3 randomUnit(Random& r) {
    const float z = r.range(-1.0f, 1.0f);
    const float phi = r.range(0.0f, glm::two_pi<float>());
    const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {s * std::cos(phi), s * std::sin(phi), z};
}

// A starting point and unit direction in the object's local frame.
void sampleShape(const ParticleShape& shape, Random& r, glm::vec3& pos, glm::vec3& dir) {
    switch (shape.type) {
        case EmitShape::Sphere:
        case EmitShape::Hemisphere: {
            dir = randomUnit(r);
            if (shape.type == EmitShape::Hemisphere && dir.y < 0.0f) dir.y = -dir.y;
            // cbrt spreads points evenly through the ball's volume rather than bunching at the centre.
            const float inside = std::cbrt(r.value());
            // The thickness blends from the surface to the full ball: with thickness 0.5 and
            // inside = 0.4 the point lies at 0.7 of the radius.
            pos = dir * (shape.radius * glm::mix(1.0f, inside, std::clamp(shape.radiusThickness, 0.0f, 1.0f)));
            return;
        }
        case EmitShape::Cone: {
            const float half = glm::radians(std::clamp(shape.angle, 0.0f, 90.0f));
            const float cosT = glm::mix(1.0f, std::cos(half), r.value());  // even over the cone's cap
            const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
            const float phi = r.range(0.0f, glm::two_pi<float>());
            const float rho = shape.radius * std::sqrt(r.value());  // even over the disc
            dir = {sinT * std::cos(phi), cosT, sinT * std::sin(phi)};
            // Shares phi with the direction, so particles lean away from the axis and do not cross
            // it.
            pos = {rho * std::cos(phi), 0.0f, rho * std::sin(phi)};
            return;
        }
        case EmitShape::CircleEdge: {
            const float phi = r.range(0.0f, glm::two_pi<float>());
            dir = {std::cos(phi), std::sin(phi), 0.0f};
            pos = dir * shape.radius;
            return;
        }
        case EmitShape::Box: {
            const float x = r.range(-0.5f, 0.5f);
            const float y = r.range(-0.5f, 0.5f);
            const float z = r.range(-0.5f, 0.5f);
            pos = glm::vec3(x, y, z) * shape.boxSize;
            dir = {0.0f, 1.0f, 0.0f};
            return;
        }
    }
}

}  // namespace

// Does nothing while emitting, so repeated calls do not restart the cycle. Once emission has ended
// it starts a new cycle, even if old particles are still alive.
void ParticleSystem::play() {
    if (emitting_) return;
    playing_ = emitting_ = true;
    elapsed_ = 0.0f;
    rateCarry_ = 0.0f;
    freshCycle_ = true;
}

// Without clearing, the live particles still age and fade out, since onUpdate() keeps going until
// the list is empty.
void ParticleSystem::stop(bool clearParticles) {
    emitting_ = playing_ = false;
    if (clearParticles) clear();
}

void ParticleSystem::clear() {
    particles_.clear();
    dirty_ = true;
}

// Particles over the cap are dropped, not postponed. With 990 alive and a cap of 1000, emit(30)
// adds 10.
void ParticleSystem::emit(int n) {
    const auto cap = static_cast<std::size_t>(std::max(main.maxParticles, 0));
    for (int i = 0; i < n && particles_.size() < cap; ++i) emitOne();
    dirty_ = true;
}

void ParticleSystem::emitOne() {
    Random& r = engine().looks();
    glm::vec3 pos, dir;
    sampleShape(shape, r, pos, dir);
    if (shape.randomDirection > 0.0f) {
        const glm::vec3 mixed = glm::mix(dir, randomUnit(r), std::min(shape.randomDirection, 1.0f));
        const float len = glm::length(mixed);
        // Blending two nearly opposite directions can give almost zero length; the shape's own
        // direction is then kept instead of dividing by it.
        if (len > 1e-6f) dir = mixed / len;
    }
    Particle p;
    // The floor keeps the age / lifetime division in rebuild() valid.
    p.lifetime = std::max(main.startLifetime.pick(r), 1e-4f);
    const float speed = main.startSpeed.pick(r);
    p.size = main.startSize.pick(r);
    p.rotation = main.startRotation.pick(r);
    p.rotationSpeed = rotationSpeed.pick(r);
    p.color = main.startColor.pick(r);
    if (main.simulationSpace == SimulationSpace::World) {
        // World particles take the object's pose once, at birth. The direction is only rotated, so
        // the object's scale does not alter the speed.
        p.position = transform().transformPoint(pos);
        p.velocity = transform().rotation() * dir * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    particles_.push_back(p);
}

// Emission for the stretch [from, to] of the current cycle, in seconds.
void ParticleSystem::emitCycle(float from, float to) {
    // The start of a stretch is excluded and its end included, so a burst on a frame boundary
    // fires once: at 0.1 it belongs to 0..0.1, not 0.1..0.2. The fresh flag lets a burst at time 0
    // fire.
    for (const ParticleBurst& b : emission.bursts)
        if ((b.time > from || (freshCycle_ && b.time >= from)) && b.time <= to) emit(b.count);
    freshCycle_ = false;
    if (emission.rateOverTime > 0.0f) {
        // Carries the fraction between frames. At 10 per second and 0.016 s steps, 0.16 builds up
        // per step; the seventh reaches 1.12, emits one and keeps 0.12.
        rateCarry_ += emission.rateOverTime * (to - from);
        const float whole = std::floor(rateCarry_);
        rateCarry_ -= whole;
        emit(static_cast<int>(whole));
    }
}

void ParticleSystem::simulate(float dt) {
    dt = std::max(dt, 0.0f);
    glm::vec3 g = main.gravity * main.gravityModifier;
    // Local velocities live in the object's frame, so world gravity is turned into it.
    if (main.simulationSpace == SimulationSpace::Local) g = glm::inverse(transform().rotation()) * g;
    // Exponential decay gives the same slowdown however the time is split into steps; a drag of 1
    // leaves about 37% of the speed after a second.
    const float keep = main.drag > 0.0f ? std::exp(-main.drag * dt) : 1.0f;
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // Fills the gap with the last particle, so the list order is not kept. The index stays
            // put because the moved particle still needs its step.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity = (p.velocity + g * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.rotationSpeed * dt;
        ++i;
    }

    if (emitting_) {
        // With a duration of zero a looping system would use up no time per pass and never leave
        // the loop below.
        const float duration = std::max(main.duration, 1e-3f);
        float left = dt;
        for (;;) {
            // One step may span several cycles. With duration 5, elapsed 4.5 and a step of 1, it
            // emits for 4.5..5 and then for 0..0.5 of the next cycle.
            const float remaining = duration - elapsed_;
            if (left < remaining) {
                emitCycle(elapsed_, elapsed_ + left);
                elapsed_ += left;
                break;
            }
            emitCycle(elapsed_, duration);
            left -= remaining;
            elapsed_ = duration;
            if (!main.looping) {
                emitting_ = false;
                break;
            }
            elapsed_ = 0.0f;
            freshCycle_ = true;
        }
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
    dirty_ = true;
}

void ParticleSystem::onEnable() {
    if (main.playOnEnable) play();
}

void ParticleSystem::onDisable() { stop(true); }

// Room for every particle it may have, made when it joins the scene (or is kept for another
// life): emitting in play then takes nothing from the heap.
void ParticleSystem::onCreate() { particles_.reserve(static_cast<std::size_t>(std::max(main.maxParticles, 0))); }
void ParticleSystem::onRecycle() { onCreate(); }

void ParticleSystem::onUpdate() {
    if (!playing_ && particles_.empty()) return;
    const Time& t = engine().time();
    simulate(main.unscaledTime ? t.unscaledDeltaTime() : t.deltaTime());
}

const Mesh* ParticleSystem::drawMesh() const {
    if (!isActiveAndEnabled() || particles_.empty()) return nullptr;
    // Vertices are in world space, so a moved object makes a Local mesh stale even when no
    // particle changed. World particles ignore the object's movement.
    const std::uint64_t stamp = main.simulationSpace == SimulationSpace::Local ? transform().changeStamp() : 0;
    if (dirty_ || stamp != builtStamp_) {
        rebuild();
        builtStamp_ = stamp;
        dirty_ = false;
    }
    return &mesh_;
}

void ParticleSystem::rebuild() const {
    const ViewBasis view = ViewBasis::current(camera_);
    const bool local = main.simulationSpace == SimulationSpace::Local;
    const glm::mat4 toWorld = local ? transform().worldMatrix() : glm::mat4(1.0f);
    const glm::mat3 turnToWorld(toWorld);
    const glm::vec3 normal = -view.forward;
    mesh_.vertices.clear();
    for (const Particle& p : particles_) {
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        const Color c = p.color * colorOverLifetime.evaluate(t);
        const float size = p.size * sizeOverLifetime.evaluate(t);
        const float half = 0.5f * size;
        glm::vec3 centre = local ? glm::vec3(toWorld * glm::vec4(p.position, 1.0f)) : p.position;
        // Quad axes: x across (uv.x), y along (uv.y); both in the view plane, counter-clockwise on screen.
        glm::vec3 ax, ay;
        float halfLength = half;
        const glm::vec3 vel = local ? turnToWorld * p.velocity : p.velocity;
        // Only the velocity within the view plane counts; motion straight towards the camera has
        // no on-screen direction and falls back to a plain billboard.
        const glm::vec2 onScreen(glm::dot(vel, view.right), glm::dot(vel, view.up));
        const float screenSpeed = glm::length(onScreen);
        if (render.mode == ParticleRenderMode::Stretched && screenSpeed > 1e-4f) {
            const glm::vec2 d = onScreen / screenSpeed;
            ay = d.x * view.right + d.y * view.up;
            ax = d.y * view.right - d.x * view.up;
            // With size 2, lengthScale 1, speed 20 and velocityScale 0.1 the quad is 4 long.
            // Moving the centre back by 1 leaves the front edge 1 ahead of the particle, as on an
            // unstretched quad.
            halfLength = 0.5f * (size * render.lengthScale + screenSpeed * render.velocityScale);
            centre -= ay * (halfLength - half);  // the front end sits on the particle, the rest trails
        } else {
            ax = view.right;
            ay = view.up;
            if (p.rotation != 0.0f) {
                const float a = glm::radians(p.rotation);
                const float cs = std::cos(a), sn = std::sin(a);
                ax = view.right * cs + view.up * sn;
                ay = view.up * cs - view.right * sn;
            }
        }
        const glm::vec3 x = ax * half, y = ay * halfLength;
        mesh_.vertices.push_back(Vertex{centre - x - y, normal, {0.0f, 0.0f}, c});
        mesh_.vertices.push_back(Vertex{centre + x - y, normal, {1.0f, 0.0f}, c});
        mesh_.vertices.push_back(Vertex{centre + x + y, normal, {1.0f, 1.0f}, c});
        mesh_.vertices.push_back(Vertex{centre - x + y, normal, {0.0f, 1.0f}, c});
    }
    // The index pattern is the same for every quad: only extend or shorten it.
    const std::size_t quads = particles_.size();
    // Indices already present stay valid because they depend only on the quad's number: quad 2
    // uses 8, 9, 10 and 8, 10, 11.
    if (mesh_.indices.size() < quads * 6) {
        for (auto q = static_cast<std::uint32_t>(mesh_.indices.size() / 6); q < quads; ++q) {
            const std::uint32_t v = q * 4;
            mesh_.indices.insert(mesh_.indices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
        }
    } else {
        mesh_.indices.resize(quads * 6);
    }
    mesh_.markChanged();
}

}  // namespace eng
