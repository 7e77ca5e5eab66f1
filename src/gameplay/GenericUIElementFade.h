#pragma once
#include "engine/core/Component.h"
#include "engine/data/Image.h"

namespace eng {
class UiImage;
}

namespace game {

/// The round-start images: the round's length ("60", "90") with "SECONDS", and "GO!", fading
/// out on their own; an untimed round shows only "GO!".
class GenericUIElementFade : public eng::Component {
public:
    eng::SpritePtr roundLengthImage;
    eng::UiImage* secondsTextImage = nullptr;
    eng::UiImage* amtTextImage = nullptr;
    eng::UiImage* goTextImage = nullptr;
    float fadeOutDelayTime = 1.5f;       ///< game seconds
    float fadeOutCompletedValue = 0.0f;  ///< target alpha
    float fadeOutSpeed = 0.5f;           ///< the fade's duration, game seconds
    float fadeOutDelayTimeForGoText = 3.0f;
    float fadeOutCompletedValueForGoText = 0.0f;
    float fadeOutSpeedForGoText = 0.5f;
    eng::Color zeroAlphaColor{0.0f};

    void FadeOutImages();
    void FadeOutGoImageOnly();

protected:
    void onStart() override;

private:
    eng::Routine FadeRoundStartText(eng::Ref<eng::UiImage> img, float initFadeDelay, float aValue, float aTime);
};

}  // namespace game
