/*
 * Evaluates seeded noise from two 1024-entry tables that the constructor fills from hash() and the
 * queries only read. A query floors its point to a lattice cell, chains the coordinates through
 * perm() to a random value or gradient at each corner, and blends the corners with fade() weights.
 * fbm() sums value() at changing frequencies, while cellular() searches neighbouring cells for the
 * closest jittered points.
 */
#include "assets/Noise.h"

#include <cmath>
#include <utility>

namespace assets {

namespace {

// The cast truncates toward zero, so negative fractions need one step down: -1.25 casts to -1 and
// returns -2, while -2.0 stays -2.
inline int floorInt(float v) {
    const int i = static_cast<int>(v);
    return v < static_cast<float>(i) ? i - 1 : i;
}

// Quintic fade: continuous second derivative, so lit bumps show no lattice creases.
inline float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

inline float lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

// perm_ must be fully shuffled before values_ is filled, because that last loop reads it through
// perm().
Noise::Noise(std::uint32_t seed) : seed_(seed) {
    for (int i = 0; i <= kMask; ++i) perm_[static_cast<std::size_t>(i)] = i;
    // Fisher-Yates shuffle driven by the hash, so the table depends only on the seed.
    for (int i = kMask; i > 0; --i)
        std::swap(perm_[static_cast<std::size_t>(i)], perm_[hash(i, 0, 13) % static_cast<std::uint32_t>(i + 1)]);
    // Values sit behind one more permutation step: the value at (x, y) is val(perm(x) + y).
    for (int i = 0; i <= kMask; ++i) values_[static_cast<std::size_t>(i)] = hash01(perm(i), 0, 11);
}

// Unsigned arithmetic lets negative coordinates wrap without signed overflow. The final shifts
// carry high bits into the low ones, which the constructor's % relies on.
std::uint32_t Noise::hash(int x, int y, int z) const {
    std::uint32_t h = seed_ * 0x9E3779B9u;
    h ^= static_cast<std::uint32_t>(x) * 0x8DA6B343u;
    h ^= static_cast<std::uint32_t>(y) * 0xD8163841u;
    h ^= static_cast<std::uint32_t>(z) * 0xCB1AB31Fu;
    h = (h ^ (h >> 16)) * 0x7FEB352Du;
    h = (h ^ (h >> 15)) * 0x846CA68Bu;
    return h ^ (h >> 16);
}

float Noise::value(glm::vec2 p) const {
    const int x0 = floorInt(p.x), y0 = floorInt(p.y);
    const float fx = fade(p.x - static_cast<float>(x0)), fy = fade(p.y - static_cast<float>(y0));
    // y0 is added after the permutation, so the neighbour in y is the next table entry; the index
    // mask wraps negative or large sums.
    const int px0 = perm(x0), px1 = perm(x0 + 1);
    const float a = val(px0 + y0), b = val(px1 + y0);
    const float c = val(px0 + y0 + 1), d = val(px1 + y0 + 1);
    return lerp(lerp(a, b, fx), lerp(c, d, fx), fy) * 2.0f - 1.0f;
}

float Noise::value(glm::vec3 p) const {
    const int x0 = floorInt(p.x), y0 = floorInt(p.y), z0 = floorInt(p.z);
    const float fx = fade(p.x - static_cast<float>(x0));
    const float fy = fade(p.y - static_cast<float>(y0));
    const float fz = fade(p.z - static_cast<float>(z0));
    const int px0 = perm(x0), px1 = perm(x0 + 1);
    // z is added last, so both z layers reuse these four indices.
    const int q00 = perm(px0 + y0), q10 = perm(px1 + y0), q01 = perm(px0 + y0 + 1), q11 = perm(px1 + y0 + 1);
    const float v0 = lerp(lerp(val(q00 + z0), val(q10 + z0), fx), lerp(val(q01 + z0), val(q11 + z0), fx), fy);
    const float v1 = lerp(lerp(val(q00 + z0 + 1), val(q10 + z0 + 1), fx), lerp(val(q01 + z0 + 1), val(q11 + z0 + 1), fx),
                          fy);
    return lerp(v0, v1, fz) * 2.0f - 1.0f;
}

float Noise::gradient(glm::vec2 p) const {
    const int x0 = floorInt(p.x), y0 = floorInt(p.y);
    const float rx = p.x - static_cast<float>(x0), ry = p.y - static_cast<float>(y0);
    // Eight unit-ish gradients picked by the hash.
    auto dot = [&](int ix, int iy, float dx, float dy) {
        // The eight gradients share the length sqrt(2). At a cell centre a diagonal one can give
        // 0.5 + 0.5 = 1; at a lattice point the blended result is 0.
        switch (perm(perm(ix) + iy) & 7) {
            case 0: return dx + dy;
            case 1: return dx - dy;
            case 2: return -dx + dy;
            case 3: return -dx - dy;
            case 4: return 1.41421356f * dx;
            case 5: return -1.41421356f * dx;
            case 6: return 1.41421356f * dy;
            default: return -1.41421356f * dy;
        }
    };
    const float fx = fade(rx), fy = fade(ry);
    const float a = dot(x0, y0, rx, ry), b = dot(x0 + 1, y0, rx - 1.0f, ry);
    const float c = dot(x0, y0 + 1, rx, ry - 1.0f), d = dot(x0 + 1, y0 + 1, rx - 1.0f, ry - 1.0f);
    return lerp(lerp(a, b, fx), lerp(c, d, fx), fy);
}

float Noise::fbm(glm::vec2 p, int octaves, float lacunarity, float gain) const {
    float sum = 0.0f, amp = 1.0f, norm = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        // Offset each octave so the lattice origins do not line up.
        sum += amp * value(p + glm::vec2(17.3f, 31.7f) * static_cast<float>(i));
        norm += amp;
        amp *= gain;
        p *= lacunarity;
    }
    // Dividing by the summed amplitudes restores the range of value(): three octaves at gain 0.5
    // sum to 1.75. octaves must be at least 1, or this is 0 / 0.
    return sum / norm;
}

float Noise::fbm(glm::vec3 p, int octaves, float lacunarity, float gain) const {
    float sum = 0.0f, amp = 1.0f, norm = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * value(p + glm::vec3(17.3f, 31.7f, 7.1f) * static_cast<float>(i));
        norm += amp;
        amp *= gain;
        p *= lacunarity;
    }
    return sum / norm;
}

Noise::Cell Noise::cellular(glm::vec2 p, float jitter) const {
    const int cx = floorInt(p.x), cy = floorInt(p.y);
    Cell best;
    float b1 = 1e18f, b2 = 1e18f;  // squared distances; one square root each at the end
    int bx = 0, by = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int ix = cx + dx, iy = cy + dy;
            // The jitter comes from the tables; the full hash is only taken for the winner.
            const int h = perm(perm(ix) + iy);
            // With jitter 0.9 the point stays between 0.05 and 0.95 across its cell.
            const glm::vec2 pt(static_cast<float>(ix) + 0.5f + (val(h) - 0.5f) * jitter,
                               static_cast<float>(iy) + 0.5f + (val(h + 512) - 0.5f) * jitter);
            const glm::vec2 d = p - pt;
            const float d2 = glm::dot(d, d);
            // The old nearest is demoted to second; on a tie the first cell visited stays nearest
            // and d1 equals d2.
            if (d2 < b1) {
                b2 = b1;
                b1 = d2;
                bx = ix;
                by = iy;
                best.centre = pt;
            } else if (d2 < b2) {
                b2 = d2;
            }
        }
    best.d1 = std::sqrt(b1);
    best.d2 = std::sqrt(b2);
    // Hashes the unwrapped cell, so ids do not follow the jitter's 1024-cell period.
    best.id = hash(bx, by, 7);
    return best;
}

}  // namespace assets
