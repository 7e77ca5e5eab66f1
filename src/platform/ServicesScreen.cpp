/*
 * Builds a table of strings from the mode rules and the settings store and writes it into text
 * objects that the scene has already placed. Each show method gathers a heading line and its data
 * lines, passes them to fill() and then opens the panel. Nothing is cached, so reopening the
 * screen picks up new scores and unlocks. open() and close() switch the panel and the
 * hideWhileOpen objects in opposite directions.
 */
#include "platform/ServicesScreen.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "gameplay/BestScore.h"
#include "gameplay/ModeRules.h"
#include "platform/LocalGameServices.h"

namespace game {

// Walks the scene's rows, not the lines, so the scene needs at least as many rows as the longest
// table; further lines are not shown. A null cell is skipped, which lets a row leave out a column.
void ServicesScreen::fill(const std::vector<std::array<std::string, 3>>& lines) {
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < 3; ++c) {
            eng::Text* t = rows[r][c];
            if (!t) continue;
            const bool used = r < lines.size();
            // Both tables share these rows. Clearing and hiding the unused ones keeps a long
            // table's last lines from showing below a shorter one opened after it.
            t->text = used ? lines[r][c] : std::string();
            t->object().setActive(used);
        }
}

void ServicesScreen::showLeaderboards() {
    const eng::SettingsStore* s = engine().store();
    // The same best as the menu shows: the stored highest score of each mode.
    std::vector<std::array<std::string, 3>> lines{{"MODE", "", "BEST"}};
    for (const ModeRules& r : allModeRules()) lines.push_back({r.name, "", std::to_string(storedBestScore(s, r.mode))});
    fill(lines);
    if (title) title->text = "LEADERBOARDS";
    if (footer) footer->text = "your best score in each mode";
    open();
}

void ServicesScreen::showAchievements() {
    const eng::SettingsStore* s = engine().store();
    std::vector<std::array<std::string, 3>> lines{{"ACHIEVEMENT", "GOAL", ""}};
    int earned = 0;
    int all = 0;
    for (const ModeRules& r : allModeRules()) {
        for (const Achievement& e : r.achievements) {
            // The keys come from LocalGameServices, which writes them, so the two stay in step.
            // With no store every achievement counts as locked.
            const bool done = s && s->getString(LocalGameServices::achievementKey(e.name)) == LocalGameServices::kUnlocked;
            const std::string date = s ? s->getString(LocalGameServices::achievementDateKey(e.name)) : std::string();
            earned += done ? 1 : 0;
            ++all;
            // A score of 50 in a mode named "Arcade" reads "50 in Arcade".
            const std::string goal = std::to_string(e.score) + " in " + r.name;
            lines.push_back({e.label, goal, done ? (date.empty() ? std::string("earned") : "earned " + date) : "locked"});
        }
    }
    if (title) title->text = "ACHIEVEMENTS";
    if (footer) footer->text = std::to_string(earned) + " of " + std::to_string(all) + " earned";
    fill(lines);
    open();
}

void ServicesScreen::open() {
    if (panel) panel->setActive(true);
    // Entries must not be null. close() activates them all whatever their state was before, so
    // list only objects that belong on the visible menu.
    for (eng::SceneObject* o : hideWhileOpen) o->setActive(false);
}

void ServicesScreen::close() {
    if (panel) panel->setActive(false);
    for (eng::SceneObject* o : hideWhileOpen) o->setActive(true);
}

}  // namespace game
