#include "platform/ServicesScreen.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "gameplay/StoredRecords.h"
#include "platform/LocalGameServices.h"

namespace game {

void ServicesScreen::fill(const std::vector<std::array<std::string, 3>>& lines) {
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < 3; ++c) {
            eng::Text* t = rows[r][c];
            if (!t) continue;
            const bool used = r < lines.size();
            t->text = used ? lines[r][c] : std::string();
            t->object().setActive(used);
        }
}

void ServicesScreen::showLeaderboards() {
    const eng::SettingsStore* s = engine().store();
    // The same best as the menu shows: the stored highest score of each mode.
    auto best = [s](const char* key) { return std::to_string(s ? s->getInt(key, 0) : 0); };
    fill({{"MODE", "", "BEST"},
          {"Classic", "", best(keys::highestClassic)},
          {"Arcade", "", best(keys::highestArcade)},
          {"Relax", "", best(keys::highestRelax)}});
    if (title) title->text = "LEADERBOARDS";
    if (footer) footer->text = "your best score in each mode";
    open();
}

void ServicesScreen::showAchievements() {
    struct Entry {
        const char* name;
        const char* label;
        const char* goal;
    };
    const Entry all[] = {{"proficent", "Proficient", "2500 in Classic"}, {"expert", "Expert", "5000 in Classic"},
                         {"skilled", "Skilled", "5500 in Arcade"},       {"master", "Master", "8000 in Arcade"},
                         {"advance", "Advanced", "7500 in Relax"},       {"excellent", "Excellent", "10000 in Relax"}};
    const eng::SettingsStore* s = engine().store();
    std::vector<std::array<std::string, 3>> lines{{"ACHIEVEMENT", "GOAL", ""}};
    int earned = 0;
    for (const Entry& e : all) {
        const bool done = s && s->getString(LocalGameServices::achievementKey(e.name)) == LocalGameServices::kUnlocked;
        const std::string date = s ? s->getString(LocalGameServices::achievementDateKey(e.name)) : std::string();
        earned += done ? 1 : 0;
        lines.push_back({e.label, e.goal, done ? (date.empty() ? std::string("earned") : "earned " + date) : "locked"});
    }
    if (title) title->text = "ACHIEVEMENTS";
    if (footer) footer->text = std::to_string(earned) + " of 6 earned";
    fill(lines);
    open();
}

void ServicesScreen::open() {
    if (panel) panel->setActive(true);
    for (eng::SceneObject* o : hideWhileOpen) o->setActive(false);
}

void ServicesScreen::close() {
    if (panel) panel->setActive(false);
    for (eng::SceneObject* o : hideWhileOpen) o->setActive(true);
}

}  // namespace game
