#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/data/Image.h"

/// Pixel helpers shared by the texture and sprite generators. Shapes are composited with
/// premultiplied colour (rgb already times alpha) and written out as the straight alpha the
/// engine's images hold.
namespace assets::paint {

using glm::vec3;
using glm::vec4;

inline float saturate(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float smoothstep(float e0, float e1, float x) {
    const float t = saturate((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}
inline vec3 mix(vec3 a, vec3 b, float t) { return a + (b - a) * t; }

/// `src` (straight colour) with `coverage` composited over the premultiplied `dst`.
inline vec4 over(vec4 dst, vec3 colour, float coverage, float alpha = 1.0f) {
    const float a = coverage * alpha;
    return vec4(colour * a, a) + dst * (1.0f - a);
}

/// Opaque colour from 0..255 channels: rgb(0xff, 0x80, 0x10).
constexpr vec3 rgb(int r, int g, int b) {
    return vec3(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f);
}

/// The outline colour of the icons and the UI sprites.
inline const vec3 kInk = rgb(28, 30, 44);

inline std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(saturate(v) * 255.0f + 0.5f); }

/// Writes an opaque colour at (x, y); no bounds check.
inline void put(eng::Image& img, int x, int y, vec3 c) {
    std::uint8_t* p =
        img.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width()) + static_cast<std::size_t>(x)) * 4;
    p[0] = toByte(c.r);
    p[1] = toByte(c.g);
    p[2] = toByte(c.b);
    p[3] = 255;
}

/// Writes a premultiplied colour at (x, y) as straight alpha; fully transparent pixels take
/// `bleed` as their colour so bilinear filtering at shape edges does not pull in black.
inline void putPremultiplied(eng::Image& img, int x, int y, vec4 c, vec3 bleed) {
    std::uint8_t* p =
        img.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width()) + static_cast<std::size_t>(x)) * 4;
    const vec3 straight = c.a > 0.5f / 255.0f ? vec3(c) / c.a : bleed;
    p[0] = toByte(straight.r);
    p[1] = toByte(straight.g);
    p[2] = toByte(straight.b);
    p[3] = toByte(c.a);
}

/// Fills a w x h region at (x0, y0) with opaque colours from fn(pixel centre in region pixels).
template <class F>
void fillOpaque(eng::Image& img, int x0, int y0, int w, int h, F&& fn) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            put(img, x0 + x, y0 + y, fn(glm::vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)));
}

/// Fills a region with premultiplied colours from fn(pixel centre in region pixels).
template <class F>
void fillPremultiplied(eng::Image& img, int x0, int y0, int w, int h, vec3 bleed, F&& fn) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            putPremultiplied(img, x0 + x, y0 + y, fn(glm::vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)),
                             bleed);
}

/// Box-filters `src` into `dst`, whose size must divide src's evenly (thumbnails).
inline void shrink(const eng::Image& src, eng::Image& dst) {
    const int fx = src.width() / std::max(1, dst.width()), fy = src.height() / std::max(1, dst.height());
    const int n = std::max(1, fx * fy);
    for (int y = 0; y < dst.height(); ++y)
        for (int x = 0; x < dst.width(); ++x)
            for (int ch = 0; ch < 4; ++ch) {
                int sum = 0;
                for (int j = 0; j < fy; ++j) {
                    const std::uint8_t* row = src.data() +
                                              (static_cast<std::size_t>(y * fy + j) * static_cast<std::size_t>(src.width()) +
                                               static_cast<std::size_t>(x * fx)) *
                                                  4 +
                                              ch;
                    for (int i = 0; i < fx; ++i) sum += row[i * 4];
                }
                dst.data()[(static_cast<std::size_t>(y) * static_cast<std::size_t>(dst.width()) +
                            static_cast<std::size_t>(x)) *
                               4 +
                           static_cast<std::size_t>(ch)] = static_cast<std::uint8_t>((sum + n / 2) / n);
            }
}

}  // namespace assets::paint
