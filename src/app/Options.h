#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace app {

/// The command line, validated. Seconds are real seconds (simulated ones in headless runs).
struct Options {
    bool headless = false;
    int scene = 0;
    std::uint64_t seed = 1;
    double frameDt = 1.0 / 60.0;  ///< fixed frame step; 0 = measured (window runs)
    bool frameDtGiven = false;
    std::string dataDir;            ///< empty: the XDG data directory
    std::optional<float> autoplay;  ///< skill in [0, 1]
    std::string inputFile;
    std::optional<double> quitAfter;
    bool quitAtGameOver = false;  ///< quit at the end of the frame in which a round ends
    std::string reportFile;
    std::string recordFile;  ///< where the run's last round is saved as a replay
    std::string replayFile;  ///< a replay whose round is re-simulated (headless for now)
    std::string verifyFile;  ///< a replay whose claimed score is checked by re-simulating it
    std::string screenshotFile;
    double screenshotAt = 0.0;
    std::string logFile;
    bool verbose = false;  ///< info and debug lines on stderr too, not only warnings and errors
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool noSpots = false;  ///< rewarded house spots never load
    int frameCapHz = 0;    ///< no option: the window's frame cap (negative never waits, for benchmarks)
};

/// What parsing decided: run with these options, or exit now with a status after printing text
/// (to stdout for --help and --version, stderr for errors).
struct ParseOutcome {
    std::optional<Options> options;
    int exitStatus = 0;
    std::string text;
    bool toStderr = false;
};

ParseOutcome parseOptions(int argc, const char* const* argv);

}  // namespace app
