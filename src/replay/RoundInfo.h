#pragma once
#include <cstdint>
#include <string>

namespace replay {

/// What a replay's header says about its round, besides the frames.
struct RoundInfo {
    /// Which gameplay the frames were fed to; a replay is only re-simulated by the same one.
    std::uint64_t simulationVersion = 0;
    std::uint8_t mode = 0;  ///< the game mode's number
    std::uint64_t seed = 0;
    std::string gameVersion;          ///< printable ASCII, at most 64 characters
    std::int64_t dateUtcSeconds = 0;  ///< when the round was played, seconds since 1970 (UTC)
    std::int32_t claimedScore = 0;    ///< the final score the round ended on, as the player's game saw it
    /// The clocks as the round's scene loaded: game seconds, real seconds and frames since the run
    /// began. Timed waits compare against them, so a replay starts from the same ones.
    double startGameSeconds = 0.0;
    double startRealSeconds = 0.0;
    std::uint64_t startFrame = 0;
};

}  // namespace replay
