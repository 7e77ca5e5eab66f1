#include "engine/effects/Curve.h"

#include <algorithm>

namespace eng {

Curve::Curve(std::initializer_list<CurveKey> k, Mode m) : keys(k), mode(m) {
    std::stable_sort(keys.begin(), keys.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

void Curve::addKey(float time, float value) {
    auto at = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const CurveKey& k) { return t < k.time; });
    keys.insert(at, CurveKey{time, value});
}

// Slope (value per time unit) at an inner key: a weighted harmonic mean of the two neighbouring
// slopes (Fritsch–Butland). It is 0 where the curve turns, and never steep enough to overshoot,
// so a grow-then-shrink curve peaks exactly at its key. End keys are flat, so two keys ease in and out.
float Curve::tangent(std::size_t i) const {
    if (i == 0 || i + 1 >= keys.size()) return 0.0f;
    const float h0 = keys[i].time - keys[i - 1].time;
    const float h1 = keys[i + 1].time - keys[i].time;
    if (h0 <= 0.0f || h1 <= 0.0f) return 0.0f;
    const float d0 = (keys[i].value - keys[i - 1].value) / h0;
    const float d1 = (keys[i + 1].value - keys[i].value) / h1;
    if (d0 * d1 <= 0.0f) return 0.0f;
    const float w0 = 2.0f * h1 + h0;
    const float w1 = h1 + 2.0f * h0;
    return (w0 + w1) / (w0 / d0 + w1 / d1);
}

float Curve::evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // First key after t; the one before it is at or before t, so the segment has a length.
    const auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const CurveKey& k) { return x < k.time; });
    const std::size_t j = static_cast<std::size_t>(hi - keys.begin());
    const CurveKey& a = keys[j - 1];
    const CurveKey& b = keys[j];
    const float h = b.time - a.time;
    const float s = (t - a.time) / h;
    switch (mode) {
        case Mode::Step: return a.value;
        case Mode::Linear: return a.value + (b.value - a.value) * s;
        case Mode::Smooth: break;
    }
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * h * tangent(j - 1) + h01 * b.value + h11 * h * tangent(j);
}

}  // namespace eng
