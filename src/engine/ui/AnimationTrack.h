#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

/// How a key's segment runs to the next key.
enum class Ease {
    Linear,
    EaseIn,     ///< slow start (quadratic)
    EaseOut,    ///< slow end (quadratic)
    EaseInOut,  ///< slow start and end (smoothstep)
    BackOut,    ///< overshoots a little, then settles: pop-ins
    Step,       ///< holds this key's value until the next key
};

/// What a track animates on its target object.
enum class AnimatedProperty {
    LocalScale,        ///< Transform local scale (x, y, z)
    AnchoredPosition,  ///< RectTransform anchored position (x, y); without one, the local position
    LocalPosition,     ///< Transform local position (x, y, z)
    Alpha,             ///< x: the CanvasGroup's alpha, or without one the first Graphic's colour alpha
    RotationZ,         ///< x: degrees about z, counter-clockwise
    SizeDelta,         ///< RectTransform size delta (x, y)
};

/// One key: a time in seconds into the clip, a value (unused components ignored) and the ease
/// of the segment that starts here.
struct AnimationKey {
    float time = 0.0f;
    glm::vec3 value{0.0f};
    Ease ease = Ease::Linear;
};

/// Key-framed values of one property of one object. The UI animator's own small curve type
/// (particles have their own curves elsewhere); keys must be sorted by time.
struct AnimationTrack {
    /// Child path from the animator's object, names joined by '/'; empty: the object itself.
    std::string path{};
    AnimatedProperty property = AnimatedProperty::LocalScale;
    std::vector<AnimationKey> keys{};

    /// The value at `seconds`: the first key's before it, the last key's after it.
    glm::vec3 sample(float seconds) const;
    /// Time of the last key (0 without keys).
    float duration() const { return keys.empty() ? 0.0f : keys.back().time; }
};

/// Progress 0..1 through an ease.
float applyEase(Ease ease, float t);

}  // namespace eng
