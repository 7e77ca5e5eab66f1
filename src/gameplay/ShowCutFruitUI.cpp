#include "gameplay/ShowCutFruitUI.h"

#include "engine/ui/Text.h"
#include "gameplay/GameController.h"

namespace game {

void ShowCutFruitUI::onStart() {
    for (auto* list : {&arcadeModeCutFruitText, &classicModeCutFruitText, &relaxModeCutFruitText})
        for (eng::Text* t : *list)
            if (t) t->setEnabled(false);
    const GameController* gc = GameController::GameControllerInstance.get();
    if (!gc) return;
    const std::vector<eng::Text*>* shown = nullptr;
    switch (gc->gameModes) {
        case GameModes::Arcade: shown = &arcadeModeCutFruitText; break;
        case GameModes::Classic: shown = &classicModeCutFruitText; break;
        case GameModes::Relax: shown = &relaxModeCutFruitText; break;
    }
    if (shown)
        for (eng::Text* t : *shown)
            if (t) t->setEnabled(true);
}

}  // namespace game
