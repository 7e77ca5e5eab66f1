#pragma once
#include "engine/core/Component.h"

namespace game {

/// Placed in the start scene: makes sure the screen fader exists as the app starts.
class FaderCaller : public eng::Component {
protected:
    void onStart() override;
};

}  // namespace game
