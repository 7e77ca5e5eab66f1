#pragma once
#include "engine/core/Component.h"

namespace eng {
class AudioSource;
}

namespace game {

class ThemesManager;

/// The forward and back buttons either side of the theme row: they step through the unlocked
/// themes, choosing each as the shop's own buttons do.
class UIDojoSelector : public eng::Component {
public:
    eng::AudioSource* aSource = nullptr;
    ThemesManager* themes = nullptr;  ///< the theme row they step through

    void RunChangeNext();
    void RunChangePrevious();

protected:
    void onCreate() override;

private:
    void step(bool forward);
};

}  // namespace game
