/*
 * Keeps scores and achievements as entries in the engine's settings store, which is looked up
 * afresh on each call. Scores enter through reportScore, which only raises the stored value, and
 * come back through loadPlayerScore, which runs its callback before it returns. Without an engine
 * or a store nothing is saved, and a score query answers with no value. The two show methods
 * forward to the ServicesScreen in the current world and do nothing if there is none.
 */
#include "platform/LocalGameServices.h"

#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "gameplay/ModeRules.h"
#include "platform/Desktop.h"
#include "platform/ServicesScreen.h"

namespace game {

namespace {
eng::SettingsStore* store() {
    eng::Engine* e = eng::Engine::currentOrNull();
    return e ? e->store() : nullptr;
}
bool knownBoard(const std::string& b) {
    for (const ModeRules& r : allModeRules())
        if (b == r.leaderboard) return true;
    return false;
}
}  // namespace

void LocalGameServices::initialise() {
    const bool first = !signedIn_;
    // Set before the event is raised, so a handler that asks isInitialised() gets true. A second
    // call raises nothing.
    signedIn_ = true;
    if (first) raiseSignedIn();
}

void LocalGameServices::reportScore(const std::string& leaderboard, long long score) {
    eng::SettingsStore* s = store();
    if (!s) return;
    if (!knownBoard(leaderboard)) {
        eng::log("game services: no leaderboard named " + leaderboard);
        return;
    }
    // The store holds 32-bit integers, so a score of 3,000,000,000 is kept as 2,147,483,647
    // instead of wrapping in the cast. With no entry yet, a score of zero or less does not beat
    // the default 0 and is not written.
    const long long clamped = std::min<long long>(score, std::numeric_limits<std::int32_t>::max());
    if (s->getInt(leaderboard, 0) < clamped) s->setInt(leaderboard, static_cast<std::int32_t>(clamped));
}

void LocalGameServices::unlockAchievement(const std::string& achievement) {
    eng::SettingsStore* s = store();
    if (!s || s->getString(achievementKey(achievement)) == kUnlocked) return;  // unlocking again is harmless
    s->setString(achievementKey(achievement), kUnlocked);
    // Without a calendar no date is written, and the achievements screen then shows a plain
    // "earned".
    if (const std::string day = desktop::today(); !day.empty()) s->setString(achievementDateKey(achievement), day);
    if (eng::Engine* e = eng::Engine::currentOrNull()) e->count("achievements");
}

void LocalGameServices::showLeaderboards() {
    if (eng::Engine* e = eng::Engine::currentOrNull())
        if (auto* screen = e->world().findObjectOfType<ServicesScreen>(true)) screen->showLeaderboards();
}

void LocalGameServices::showAchievements() {
    if (eng::Engine* e = eng::Engine::currentOrNull())
        if (auto* screen = e->world().findObjectOfType<ServicesScreen>(true)) screen->showAchievements();
}

void LocalGameServices::loadPlayerScore(const std::string& leaderboard, ScoreCallback callback) {
    const eng::SettingsStore* s = store();
    if (!callback) return;
    // getInt would give 0 for a missing entry, so the key is checked first to tell "no score yet"
    // from a stored one.
    if (!s || !s->entries().count(leaderboard)) {
        callback(leaderboard, std::nullopt);
        return;
    }
    callback(leaderboard, s->getInt(leaderboard, 0));
}

}  // namespace game
