#pragma once
#include <array>
#include <vector>

#include "engine/core/Component.h"

namespace eng {
class SceneObject;
class Text;
}  // namespace eng

namespace game {

/// The main menu's leaderboards and achievements screen on the desktop: a table of three
/// columns laid out by the scene (a proportional font never lines up with spaces).
class ServicesScreen : public eng::Component {
public:
    using Row = std::array<eng::Text*, 3>;
    eng::SceneObject* panel = nullptr;
    eng::Text* title = nullptr;
    std::vector<Row> rows;  ///< the first is the column headings
    eng::Text* footer = nullptr;
    /// Hidden while the screen is open (the menu's blade: a swipe over the table must not cut a
    /// menu fruit behind it).
    std::vector<eng::SceneObject*> hideWhileOpen;

    void showLeaderboards();
    void showAchievements();
    void close();

private:
    void open();
    void fill(const std::vector<std::array<std::string, 3>>& lines);
};

}  // namespace game
