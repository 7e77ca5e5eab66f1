#pragma once
#include "engine/core/Component.h"

namespace game {

/// The bright streak left by a cut (its sprite, on this object or a child): stretches along its
/// length and fades out, then goes.
class SliceFlash : public eng::Component {
public:
    float lifetime = 0.22f;  ///< game seconds
    float stretch = 1.6f;    ///< length growth over the life

protected:
    void onStart() override;
    void onUpdate() override;
    void onRecycle() override;

private:
    float age_ = 0.0f;
    float startAlpha_ = 1.0f;
    float startLength_ = 1.0f;
};

}  // namespace game
