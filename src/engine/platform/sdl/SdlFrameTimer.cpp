#include "engine/platform/sdl/SdlFrameTimer.h"

#include <SDL.h>

#include <algorithm>

namespace eng::sdl {

SdlFrameTimer::SdlFrameTimer()
    : clock_(SDL_GetPerformanceFrequency()),
      startCounter_(SDL_GetPerformanceCounter()),
      lastCounter_(startCounter_),
      startTicks_(SDL_GetTicks()) {}

double SdlFrameTimer::tick() {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const double measured = clock_.tick(now);
    spanStart_ = clock_.between(startCounter_, lastCounter_);
    spanEnd_ = clock_.between(startCounter_, now);
    lastCounter_ = now;
    return measured;
}

double SdlFrameTimer::eventTime(std::uint32_t timestamp, double engineStart, double dt) const {
    // Signed, so a stamp from just before the start counts as early rather than 49 days late.
    const double at = static_cast<double>(static_cast<Sint32>(timestamp - startTicks_)) / 1000.0;
    const double f =
        spanEnd_ > spanStart_ ? std::clamp((at - spanStart_) / (spanEnd_ - spanStart_), 0.0, 1.0) : 1.0;
    return engineStart + f * dt;
}

}  // namespace eng::sdl
