#pragma once
#include <functional>
#include <optional>
#include <string>

namespace game {

/// Leaderboards and achievements, by name. The session owns the one in use (`session(engine)
/// .gameServices()`): the app installs the real one; until then one that does nothing.
class GameServices {
public:
    using ScoreCallback = std::function<void(const std::string& leaderboard, std::optional<long long> score)>;

    virtual ~GameServices() = default;
    virtual void initialise() = 0;
    virtual bool isInitialised() const = 0;
    /// Reports a score to the leaderboard of this name, without waiting for an answer.
    virtual void reportScore(const std::string& leaderboard, long long score) = 0;
    /// Unlocks the achievement of this name, without waiting for an answer.
    virtual void unlockAchievement(const std::string& achievement) = 0;
    virtual void showLeaderboards() = 0;
    virtual void showAchievements() = 0;
    /// Calls back once with the player's entry on that leaderboard, or with none.
    virtual void loadPlayerScore(const std::string& leaderboard, ScoreCallback callback) = 0;

    /// Where the user-signed-in event goes (the session's listeners).
    void onSignedIn(std::function<void()> raise) { signedIn_ = std::move(raise); }

protected:
    /// A service raises this after a successful sign-in.
    void raiseSignedIn() const {
        if (signedIn_) signedIn_();
    }

private:
    std::function<void()> signedIn_;
};

/// Services that do nothing: every call is dropped and nobody ever signs in.
class NoGameServices final : public GameServices {
public:
    void initialise() override {}
    bool isInitialised() const override { return false; }
    void reportScore(const std::string&, long long) override {}
    void unlockAchievement(const std::string&) override {}
    void showLeaderboards() override {}
    void showAchievements() override {}
    void loadPlayerScore(const std::string&, ScoreCallback) override {}
};

}  // namespace game
