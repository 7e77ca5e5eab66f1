#pragma once
#include <cstdint>

#include "engine/platform/sdl/FrameClock.h"

namespace eng::sdl {

/// A window's frames on SDL's clocks: each frame's measured length (the high-resolution counter
/// through FrameClock) and where in the frame each event happened (events carry SDL's
/// millisecond ticks).
class SdlFrameTimer {
public:
    /// Starts on SDL's clocks now.
    SdlFrameTimer();
    /// Starts from given readings (tests): the counter's ticks per second, the counter and SDL's
    /// millisecond ticks at the start.
    SdlFrameTimer(std::uint64_t frequency, std::uint64_t startCounter, std::uint32_t startTicks);

    /// Reads the counter: real seconds since the previous tick. The events queued since then are
    /// this frame's.
    double tick();
    /// The same with the counter read by the caller.
    double tick(std::uint64_t counter);
    /// Where an event stamped `timestamp` (SDL ticks) falls in engine real seconds: this frame's
    /// span of event stamps is spread over [engineStart, engineStart + dt], exact for a measured
    /// step and squeezed into a fixed one.
    double eventTime(std::uint32_t timestamp, double engineStart, double dt) const;

private:
    FrameClock clock_;
    std::uint64_t startCounter_, lastCounter_;
    std::uint32_t startTicks_;
    double spanStart_ = 0.0, spanEnd_ = 0.0;  // seconds since the start
};

}  // namespace eng::sdl
