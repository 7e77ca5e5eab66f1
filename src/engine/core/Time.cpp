#include "engine/core/Time.h"

#include <algorithm>

namespace eng {

void Time::advance(double realSeconds) {
    if (!(realSeconds > 0.0)) realSeconds = 0.0;  // also catches NaN
    real_ += realSeconds;
    const double capped = std::min(realSeconds, kMaxDeltaTime);
    unscaledDelta_ = static_cast<float>(capped);
    delta_ = static_cast<float>(capped * scale_);
    time_ += capped * scale_;
    ++frame_;
}

int FixedStepper::advance(double gameSeconds) {
    if (gameSeconds > 0.0) acc_ += gameSeconds;
    int steps = 0;
    // A small tolerance so 0.02 + 0.02 + ... never loses a step to rounding.
    while (acc_ + 1e-9 >= step_ && steps < max_) {
        acc_ -= step_;
        ++steps;
    }
    if (steps == max_) acc_ = std::min(acc_, step_);
    if (acc_ < 0.0) acc_ = 0.0;
    return steps;
}

}  // namespace eng
