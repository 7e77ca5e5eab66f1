#pragma once

namespace eng {
class World;
}

namespace scenes {

/// Registers the object templates and the five scenes by build index.
void registerAll(eng::World& world);

}  // namespace scenes
