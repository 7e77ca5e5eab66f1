#pragma once
#include <memory>
#include <string>

namespace game {

/// Leaderboards and achievements. The game reports through the static calls; they do nothing
/// while no service is installed.
class GameServices {
public:
    virtual ~GameServices() = default;
    virtual void reportScore(const std::string& leaderboard, long long score) = 0;
    virtual void unlockAchievement(const std::string& achievement) = 0;

    static void install(std::unique_ptr<GameServices> services);
    static GameServices* current();

    /// Reports a score to the leaderboard of this name, without waiting for an answer.
    static void ReportScore(const std::string& leaderboard, long long score);
    /// Unlocks the achievement of this name, without waiting for an answer.
    static void UnlockAchievement(const std::string& achievement);
};

}  // namespace game
