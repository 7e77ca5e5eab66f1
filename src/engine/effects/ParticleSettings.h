#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/data/Image.h"

namespace eng {

class Random;

/// A value drawn uniformly from [min, max] for each particle; one number means a constant.
struct RandomRange {
    float min = 0.0f;
    float max = 0.0f;
    constexpr RandomRange() = default;
    constexpr RandomRange(float v) : min(v), max(v) {}  // implicit, so `.startSize = 2.0f` reads well
    constexpr RandomRange(float lo, float hi) : min(lo), max(hi) {}
    /// A constant takes nothing from the random source.
    float pick(Random& r) const;
};

/// A colour drawn for each particle between two colours (a random blend); one colour means a constant.
struct RandomColor {
    Color a{1.0f};
    Color b{1.0f};
    RandomColor() = default;
    RandomColor(Color c) : a(c), b(c) {}  // implicit, so `.startColor = red` reads well
    RandomColor(Color first, Color second) : a(first), b(second) {}
    /// A constant takes nothing from the random source.
    Color pick(Random& r) const;
};

enum class SimulationSpace {
    World,  ///< particles stay where they were emitted when the object moves
    Local,  ///< particles move with the object
};

/// The particle system's main settings. Times in seconds, distances in world units.
struct ParticleMain {
    float duration = 5.0f;  ///< one emission cycle
    bool looping = true;    ///< start the next cycle when one ends (false: emit once, then finish)
    RandomRange startLifetime = 5.0f;
    RandomRange startSpeed = 5.0f;     ///< world units / s along the emission direction
    RandomRange startSize = 1.0f;      ///< world units across
    RandomRange startRotation = 0.0f;  ///< degrees, in the view plane
    RandomColor startColor{};
    float gravityModifier = 0.0f;           ///< times `gravity`
    glm::vec3 gravity{0.0f, -50.0f, 0.0f};  ///< world units / s²
    float drag = 0.0f;                      ///< 1/s: the speed falls by this fraction each second (smoke, sparks)
    int maxParticles = 1000;                ///< emission stops at this many live particles
    SimulationSpace simulationSpace = SimulationSpace::World;
    bool playOnEnable = true;   ///< plays whenever the component or its object becomes active
    bool unscaledTime = false;  ///< simulate in real seconds, ignoring the time scale (pause)
};

/// count particles at once, `time` seconds into each cycle.
struct ParticleBurst {
    float time = 0.0f;
    int count = 30;
};

struct ParticleEmission {
    float rateOverTime = 10.0f;  ///< particles per second while a cycle runs
    std::vector<ParticleBurst> bursts{};
};

/// Where particles start and which way they fly. Shapes sit in the object's local frame.
enum class EmitShape {
    Sphere,      ///< inside a ball, flying outward
    Hemisphere,  ///< the upper (+y) half of the ball
    Cone,        ///< from a disc across +y, flying up within `angle` of +y
    CircleEdge,  ///< on a ring in the xy plane (facing the default camera), flying outward
    Box,         ///< anywhere inside a box, flying along +y (a negative speed flies down: snowfall)
};

struct ParticleShape {
    EmitShape type = EmitShape::Cone;
    float radius = 1.0f;           ///< world units
    float angle = 25.0f;           ///< degrees, the cone's half-angle
    float radiusThickness = 1.0f;  ///< sphere: 1 fills the ball, 0 only its surface
    float randomDirection = 0.0f;  ///< 0..1: blend of the shape's direction towards a random one
    glm::vec3 boxSize{1.0f};       ///< Box: world units along each local axis
};

enum class ParticleRenderMode {
    Billboard,  ///< square quads facing the camera
    Stretched,  ///< quads stretched along the on-screen velocity, trailing behind (droplets, sparks)
};

struct ParticleRender {
    ParticleRenderMode mode = ParticleRenderMode::Billboard;
    float lengthScale = 1.0f;    ///< Stretched: length in sizes
    float velocityScale = 0.0f;  ///< Stretched: extra length in seconds of travel (world units per unit / s)
};

}  // namespace eng
