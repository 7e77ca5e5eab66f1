/*
 * Holds one process-wide table of controllers by name, and finds states within a controller by
 * name or hash. registerController stores an immutable shared definition and load hands out that
 * same pointer, so replacing a name leaves holders of the earlier definition unaffected.
 */
#include "engine/ui/AnimatorController.h"

#include <algorithm>
#include <map>

#include "engine/ui/Animator.h"

namespace eng {

namespace {
std::map<std::string, AnimatorControllerPtr, std::less<>>& registry() {
    static std::map<std::string, AnimatorControllerPtr, std::less<>> r;
    return r;
}
}  // namespace

float AnimationClip::duration() const {
    // A length of 0 counts as set; only a negative one falls back to the longest track, or 0
    // without tracks.
    if (length >= 0.0f) return length;
    float d = 0.0f;
    for (const auto& t : tracks) d = std::max(d, t.duration());
    return d;
}

int AnimatorController::stateIndex(std::string_view stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::stateIndexOfHash(int hash) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (Animator::stringToHash(states[i].name) == hash) return static_cast<int>(i);
    return -1;
}

void AnimatorController::registerController(std::string name, AnimatorController def) {
    // Copied before the next line moves the name into the key.
    def.name = name;
    registry()[std::move(name)] = std::make_shared<const AnimatorController>(std::move(def));
}

AnimatorControllerPtr AnimatorController::load(std::string_view name) {
    auto& r = registry();
    auto it = r.find(name);
    return it == r.end() ? nullptr : it->second;
}

}  // namespace eng
