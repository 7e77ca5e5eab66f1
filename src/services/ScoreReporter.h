#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "gameplay/ModeRules.h"

namespace game {

/// After each sign-in, copies a better leaderboard score back into the stored best of its mode.
/// One per process; a copy that a reloaded scene brings removes itself.
class ScoreReporter : public eng::Component {
public:
    bool disable = false;
    std::string leaderboardName1 = modeRules(GameModes::Classic).leaderboard;
    std::string leaderboardName2 = modeRules(GameModes::Arcade).leaderboard;
    std::string leaderboardName3 = modeRules(GameModes::Relax).leaderboard;

    void OnUserAuthenticated();

protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
};

}  // namespace game
