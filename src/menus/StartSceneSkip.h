#pragma once
#include "engine/core/Component.h"

namespace game {

/// In the start scene: a click, a tap or a key cuts the title's wait short (the scene
/// transition's skipStartWait); with nobody pressing, the start scene runs its usual schedule.
class StartSceneSkip : public eng::Component {
protected:
    void onUpdate() override;

private:
    bool skipped_ = false;
};

}  // namespace game
