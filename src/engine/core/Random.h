#pragma once
#include <cstdint>

#include <glm/glm.hpp>

namespace eng {

/// The one seeded source for all gameplay randomness (xoshiro128**, seeded by splitmix64).
class Random {
public:
    explicit Random(std::uint64_t seed = 1) { setSeed(seed); }
    void setSeed(std::uint64_t seed);
    std::uint64_t seed() const { return seed_; }

    /// Which stream a derived seed is for.
    enum Stream : std::uint64_t { kLooks = 1, kSounds = 2 };
    /// The seed of another stream of the same run: fixed by the run's seed, unlike it in every bit.
    static std::uint64_t derived(std::uint64_t seed, Stream stream);

    std::uint32_t next();
    /// Uniform in [0, 1], both ends included.
    float value();
    /// Uniform in [min, max], both ends included.
    float range(float min, float max);
    /// Uniform in [min, max), the top excluded; returns min when max <= min.
    int range(int min, int max);
    /// A point inside the unit ball (rejection sampling, three draws per try).
    glm::vec3 insideUnitSphere();

private:
    std::uint64_t seed_ = 1;
    std::uint32_t s_[4] = {};
};

}  // namespace eng
