/*
 * Forwards the static calls to the one installed service, which is owned here, and keeps the
 * sign-in listeners. The listeners are stored apart from the service, so they may be added before
 * it and outlast its replacement.
 */
#include "services/GameServices.h"

#include <vector>

namespace game {

namespace {
std::unique_ptr<GameServices> g_services;
}

// Destroys the previous service, so pointers from current() are no longer valid afterwards.
void GameServices::install(std::unique_ptr<GameServices> services) { g_services = std::move(services); }
GameServices* GameServices::current() { return g_services.get(); }

void GameServices::Initialise() {
    if (g_services) g_services->initialise();
}
bool GameServices::IsInitialised() { return g_services && g_services->isInitialised(); }
void GameServices::ReportScore(const std::string& leaderboard, long long score) {
    if (g_services) g_services->reportScore(leaderboard, score);
}
void GameServices::UnlockAchievement(const std::string& achievement) {
    if (g_services) g_services->unlockAchievement(achievement);
}
void GameServices::ShowLeaderboards() {
    if (g_services) g_services->showLeaderboards();
}
void GameServices::ShowAchievements() {
    if (g_services) g_services->showAchievements();
}
// With no service the callback is dropped without being called.
void GameServices::LoadPlayerScore(const std::string& leaderboard, ScoreCallback callback) {
    if (g_services) g_services->loadPlayerScore(leaderboard, std::move(callback));
}

std::map<const void*, std::function<void()>>& GameServices::listeners() {
    // Built on first use, so it is ready whenever the first listener arrives.
    static std::map<const void*, std::function<void()>> all;
    return all;
}
void GameServices::addSignedInListener(const void* owner, std::function<void()> listener) {
    // One listener per owner: a second one replaces the first.
    listeners()[owner] = std::move(listener);
}
void GameServices::removeSignedInListener(const void* owner) { listeners().erase(owner); }

void GameServices::raiseSignedIn() {
    std::vector<std::function<void()>> calls;  // a listener may add or remove listeners
    for (auto& [owner, fn] : listeners()) calls.push_back(fn);
    // A listener removed during this loop still runs from its copy; one added waits for the next
    // sign-in.
    for (auto& fn : calls) fn();
}

}  // namespace game
