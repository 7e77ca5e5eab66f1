#pragma once
#include "engine/core/Component.h"

namespace game {

/// What slows play while it acts (the freeze): a pause resumes at its speed.
class SlowsPlay : public eng::Component {
public:
    /// The time scale a resumed pause comes back at: 1 unless the effect acts.
    virtual float resumeSpeed() const = 0;
};

/// What throws the round's objects: the round's controller asks for one scheduling step a frame
/// while the round runs.
class Launches : public eng::Component {
public:
    virtual void launchStep() = 0;
};

}  // namespace game
