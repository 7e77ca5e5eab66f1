/*
 * Turns the moments at which frames were shown into a first-frame delay and a list of frame
 * lengths, and sums these up for the report. Each call of shown() measures from the call before
 * it, so calls must come in time order. addTo() changes nothing here and can be called at any
 * point of the run.
 */
#include "app/FrameTimes.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {
double millis(FrameTimes::Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
}  // namespace

FrameTimes::FrameTimes(Clock::time_point start) : start_(start) {
    frameMs_.reserve(60 * 60 * 10);  // ten minutes at 60 Hz before the list grows at all
}

void FrameTimes::shown(Clock::time_point now) {
    if (!firstFrameMs_) firstFrameMs_ = millis(now - start_);
    // A gap counts when its end lies past the settling time: frames shown at 0.99 s and 1.01 s
    // give one entry of 20 ms. last_ moves on for uncounted frames too, so the first entry never
    // spans the whole start-up.
    if (last_ && millis(now - start_) > kSettleSeconds * 1000.0) frameMs_.push_back(millis(now - *last_));
    last_ = now;
}

void FrameTimes::addTo(nlohmann::ordered_json& report) const {
    report["firstFrameMs"] = firstFrameMs_ ? nlohmann::ordered_json(*firstFrameMs_) : nlohmann::ordered_json(nullptr);
    if (frameMs_.empty()) {
        report["frameMs"] = nullptr;
        return;
    }
    std::vector<double> sorted = frameMs_;
    std::sort(sorted.begin(), sorted.end());
    const auto rank = [&](double p) {
        const auto n = static_cast<double>(sorted.size());
        // Ranks count from 1, indexes from 0: with 10 frames, p = 0.99 gives ceil(9.9) = 10, so
        // index 9.
        const auto i = static_cast<std::size_t>(std::max(1.0, std::ceil(p * n))) - 1;
        return sorted[std::min(i, sorted.size() - 1)];
    };
    report["frameMs"] = {{"p50", rank(0.50)}, {"p99", rank(0.99)}, {"max", sorted.back()}};
}

}  // namespace app
