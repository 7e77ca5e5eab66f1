#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

/// RGBA colour, each channel 0..1 (straight, not premultiplied alpha).
using Color = glm::vec4;

/// CPU pixels, 8-bit RGBA, rows top to bottom. Renderers upload it and re-upload when `version`
/// changes (call markChanged() after editing pixels). An image may know its size without holding
/// pixels: never painted (a headless run needs only sizes) or dropped once on the GPU.
class Image {
public:
    struct SizeOnly {};
    Image() = default;
    Image(int w, int h, std::uint32_t fillRgba = 0);
    /// w x h without any pixels.
    Image(int w, int h, SizeOnly);
    int width() const { return width_; }
    int height() const { return height_; }
    std::uint8_t* data() { return pixels_.data(); }
    const std::uint8_t* data() const { return pixels_.data(); }
    std::size_t byteSize() const { return pixels_.size(); }
    /// False for a size-only image (data() is then null).
    bool hasPixels() const { return !pixels_.empty() || width_ == 0 || height_ == 0; }
    /// Frees the pixels and keeps the size and version, for an image that lives on the GPU now.
    void releasePixels();
    std::uint64_t version() const { return version_; }
    void markChanged() { ++version_; }

    void setPixel(int x, int y, Color c);
    Color pixel(int x, int y) const;
    void resize(int w, int h);

    std::string name;

private:
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t version_ = 1;
};

/// An image with its sampling settings.
struct Texture {
    std::shared_ptr<Image> image;
    /// Fills `image` again after its pixels were released (from a disk cache, say), so a texture
    /// that may never be shown need not be held anywhere; null for none.
    std::function<void(Image&)> fetchPixels;
    bool linear = true;   ///< bilinear filtering (false: nearest)
    bool repeat = false;  ///< wrap (false: clamp to edge)
    bool mipmaps = false;
    std::string name;
};
using TexturePtr = std::shared_ptr<Texture>;

/// A region of a texture drawn as a UI image or a sprite. Rect and border in texture pixels.
struct Sprite {
    TexturePtr texture;
    glm::vec4 rect{0.0f};   ///< x, y (top left), width, height
    glm::vec2 pivot{0.5f};  ///< 0..1 within the rect
    float pixelsPerUnit = 100.0f;
    glm::vec4 border{0.0f};  ///< 9-slice insets: left, bottom, right, top
    std::string name;
};
using SpritePtr = std::shared_ptr<Sprite>;

/// A sprite covering a whole texture.
SpritePtr makeSprite(TexturePtr texture, std::string name = {});
TexturePtr makeTexture(std::shared_ptr<Image> image, std::string name = {});

}  // namespace eng
