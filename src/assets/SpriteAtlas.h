#pragma once
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/data/Image.h"

namespace assets {

/// One sprite to be painted into an atlas.
struct SpriteSpec {
    std::string name;
    int width = 0, height = 0;  ///< pixels
    glm::vec4 border{0.0f};     ///< 9-slice insets in pixels: left, bottom, right, top
    float pixelsPerUnit = 100.0f;
    glm::vec3 bleed{0.1f};  ///< colour given to fully transparent pixels, for clean filtering
    /// Premultiplied colour at the pixel centre p (pixels from the sprite's top left).
    std::function<glm::vec4(glm::vec2 p)> paint;
    /// Work that `paint` needs first (run on the painting thread, just before it); may be null.
    std::function<void()> prepare;
};

/// Sprites packed into one texture, so the screen UI draws from few textures.
class SpriteAtlas {
public:
    /// Places the specs, tallest first, `padding` pixels apart in an image `width` wide; the
    /// height is what they need. Nothing is painted yet and the image holds no pixels: allocate
    /// them (Image::resize) before painting, or put a finished image in the texture instead.
    SpriteAtlas(std::string name, std::vector<SpriteSpec> specs, int width, int padding = 4);

    std::size_t size() const { return specs_.size(); }
    /// Paints spec i into its place; different i may be painted on different threads.
    void paint(std::size_t i);
    const eng::TexturePtr& texture() const { return texture_; }
    /// The sprites over the texture, in the order of the specs given.
    const std::vector<eng::SpritePtr>& sprites() const { return sprites_; }

private:
    std::vector<SpriteSpec> specs_;
    std::vector<glm::ivec2> places_;
    eng::TexturePtr texture_;
    std::vector<eng::SpritePtr> sprites_;
};

}  // namespace assets
