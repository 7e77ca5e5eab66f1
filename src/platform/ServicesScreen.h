#pragma once
#include "engine/core/Component.h"

namespace eng {
class SceneObject;
class Text;
}  // namespace eng

namespace game {

/// The main menu's leaderboards and achievements screen on the desktop.
class ServicesScreen : public eng::Component {
public:
    eng::SceneObject* panel = nullptr;
    eng::Text* title = nullptr;
    eng::Text* body = nullptr;

    void showLeaderboards();
    void showAchievements();
    void close();
};

}  // namespace game
