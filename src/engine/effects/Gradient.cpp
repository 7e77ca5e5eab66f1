/*
 * Keeps colour keys in time order and blends linearly between the two keys around the requested
 * time.
 */
#include "engine/effects/Gradient.h"

#include <algorithm>

namespace eng {

Gradient::Gradient(std::initializer_list<GradientKey> k) : keys(k) {
    std::stable_sort(keys.begin(), keys.end(), [](const GradientKey& a, const GradientKey& b) { return a.time < b.time; });
}

void Gradient::addKey(float time, Color color) {
    auto at = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const GradientKey& key) { return t < key.time; });
    keys.insert(at, GradientKey{time, color});
}

Color Gradient::evaluate(float t) const {
    if (keys.empty()) return Color(1.0f);
    if (t <= keys.front().time) return keys.front().color;
    if (t >= keys.back().time) return keys.back().color;
    // The checks above leave t strictly inside the range, so hi has a key before it and is not the
    // end. Since a.time <= t < b.time, the division is never by zero, even with duplicate times.
    const auto hi = std::upper_bound(keys.begin(), keys.end(), t,
                                     [](float x, const GradientKey& key) { return x < key.time; });
    const GradientKey& b = *hi;
    const GradientKey& a = *(hi - 1);
    const float s = (t - a.time) / (b.time - a.time);
    return a.color + (b.color - a.color) * s;
}

}  // namespace eng
