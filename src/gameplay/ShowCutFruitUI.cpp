/*
 * Enables each listed text at start when the world holds a round, and otherwise disables it.
 */
#include "gameplay/ShowCutFruitUI.h"

#include "engine/ui/Text.h"
#include "gameplay/Round.h"

namespace game {

void ShowCutFruitUI::onStart() {
    const bool shown = Round::in(world()) != nullptr;
    for (eng::Text* t : cutFruitTexts)
        if (t) t->setEnabled(shown);
}

}  // namespace game
