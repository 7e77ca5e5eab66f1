#pragma once
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/data/Image.h"
#include "engine/ui/Text.h"

namespace eng {
class World;
class SceneObject;
class UiImage;
class Button;
}  // namespace eng

namespace scenes::ui {

/// Where a UI element sits in its parent: anchors and pivot as fractions (0,0 bottom left), the
/// pivot's offset and the size in canvas units (1280 x 720 reference).
struct Place {
    glm::vec2 anchor{0.5f};
    glm::vec2 pos{0.0f};
    glm::vec2 size{100.0f};
    glm::vec2 pivot{0.5f};
};
Place at(float ax, float ay, float x, float y, float w, float h);
/// Fills the parent.
Place fill();

eng::SceneObject& canvas(eng::World& w, const std::string& name, int sortingOrder);
eng::SceneObject& node(eng::World& w, eng::SceneObject& parent, const std::string& name, const Place& p);

struct TextStyle {
    int size = 32;
    eng::Color color{1.0f};
    eng::TextAnchor align = eng::TextAnchor::MiddleCenter;
    bool bold = true;
};
eng::Text& text(eng::World& w, eng::SceneObject& parent, const std::string& name, const Place& p, const std::string& s,
                const TextStyle& style = {});
eng::UiImage& image(eng::World& w, eng::SceneObject& parent, const std::string& name, const Place& p,
                    const eng::SpritePtr& sprite, eng::Color color = eng::Color(1.0f));
/// A sliced panel or button image with a label and a click handler.
eng::Button& button(eng::World& w, eng::SceneObject& parent, const std::string& name, const Place& p,
                    const eng::SpritePtr& sprite, const std::string& label, std::function<void()> onClick,
                    int labelSize = 30);
/// A round icon button.
eng::Button& iconButton(eng::World& w, eng::SceneObject& parent, const std::string& name, const Place& p,
                        const eng::SpritePtr& background, const eng::SpritePtr& icon, std::function<void()> onClick);

}  // namespace scenes::ui
