/*
 * Decides which values the replay stream can code compactly and which it accepts at all. The tick
 * and grid searches rebuild each candidate through stepOfTicks or gridValue and take it only when
 * the bits match, so a value comes back exactly or the caller is told false. The functions keep no
 * state.
 */
#include "replay/StreamCoding.h"

#include <cmath>

#include "replay/ReplayFormat.h"

namespace replay::coding {

bool validStep(double seconds) { return std::isfinite(seconds) && seconds >= 0.0; }

// Needs a nonzero rate, which ticksOfStep checks first; 1500 ticks at 1000 a second give 1 + 0.5 =
// 1.5.
double stepOfTicks(std::uint64_t ticks, std::uint64_t rate) {
    return static_cast<double>(ticks / rate) + static_cast<double>(ticks % rate) / static_cast<double>(rate);
}

bool ticksOfStep(double seconds, std::uint64_t rate, std::uint64_t& ticks) {
    if (rate == 0 || !validStep(seconds)) return false;
    const double estimate = seconds * static_cast<double>(rate);
    if (!(estimate < static_cast<double>(format::kMaxTicks))) return false;
    const auto n = static_cast<std::uint64_t>(std::llround(estimate));
    // The rounding of the division can land a tick either side of the estimate.
    for (const std::uint64_t candidate : {n, n - 1, n + 1}) {
        // With n = 0, n - 1 wraps to 2^64 - 1 and is dropped here.
        if (candidate > format::kMaxTicks) continue;
        if (bitsOf(stepOfTicks(candidate, rate)) == bitsOf(seconds)) {
            ticks = candidate;
            return true;
        }
    }
    return false;
}

bool validCoordinate(float v) { return std::isfinite(v) && std::fabs(v) <= format::kMaxCoordinate; }

bool validGrid(float g) { return std::isfinite(g) && g >= 1.0f / 1024.0f && g <= format::kMaxGrid; }

bool onGrid(float v, float grid, std::int64_t& k) {
    if (!validCoordinate(v) || !validGrid(grid)) return false;
    // |v / grid| is at most 2^30 here, well inside what llround takes.
    const std::int64_t candidate = std::llround(static_cast<double>(v) / static_cast<double>(grid));
    // -0.0 rounds to k = 0, which gives +0.0: the bits differ, so it is refused.
    if (bitsOf(gridValue(candidate, grid)) != bitsOf(v)) return false;
    k = candidate;
    return true;
}

bool validKeyName(std::string_view name) {
    if (name.empty() || name.size() > format::kMaxKeyName) return false;
    for (const char c : name) {
        // As a signed char, UTF-8 bytes above 0x7F would be negative and fail.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) return false;
    }
    return true;
}

bool validGameVersion(std::string_view version) {
    if (version.size() > format::kMaxGameVersion) return false;
    for (const char c : version)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

}  // namespace replay::coding
