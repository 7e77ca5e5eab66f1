#pragma once
#include <cstdint>

namespace eng::sdl {

/// Turns a high-resolution counter into frame seconds. Pure: the caller reads the counter
/// (SDL_GetPerformanceCounter) and passes it in, so tests can feed fake ticks.
class FrameClock {
public:
    /// `frequency` ticks per second; `firstFrameSeconds` is what the first frame counts.
    explicit FrameClock(std::uint64_t frequency, double firstFrameSeconds = 1.0 / 60.0);

    /// Real seconds since the previous tick. A counter that went backwards counts as 0 and
    /// becomes the new reference.
    double tick(std::uint64_t counter);
    /// Real seconds from the first tick to the latest one (never decreasing).
    double elapsed() const { return elapsed_; }
    /// Seconds between two counter readings, 0 when `later` is not after `earlier`.
    double between(std::uint64_t earlier, std::uint64_t later) const;

private:
    std::uint64_t frequency_;
    double first_;
    bool started_ = false;
    std::uint64_t last_ = 0;
    double elapsed_ = 0.0;
};

}  // namespace eng::sdl
