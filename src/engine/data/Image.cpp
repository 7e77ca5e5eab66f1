/*
 * Stores an image as one row-major byte buffer, four bytes per pixel, and wraps images in textures
 * and sprites. Size and buffer are separate state: a size-only or released image keeps its width
 * and height with an empty buffer, so pixel access checks both.
 */
#include "engine/data/Image.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Clamps before scaling, then rounds to nearest: 0.5 becomes 127.5 and is stored as 128.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

Image::Image(int w, int h, std::uint32_t fillRgba) {
    resize(w, h);
    // Red sits in the top byte: 0xFF000080 gives 255, 0, 0, 128.
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = static_cast<std::uint8_t>(fillRgba >> 24);
        pixels_[i + 1] = static_cast<std::uint8_t>(fillRgba >> 16);
        pixels_[i + 2] = static_cast<std::uint8_t>(fillRgba >> 8);
        pixels_[i + 3] = static_cast<std::uint8_t>(fillRgba);
    }
}

Image::Image(int w, int h, SizeOnly) : width_(std::max(0, w)), height_(std::max(0, h)) {}

// Swapping with an empty vector gives the memory back; clear() would keep the capacity.
void Image::releasePixels() { std::vector<std::uint8_t>().swap(pixels_); }

void Image::resize(int w, int h) {
    width_ = std::max(0, w);
    height_ = std::max(0, h);
    // Old content is discarded, not rescaled; every pixel becomes transparent black.
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
    markChanged();
}

void Image::setPixel(int x, int y, Color c) {
    // Writes outside the image or without a buffer are dropped.
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return;
    std::uint8_t* p =
        &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4];
    p[0] = toByte(c.r);
    p[1] = toByte(c.g);
    p[2] = toByte(c.b);
    p[3] = toByte(c.a);
}

Color Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return Color(0.0f);
    const std::uint8_t* p =
        &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4];
    return Color(p[0], p[1], p[2], p[3]) / 255.0f;
}

TexturePtr makeTexture(std::shared_ptr<Image> image, std::string name) {
    auto t = std::make_shared<Texture>();
    t->image = std::move(image);
    t->name = std::move(name);
    return t;
}

SpritePtr makeSprite(TexturePtr texture, std::string name) {
    auto s = std::make_shared<Sprite>();
    // The size must be read before texture is moved from below.
    if (texture && texture->image)
        s->rect = glm::vec4(0.0f, 0.0f, static_cast<float>(texture->image->width()),
                            static_cast<float>(texture->image->height()));
    s->texture = std::move(texture);
    s->name = std::move(name);
    return s;
}

}  // namespace eng
