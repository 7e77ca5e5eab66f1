#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class RawImage;
class SceneObject;
class Engine;
}  // namespace eng

namespace game {

/// Sits on the fader overlay's image: keeps the overlay across scene loads and registers it
/// once; a second overlay removes itself.
class FaderReferenceSetup : public eng::Component {
public:
    eng::RawImage* faderRawImage = nullptr;
    eng::SceneObject* parentCanvas = nullptr;
    /// The overlay kept across scene loads, or null.
    static FaderReferenceSetup* current(eng::Engine& engine);

protected:
    void onCreate() override;
    void onDestroy() override;
};

}  // namespace game
