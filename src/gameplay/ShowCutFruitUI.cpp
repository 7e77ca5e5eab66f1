#include "gameplay/ShowCutFruitUI.h"

#include "engine/ui/Text.h"
#include "gameplay/Round.h"

namespace game {

void ShowCutFruitUI::onStart() {
    for (auto* list : {&arcadeModeCutFruitText, &classicModeCutFruitText, &relaxModeCutFruitText})
        for (eng::Text* t : *list)
            if (t) t->setEnabled(false);
    const Round* round = Round::in(world());
    if (!round) return;
    const std::vector<eng::Text*>* shown = nullptr;
    switch (round->mode()) {
        case GameModes::Arcade: shown = &arcadeModeCutFruitText; break;
        case GameModes::Classic: shown = &classicModeCutFruitText; break;
        case GameModes::Relax: shown = &relaxModeCutFruitText; break;
    }
    if (shown)
        for (eng::Text* t : *shown)
            if (t) t->setEnabled(true);
}

}  // namespace game
