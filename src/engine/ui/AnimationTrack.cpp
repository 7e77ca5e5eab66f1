/*
 * Turns a time into a value by finding the two keys around it and blending them with the earlier
 * key's ease; times outside the keys hold the nearest end value.
 */
#include "engine/ui/AnimationTrack.h"

#include <algorithm>

namespace eng {

float applyEase(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::EaseIn: return t * t;
        case Ease::EaseOut: return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::EaseInOut: return t * t * (3.0f - 2.0f * t);
        case Ease::BackOut: {
            constexpr float k = 1.70158f;  // about 10 % overshoot
            const float u = t - 1.0f;
            // With u = t - 1 the curve starts at 0 and ends at 1, passing above 1 on the way.
            return 1.0f + u * u * ((k + 1.0f) * u + k);
        }
        case Ease::Step: return t < 1.0f ? 0.0f : 1.0f;
    }
    return t;
}

glm::vec3 AnimationTrack::sample(float seconds) const {
    if (keys.empty()) return glm::vec3(0.0f);
    if (seconds <= keys.front().time) return keys.front().value;
    if (seconds >= keys.back().time) return keys.back().value;
    // The early returns guarantee a key on both sides. For keys at 1 s and 3 s, a time of 2 s
    // gives 0.5, which EaseIn turns into 0.25.
    const auto next = std::upper_bound(keys.begin(), keys.end(), seconds,
                                       [](float s, const AnimationKey& k) { return s < k.time; });
    const AnimationKey& b = *next;
    const AnimationKey& a = *(next - 1);
    const float span = b.time - a.time;
    const float t = span > 0.0f ? applyEase(a.ease, (seconds - a.time) / span) : 1.0f;
    return a.value + (b.value - a.value) * t;
}

}  // namespace eng
