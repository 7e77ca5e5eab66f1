#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Random.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
class Engine;
class SceneObject;
}  // namespace eng

namespace app {

/// A built-in player that plays through the same pointer input as a person: presses Continue,
/// slices a menu fruit in the main menu, and in a round swipes through fruit and power-ups while
/// steering around bombs, letting each fruit go with probability 1 - skill. Its own random
/// source, seeded from the run's seed, so it never shifts the game's random sequence.
class Autoplay {
public:
    Autoplay(float skill, std::uint64_t seed);
    /// Feeds this frame's pointer events; `now` is the frame's real time in seconds.
    void feed(eng::Engine& engine, double now);

private:
    /// Built and used within one frame; only `decided_` lasts longer, through handles.
    struct Target {
        eng::SceneObject* object;
        glm::vec2 screen;    ///< window pixels, origin top left
        glm::vec2 velocity;  ///< window pixels per second
        float radius;        ///< pixels
    };
    bool pressButton(eng::Engine& engine, double now);
    bool planMenuSlice(eng::Engine& engine);
    bool planSwipe(eng::Engine& engine);
    /// Fills `out` (cleared first) with the fruit and power-ups, or with the bombs.
    void collect(eng::Engine& engine, bool bombs, std::vector<Target>& out);
    bool wants(eng::SceneObject* fruit);

    float skill_;
    eng::Random rng_;
    std::vector<glm::vec2> path_;  ///< pointer positions still to visit, one per frame
    bool down_ = false;
    int rest_ = 0;  ///< frames to wait before the next action
    bool menuSliced_ = false;
    unsigned buttonLook_ = 0;
    unsigned planTick_ = 0;
    int sceneLoads_ = -1;  ///< the world's load count seen last: every load counts, a reload too
    double sceneSince_ = 0.0;
    struct Decision {
        eng::Ref<eng::SceneObject> fruit;  ///< reads as null once the fruit is destroyed
        bool cut;
    };
    std::vector<Decision> decided_;  ///< fruit on screen: cut it or let it go
    // Kept between plans so that planning takes nothing from the heap once they have grown.
    std::vector<Target> fruit_;
    std::vector<Target> bombs_;
    std::vector<eng::SceneObject*> candidates_;
    std::vector<eng::Button*> buttons_;
};

}  // namespace app
