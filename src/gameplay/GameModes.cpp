#include "gameplay/GameModes.h"

namespace game {

const char* modeName(GameModes m) {
    switch (m) {
        case GameModes::Classic: return "Classic";
        case GameModes::Arcade: return "Arcade";
        case GameModes::Relax: return "Relax";
    }
    return "";
}

}  // namespace game
