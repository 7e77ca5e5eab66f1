#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/AnimatorController.h"

namespace eng {

/// Plays an AnimatorController on its object (and on named children through track paths).
///
/// Each frame (its every-frame hook) it first takes a transition whose trigger is set (from any
/// state first, then from the current one; the trigger is used up), otherwise advances the
/// state's time and takes an exit-time transition when the state's normalized time reaches it;
/// then it writes the state's tracks at the current time. Triggers stay set until a transition
/// uses them. Setting a controller (or null) restarts at its first state at once, clears the
/// triggers and writes the first pose in the same call, so a pop-up shown in the same frame
/// never flashes its scene pose; so does becoming enabled again.
class Animator : public Component {
public:
    enum class UpdateMode { Normal, UnscaledTime };

    UpdateMode updateMode = UpdateMode::Normal;  ///< game time, or real time (runs while paused)
    float speed = 1.0f;

    void setController(AnimatorControllerPtr controller);
    const AnimatorControllerPtr& controller() const { return controller_; }

    void setTrigger(std::string_view name) { setTrigger(stringToHash(name)); }
    void setTrigger(int id);
    void resetTrigger(std::string_view name) { resetTrigger(stringToHash(name)); }
    void resetTrigger(int id);
    bool isTriggerSet(int id) const;

    /// Jumps to a state (by name or hash) at a normalized time and writes its pose; unknown: nothing.
    void play(std::string_view stateName, float normalizedTime = 0.0f) { play(stringToHash(stateName), normalizedTime); }
    void play(int stateHash, float normalizedTime = 0.0f);

    /// stringToHash of the current state's name; 0 without a controller.
    int currentStateHash() const;
    std::string_view currentStateName() const;
    bool isInState(std::string_view stateName) const;
    /// Seconds into the current state divided by its clip's length (keeps growing past 1 unless
    /// it loops; 1 for an empty clip).
    float normalizedTime() const;

    /// Advances by seconds of the update mode's time; the every-frame hook calls it.
    void update(float seconds);

    /// The stable integer id of a state, trigger or parameter name (32-bit FNV-1a).
    static int stringToHash(std::string_view name);

protected:
    void onEnable() override;
    void onUpdate() override;

private:
    const AnimatorState* state() const;
    void enter(int index, float seconds);
    void restart();
    void apply();

    AnimatorControllerPtr controller_;
    int state_ = -1;
    float time_ = 0.0f;  ///< seconds into the state
    std::vector<int> triggers_;
};

}  // namespace eng
