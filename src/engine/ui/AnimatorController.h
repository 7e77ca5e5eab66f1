#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/AnimationTrack.h"

namespace eng {

/// The tracks of one animation.
struct AnimationClip {
    std::vector<AnimationTrack> tracks{};
    float length = -1.0f;  ///< seconds; negative: the last key's time
    bool loop = false;

    float duration() const;
};

/// A state of a controller: a name and the clip it plays.
struct AnimatorState {
    std::string name{};
    AnimationClip clip{};
    float speed = 1.0f;
};

/// A move between states: on a trigger (at any time), or, without a trigger, when the source
/// state's normalized time reaches exitTime. An empty `from` means from any state.
struct AnimatorTransition {
    std::string from{};
    std::string to{};
    std::string trigger{};
    float exitTime = 1.0f;            ///< normalized time of the source state
    bool canTransitionToSelf = true;  ///< any-state transitions only: may restart the current state
};

/// A named set of states (the first is where it starts) and transitions. Scenes register their
/// controllers once at start-up and objects load them by name, as they do templates.
struct AnimatorController {
    std::string name{};
    std::vector<AnimatorState> states{};
    std::vector<AnimatorTransition> transitions{};

    /// Index of a state, or -1.
    int stateIndex(std::string_view stateName) const;
    /// Index of the state whose name hashes to `hash` (Animator::stringToHash), or -1.
    int stateIndexOfHash(int hash) const;

    /// Registers (or replaces) a controller under `name` (its name field is set to it).
    static void registerController(std::string name, AnimatorController def);
    /// The registered controller, or null when there is none by that name.
    static std::shared_ptr<const AnimatorController> load(std::string_view name);
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace eng
