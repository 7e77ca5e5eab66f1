/*
 * Recomputes the fruit's x from the window's aspect at start and on each update, moves the
 * followers to the same x, then projects a point below the fruit to place each label.
 */
#include "menus/MenuFruitPlacement.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace game {

void MenuFruitPlacement::place() {
    const eng::Screen& screen = engine().screen();
    if (screen.width <= 0 || screen.height <= 0 || referenceAspect <= 0.0f) return;
    const float aspect = static_cast<float>(screen.width) / static_cast<float>(screen.height);
    // At 4:3 the aspect is 1.333, so the factor is 0.75 and an x of 4 becomes 3; wider than 16:9,
    // min holds it at 1.
    const float worldX = x * std::min(1.0f, aspect / referenceAspect);
    auto moveX = [worldX](eng::SceneObject& o) {
        glm::vec3 p = o.transform().position();
        if (p.x == worldX) return;
        p.x = worldX;
        o.transform().setPosition(p);
    };
    moveX(object());
    for (auto* f : followers)
        if (f) moveX(*f);
    const eng::Camera* camera = eng::Camera::main();
    if (!camera) return;
    // Read after the move, so labels use the new x.
    const glm::vec3 centre = transform().position();
    for (const Label& label : labels) {
        if (!label.rect) continue;
        const glm::vec3 at = camera->worldToScreenPoint(centre - glm::vec3(0.0f, label.below, 0.0f));
        label.rect->setPivotScreenPoint({at.x, at.y});
    }
}

}  // namespace game
