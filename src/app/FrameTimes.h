#pragma once
#include <chrono>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

namespace app {

/// Wall-clock figures of a windowed run, for its report: how long the first frame took to be shown
/// and how long each later frame took, from one shown frame to the next.
class FrameTimes {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr double kSettleSeconds = 1.0;  ///< frames shown before this much wall time are not in frameMs

    /// `start`: when the run began (before the window opened).
    explicit FrameTimes(Clock::time_point start);
    /// A frame was just shown.
    void shown(Clock::time_point now);
    /// Milliseconds from the start to the first frame shown; none before it.
    std::optional<double> firstFrameMs() const { return firstFrameMs_; }
    /// Milliseconds each frame after the first second took.
    const std::vector<double>& frameMs() const { return frameMs_; }

    /// Adds `firstFrameMs` and `frameMs` ({p50, p99, max}, nearest rank; null without such frames).
    void addTo(nlohmann::ordered_json& report) const;

private:
    Clock::time_point start_;
    std::optional<Clock::time_point> last_;
    std::optional<double> firstFrameMs_;
    std::vector<double> frameMs_;
};

}  // namespace app
