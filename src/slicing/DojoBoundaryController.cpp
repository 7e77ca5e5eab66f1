/*
 * Takes objects that enter the zone out of play by their tag. A fruit may first place the next
 * unused cross where it fell, then is deactivated, moved away and counted as missed, while a bomb
 * or power-up is only deactivated.
 */
#include "slicing/DojoBoundaryController.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "gameplay/GameController.h"
#include "gameplay/GameVariables.h"
#include "gameplay/Tags.h"

namespace game {

void DojoBoundaryController::onTriggerEnter(eng::Collider& other) {
    eng::SceneObject& o = other.object();
    GameVariables& g = gv();
    if (o.tag == Tags::fruitTag) {
        const GameController* gc = GameController::GameControllerInstance.get();
        // FruitMissed is read before this fruit is added below, so values 0, 1 and 2 let the first
        // three misses show a cross.
        if (gc && gc->gameModes == GameModes::Classic && g.FruitMissed <= 2 && gc->gameIsRunning &&
            usedRedXs < static_cast<int>(fruitMissedX.size())) {
            if (eng::SceneObject* mark = fruitMissedX[static_cast<std::size_t>(usedRedXs)]) {
                const glm::vec3 p = o.transform().position();
                mark->transform().setPosition({p.x, redXHeight, p.z});
                mark->setActive(true);
            }
            ++usedRedXs;
        }
        o.setActive(false);
        o.transform().setPosition(resetPosition);
        o.transform().setEulerAngles(resetPosition);
        ++g.FruitMissed;
        engine().count("missed");
    }
    if (o.tag == kBombOrPowerUpTag) o.setActive(false);
}

}  // namespace game
