/*
 * Handles what falls out of the field: a fruit is switched off, put back and reported to the round
 * as missed, while a bomb or power-up is only switched off.
 */
#include "slicing/DojoBoundaryController.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "gameplay/ModeRules.h"
#include "gameplay/Round.h"
#include "gameplay/Tags.h"

namespace game {

void DojoBoundaryController::onTriggerEnter(eng::Collider& other) {
    eng::SceneObject& o = other.object();
    if (o.tag == Tags::fruitTag) {
        Round* round = Round::in(world());
        // Misses are read before this fruit is reported, so with a limit of 3 a fruit that finds 2
        // still gets a cross, placed where the fruit is before its reset.
        if (round && round->misses() < modeRules(round->mode()).missesToLose && round->running() &&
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
        if (round) round->miss();
        engine().count("missed");
    }
    if (o.tag == kBombOrPowerUpTag) o.setActive(false);
}

}  // namespace game
