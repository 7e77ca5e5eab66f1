#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace game {

/// Leaderboards and achievements, by name. The game calls the static operations; they do nothing
/// while no service is installed (tests, or a build without one).
class GameServices {
public:
    using ScoreCallback = std::function<void(const std::string& leaderboard, std::optional<long long> score)>;

    virtual ~GameServices() = default;
    virtual void initialise() = 0;
    virtual bool isInitialised() const = 0;
    virtual void reportScore(const std::string& leaderboard, long long score) = 0;
    virtual void unlockAchievement(const std::string& achievement) = 0;
    virtual void showLeaderboards() = 0;
    virtual void showAchievements() = 0;
    /// Calls back once with the player's entry on that leaderboard, or with none.
    virtual void loadPlayerScore(const std::string& leaderboard, ScoreCallback callback) = 0;

    static void install(std::unique_ptr<GameServices> services);
    static GameServices* current();

    static void Initialise();
    static bool IsInitialised();
    /// Reports a score to the leaderboard of this name, without waiting for an answer.
    static void ReportScore(const std::string& leaderboard, long long score);
    /// Unlocks the achievement of this name, without waiting for an answer.
    static void UnlockAchievement(const std::string& achievement);
    static void ShowLeaderboards();
    static void ShowAchievements();
    static void LoadPlayerScore(const std::string& leaderboard, ScoreCallback callback);

    /// The user-signed-in event.
    static void addSignedInListener(const void* owner, std::function<void()> listener);
    static void removeSignedInListener(const void* owner);

protected:
    /// A service raises this after a successful sign-in.
    static void raiseSignedIn();

private:
    static std::map<const void*, std::function<void()>>& listeners();
};

}  // namespace game
