#pragma once
#include <glm/glm.hpp>

/// Layout of the 512 x 256 texture every fruit, banana and bomb carries: the skin on the left
/// square (wrapped around the body), the flesh of the cut face as a disc on the right square, and
/// four small swatches in the right square's corners for stems, leaves, caps and fuses. Texture
/// coordinates put (0, 0) at the first pixel of the first row (top left) and grow right and down.
namespace assets::atlas {

constexpr int kWidth = 512;
constexpr int kHeight = 256;
constexpr int kSkinSize = 256;                       ///< skin square, pixels
constexpr glm::vec2 kFleshCentrePx{384.0f, 128.0f};  ///< centre of the flesh disc, pixels
constexpr float kFleshRadiusPx = 120.0f;             ///< radius of the flesh disc, pixels
constexpr int kSwatchSize = 28;                      ///< swatch edge, pixels

/// The skin square in texture coordinates: u0, v0, u1, v1.
constexpr glm::vec4 kSkinRect{0.0f, 0.0f, 0.5f, 1.0f};
/// The flesh disc: centre u, v and radius in u and in v.
constexpr glm::vec4 kFleshDisc{kFleshCentrePx.x / kWidth, kFleshCentrePx.y / kHeight, kFleshRadiusPx / kWidth,
                               kFleshRadiusPx / kHeight};

/// Top left pixel of swatch 0..3 (top left, top right, bottom left, bottom right corner).
constexpr glm::ivec2 swatchPx(int i) {
    return glm::ivec2(i % 2 == 0 ? 258 : kWidth - 2 - kSwatchSize, i < 2 ? 2 : kHeight - 2 - kSwatchSize);
}
/// Swatch i as a texture rectangle u0, v0, u1, v1, inset half a pixel so filtering stays inside.
constexpr glm::vec4 swatchRect(int i) {
    const glm::ivec2 p = swatchPx(i);
    return glm::vec4((static_cast<float>(p.x) + 1.0f) / kWidth, (static_cast<float>(p.y) + 1.0f) / kHeight,
                     (static_cast<float>(p.x + kSwatchSize) - 1.0f) / kWidth,
                     (static_cast<float>(p.y + kSwatchSize) - 1.0f) / kHeight);
}

}  // namespace assets::atlas
