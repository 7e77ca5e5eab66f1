#pragma once
#include "engine/core/Component.h"

namespace eng {
class AudioSource;
}

namespace game {

/// The forward and back buttons that step through the background textures.
class UIDojoSelector : public eng::Component {
public:
    eng::AudioSource* aSource = nullptr;

    void RunChangeNext();
    void RunChangePrevious();

protected:
    void onCreate() override;

private:
    void step(bool forward);
};

}  // namespace game
