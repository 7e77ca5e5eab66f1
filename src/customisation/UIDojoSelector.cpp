/*
 * Steps through the theme row by way of the shop's own choosing and stores the resulting number as
 * the background index.
 */
#include "customisation/UIDojoSelector.h"

#include "customisation/ThemesManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/store/SettingsStore.h"
#include "gameplay/GameModes.h"
#include "gameplay/Session.h"
#include "gameplay/StoredRecords.h"

namespace game {

void UIDojoSelector::onCreate() { aSource = object().get<eng::AudioSource>(); }

void UIDojoSelector::step(bool forward) {
    // Played before the checks, so the button sounds even where no theme can change.
    if (session(engine()).sound && aSource) aSource->play();
    if (world().currentScene() == sceneIndex::kStart || !themes) return;
    const int chosen = themes->chooseNextUnlocked(forward);
    // Only a negative number means there is nothing to store; 0 is a valid index.
    if (chosen < 0) return;
    // The background index keeps naming the background shown, as it always has.
    if (eng::SettingsStore* store = engine().store()) store->setInt(keys::backgroundIndex, chosen);
}

void UIDojoSelector::RunChangeNext() { step(true); }
void UIDojoSelector::RunChangePrevious() { step(false); }

}  // namespace game
