#pragma once
#include "engine/core/Component.h"

namespace eng {
class TrailRenderer;
}

namespace game {

/// Keeps a reactivated object's trail from streaking across the screen from where it was.
class TrailRendererHelper : public eng::Component {
public:
    eng::TrailRenderer* mTrail = nullptr;
    float mTime = 0.0f;  ///< the trail's configured length, game seconds

protected:
    void onCreate() override;
    void onEnable() override;

private:
    eng::Routine ResetTrails();
};

}  // namespace game
