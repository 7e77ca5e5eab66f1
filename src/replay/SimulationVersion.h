#pragma once
#include <cstdint>

namespace replay {

/// Which gameplay this build simulates: the digest of the golden run's report. The golden test
/// compares its run against this very constant, so a change to gameplay cannot keep the old
/// version and replays of other gameplay are refused rather than played to another score.
inline constexpr std::uint64_t kSimulationVersion = 2288609297744676576ull;

}  // namespace replay
