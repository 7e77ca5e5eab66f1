#include "engine/platform/sdl/FrameClock.h"

namespace eng::sdl {

FrameClock::FrameClock(std::uint64_t frequency, double firstFrameSeconds)
    : frequency_(frequency ? frequency : 1), first_(firstFrameSeconds) {}

double FrameClock::between(std::uint64_t earlier, std::uint64_t later) const {
    if (later <= earlier) return 0.0;
    const std::uint64_t d = later - earlier;
    // Whole seconds and the remainder apart, so large tick counts keep their precision.
    return static_cast<double>(d / frequency_) + static_cast<double>(d % frequency_) / static_cast<double>(frequency_);
}

double FrameClock::tick(std::uint64_t counter) {
    double dt = first_;
    if (started_) dt = between(last_, counter);
    started_ = true;
    last_ = counter;
    elapsed_ += dt;
    return dt;
}

}  // namespace eng::sdl
