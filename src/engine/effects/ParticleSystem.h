#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/effects/Curve.h"
#include "engine/effects/Gradient.h"
#include "engine/effects/ParticleSettings.h"
#include "engine/render/Renderer.h"

namespace eng {

class Camera;

/// One live particle. Position and velocity are in world space, or in the object's local space
/// with SimulationSpace::Local.
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};    ///< units / s
    float age = 0.0f;            ///< seconds
    float lifetime = 1.0f;       ///< seconds
    float size = 1.0f;           ///< start size, world units
    float rotation = 0.0f;       ///< degrees
    float rotationSpeed = 0.0f;  ///< degrees / s
    Color color{1.0f};           ///< start colour
};

/// CPU particles drawn as one mesh of camera-facing quads. Emission follows `main` and `emission`,
/// starting points and directions follow `shape`. Tied to its object's active flag: it plays when
/// enabled (playOnEnable) and stops and clears when disabled, so a copied template with a particle
/// system plays its bursts as soon as it is active. Random numbers come only from the engine's
/// looks stream, and only while simulating, never while drawing.
class ParticleSystem : public Renderer {
public:
    ParticleMain main;
    ParticleEmission emission;
    ParticleShape shape;
    Gradient colorOverLifetime;        ///< times the start colour, over 0..1 of each particle's life
    Curve sizeOverLifetime;            ///< times the start size, over 0..1 of each particle's life
    RandomRange rotationSpeed = 0.0f;  ///< degrees / s, drawn per particle
    ParticleRender render;

    /// Starts a new emission cycle unless one is running; live particles carry on.
    void play();
    /// Stops emitting; with clearParticles the live ones vanish too, else they live out their lives.
    void stop(bool clearParticles = false);
    /// Removes every live particle; emission carries on.
    void clear();
    /// Emits n particles now (up to maxParticles), whether playing or not.
    void emit(int n);
    /// From play() until stop(), or until a non-looping cycle has ended and its last particle died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    /// Seconds into the current cycle.
    float cycleTime() const { return elapsed_; }

    /// Advances by dt seconds (the frame's game or real time, per main.unscaledTime); onUpdate calls it.
    void simulate(float dt);

    /// The quads in world space, or null with no particles.
    const Mesh* drawMesh() const override;
    glm::mat4 drawMatrix() const override { return glm::mat4(1.0f); }

protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onRecycle() override;
    void onUpdate() override;

private:
    void emitOne();
    void emitCycle(float from, float to);
    void rebuild() const;

    std::vector<Particle> particles_;
    float elapsed_ = 0.0f;
    float rateCarry_ = 0.0f;  // fractional particles owed by rateOverTime
    bool playing_ = false;
    bool emitting_ = false;
    bool freshCycle_ = false;  // bursts at the cycle's very start are still due

    // Built when drawn, so headless runs (which never draw) never build it.
    mutable Mesh mesh_{.vertices = {}, .indices = {}, .name = "particles"};
    mutable bool dirty_ = true;
    mutable Ref<Camera> camera_;
    mutable std::uint64_t builtStamp_ = 0;
};

}  // namespace eng
