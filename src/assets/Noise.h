#pragma once
#include <array>
#include <cstdint>

#include <glm/glm.hpp>

namespace assets {

/// Seeded lattice noise for the generators: value and gradient noise in 2D and 3D, fractal sums
/// and a cellular (Worley) pattern. Pure functions of the seed and the point, so textures come
/// out the same byte for byte on every run and from any thread.
class Noise {
public:
    explicit Noise(std::uint32_t seed);

    /// Value noise in -1..1, one lattice cell per unit.
    float value(glm::vec2 p) const;
    float value(glm::vec3 p) const;
    /// Gradient (Perlin) noise, roughly -1..1.
    float gradient(glm::vec2 p) const;
    /// Sum of octaves of value noise, each `lacunarity` times finer and `gain` times weaker;
    /// normalised to about -1..1.
    float fbm(glm::vec2 p, int octaves, float lacunarity = 2.0f, float gain = 0.5f) const;
    float fbm(glm::vec3 p, int octaves, float lacunarity = 2.0f, float gain = 0.5f) const;

    struct Cell {
        float d1 = 0.0f;         ///< distance to the nearest feature point (lattice units)
        float d2 = 0.0f;         ///< distance to the second nearest
        std::uint32_t id = 0;    ///< hash of the nearest point's cell
        glm::vec2 centre{0.0f};  ///< the nearest feature point
    };
    /// Worley pattern with one jittered point per unit cell; `jitter` 0..1.
    Cell cellular(glm::vec2 p, float jitter = 0.9f) const;

    /// Hash of a lattice point mixed with the seed.
    std::uint32_t hash(int x, int y, int z = 0) const;
    /// The hash as a float in 0..1.
    float hash01(int x, int y, int z = 0) const { return static_cast<float>(hash(x, y, z) >> 8) * (1.0f / 16777216.0f); }

private:
    // Lattice values come from shuffled tables (period 1024 cells on each axis): a few loads per
    // corner instead of a full hash, which keeps whole-screen textures cheap.
    static constexpr int kMask = 1023;
    int perm(int i) const { return perm_[static_cast<std::size_t>(i & kMask)]; }
    /// The lattice value reached through the permutation: the value at (x, y) is val(perm(x) + y).
    float val(int i) const { return values_[static_cast<std::size_t>(i & kMask)]; }

    std::uint32_t seed_;
    std::array<int, kMask + 1> perm_{};
    std::array<float, kMask + 1> values_{};  ///< random values, already indexed through perm_
};

}  // namespace assets
