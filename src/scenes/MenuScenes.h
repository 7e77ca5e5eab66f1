#pragma once

namespace eng {
class World;
}

namespace scenes {

/// The splash shown at start-up; the fader takes the player on to the main menu.
void buildStartScene(eng::World& w);
/// The main menu: three menu fruit to slice for the three modes, the switches and pop-ups.
void buildMainMenu(eng::World& w);

}  // namespace scenes
