/*
 * Finds a mode's name by scanning the table of mode rules.
 */
#include "gameplay/GameModes.h"

#include "gameplay/ModeRules.h"

namespace game {

const char* modeName(GameModes m) {
    for (const ModeRules& r : allModeRules())
        if (r.mode == m) return r.name;
    return "";
}

}  // namespace game
