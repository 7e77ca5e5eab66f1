#include "services/GameServices.h"

namespace game {

namespace {
std::unique_ptr<GameServices> g_services;
}

void GameServices::install(std::unique_ptr<GameServices> services) { g_services = std::move(services); }
GameServices* GameServices::current() { return g_services.get(); }

void GameServices::ReportScore(const std::string& leaderboard, long long score) {
    if (g_services) g_services->reportScore(leaderboard, score);
}

void GameServices::UnlockAchievement(const std::string& achievement) {
    if (g_services) g_services->unlockAchievement(achievement);
}

}  // namespace game
