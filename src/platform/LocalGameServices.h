#pragma once
#include "gameplay/GameServices.h"

namespace game {

/// The desktop's game services: the player is signed in as soon as the services start; each
/// leaderboard keeps the player's best reported score and each achievement its unlock, in the
/// settings store ("leaderboard_<mode>" integers, "achievement_<name>" texts with the day of the
/// unlock under "achievement_<name>_date"). The screens are
/// the main menu's own (ServicesScreen).
class LocalGameServices : public GameServices {
public:
    void initialise() override;
    bool isInitialised() const override { return signedIn_; }
    void reportScore(const std::string& leaderboard, long long score) override;
    void unlockAchievement(const std::string& achievement) override;
    void showLeaderboards() override;
    void showAchievements() override;
    void loadPlayerScore(const std::string& leaderboard, ScoreCallback callback) override;

    static std::string achievementKey(const std::string& achievement) { return "achievement_" + achievement; }
    /// The day of the unlock ("YYYY-MM-DD"), where the platform has a calendar (not headless).
    static std::string achievementDateKey(const std::string& achievement) { return "achievement_" + achievement + "_date"; }
    static constexpr const char* kUnlocked = "unlocked";

private:
    bool signedIn_ = false;
};

}  // namespace game
