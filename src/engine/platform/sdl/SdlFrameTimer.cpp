/*
 * Measures frames with the performance counter and places events, stamped by SDL's millisecond
 * clock, within them. Both clocks are read at construction to give them a common zero, and
 * eventTime uses the span set by the latest tick.
 */
#include "engine/platform/sdl/SdlFrameTimer.h"

#include <SDL.h>

#include <algorithm>

namespace eng::sdl {

SdlFrameTimer::SdlFrameTimer() : SdlFrameTimer(SDL_GetPerformanceFrequency(), SDL_GetPerformanceCounter(), SDL_GetTicks()) {}

SdlFrameTimer::SdlFrameTimer(std::uint64_t frequency, std::uint64_t startCounter, std::uint32_t startTicks)
    : clock_(frequency), startCounter_(startCounter), lastCounter_(startCounter), startTicks_(startTicks) {}

double SdlFrameTimer::tick() { return tick(SDL_GetPerformanceCounter()); }

double SdlFrameTimer::tick(std::uint64_t now) {
    const double measured = clock_.tick(now);
    // Needs the previous counter, so lastCounter_ is updated only afterwards.
    spanStart_ = clock_.between(startCounter_, lastCounter_);
    spanEnd_ = clock_.between(startCounter_, now);
    lastCounter_ = now;
    return measured;
}

double SdlFrameTimer::eventTime(std::uint32_t timestamp, double engineStart, double dt) const {
    // Signed, so a stamp from just before the start counts as early rather than 49 days late.
    const double at = static_cast<double>(static_cast<Sint32>(timestamp - startTicks_)) / 1000.0;
    // With a span of 1.00 to 1.02, an event at 1.005 gives f = 0.25; an empty span puts it at the
    // frame's end.
    const double f = spanEnd_ > spanStart_ ? std::clamp((at - spanStart_) / (spanEnd_ - spanStart_), 0.0, 1.0) : 1.0;
    return engineStart + f * dt;
}

}  // namespace eng::sdl
