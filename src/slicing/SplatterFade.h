#pragma once
#include "engine/core/Component.h"

namespace eng {
class Renderer;
}

namespace game {

/// A juice splatter: stays, fades over its last 2 seconds, and removes itself.
class SplatterFade : public eng::Component {
public:
    eng::Renderer* splatterQuadRenderer = nullptr;
    float timeBeforeFadeStarts = 3.0f;  ///< game seconds; the splatter lives this + 2 s

protected:
    void onStart() override;
    void onRecycle() override;

private:
    eng::Routine Fade(float initFadeDelay, float aValue, float aTime);
    float startAlpha_ = 1.0f;
};

}  // namespace game
