/*
 * Turns both buttons into one step that plays the click sound and passes the direction to the
 * current background, which keeps the index and wraps it.
 */
#include "customisation/UIDojoSelector.h"

#include "customisation/SelectDojoBackground.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "gameplay/GameModes.h"
#include "gameplay/GlobalValue.h"

namespace game {

void UIDojoSelector::onCreate() { aSource = object().get<eng::AudioSource>(); }

void UIDojoSelector::step(bool forward) {
    if (GlobalValue::isSound && aSource) aSource->play();
    // In the start scene a press only sounds; elsewhere nothing moves without a background
    // instance.
    if (world().currentScene() == scenes::kStart) return;
    if (SelectDojoBackground* bg = SelectDojoBackground::instance.get()) {
        if (forward)
            bg->ChangeDojoBGNext();
        else
            bg->ChangeDojoBGPrevious();
    }
}

void UIDojoSelector::RunChangeNext() { step(true); }
void UIDojoSelector::RunChangePrevious() { step(false); }

}  // namespace game
