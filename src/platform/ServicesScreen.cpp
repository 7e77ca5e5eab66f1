#include "platform/ServicesScreen.h"

#include "engine/core/Engine.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "platform/LocalGameServices.h"

namespace game {

namespace {
int stored(const char* key) {
    const eng::SettingsStore* s = eng::Engine::current().store();
    return s ? s->getInt(key, 0) : 0;
}
}  // namespace

void ServicesScreen::showLeaderboards() {
    if (title) title->text = "LEADERBOARDS";
    if (body)
        body->text = "CLASSIC      " + std::to_string(stored("leaderboard_classic")) + "\nARCADE       " +
                     std::to_string(stored("leaderboard_arcade")) + "\nRELAX        " +
                     std::to_string(stored("leaderboard_relax")) + "\n\nyour best score in each mode";
    if (panel) panel->setActive(true);
}

void ServicesScreen::showAchievements() {
    struct Entry {
        const char* name;
        const char* label;
    };
    const Entry all[] = {{"proficent", "Proficient: 2500 in Classic"}, {"expert", "Expert: 5000 in Classic"},
                         {"skilled", "Skilled: 5500 in Arcade"},      {"master", "Master: 8000 in Arcade"},
                         {"advance", "Advanced: 7500 in Relax"},      {"excellent", "Excellent: 10000 in Relax"}};
    const eng::SettingsStore* s = eng::Engine::current().store();
    std::string text;
    for (const Entry& e : all) {
        const bool done = s && s->getString(LocalGameServices::achievementKey(e.name)) == LocalGameServices::kUnlocked;
        text += std::string(done ? "\u2713  " : "\u2013  ") + e.label + "\n";
    }
    if (title) title->text = "ACHIEVEMENTS";
    if (body) body->text = text;
    if (panel) panel->setActive(true);
}

void ServicesScreen::close() {
    if (panel) panel->setActive(false);
}

}  // namespace game
