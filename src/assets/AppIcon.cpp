#include "assets/AppIcon.h"

#include <algorithm>
#include <cmath>

#include "assets/FruitAtlas.h"
#include "assets/FruitTextures.h"
#include "assets/Paint.h"
#include "assets/Sdf.h"

namespace assets::icon {

namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;
using paint::kInk;
using paint::mix;
using paint::over;
using paint::rgb;
using paint::saturate;

// Icon units: -1..1 across, +y up. The cut runs along kCut through the fruit's centre and the two
// halves drift apart across it, as they do in play.
const vec2 kCut = glm::normalize(vec2(1.0f, 0.62f));
const vec2 kAcross(-kCut.y, kCut.x);
constexpr float kFruitRadius = 0.6f;
constexpr float kGap = 0.075f;  // how far each half has moved off the cut
const vec2 kFruitCentre(0.0f, -0.02f);

// Bilinear sample of the flesh disc at p (|p| = 1 at the rim, +y up).
vec3 flesh(const eng::Image& tex, vec2 p) {
    const vec2 px = atlas::kFleshCentrePx + vec2(p.x, -p.y) * atlas::kFleshRadiusPx - vec2(0.5f);
    const int x0 = std::clamp(static_cast<int>(std::floor(px.x)), 0, tex.width() - 2);
    const int y0 = std::clamp(static_cast<int>(std::floor(px.y)), 0, tex.height() - 2);
    const vec2 f = glm::clamp(px - vec2(x0, y0), vec2(0.0f), vec2(1.0f));
    const vec3 a = tex.pixel(x0, y0), b = tex.pixel(x0 + 1, y0);
    const vec3 c = tex.pixel(x0, y0 + 1), d = tex.pixel(x0 + 1, y0 + 1);
    return mix(mix(a, b, f.x), mix(c, d, f.x), f.y);
}

// Signed distance to one half of the fruit, moved `side` (+1 or -1) across the cut.
float half(vec2 p, float side) {
    const vec2 q = p - kFruitCentre - kAcross * (side * kGap);
    return sdf::intersect(sdf::circle(q, vec2(0.0f), kFruitRadius), -side * glm::dot(q, kAcross));
}

// Premultiplied colour at p; px is one sample's size in icon units.
vec4 paintAt(const eng::Image& melon, vec2 p, float px) {
    vec4 c(0.0f);
    const float tile = sdf::roundBox(p, vec2(0.0f), vec2(0.94f), 0.34f);
    const vec3 top = rgb(52, 40, 96), bottom = rgb(16, 18, 36);
    c = over(c, mix(bottom, top, saturate(0.5f + 0.5f * p.y)), sdf::coverage(tile, px));
    c = over(c, rgb(120, 140, 200), sdf::coverage(std::abs(tile + 0.02f) - 0.012f, px), 0.6f);
    const float inside = sdf::coverage(tile + 0.03f, px);  // everything else stays on the tile

    // Soft shadow, dark rim, then the flesh of each half.
    const float both = std::min(half(p, 1.0f), half(p, -1.0f));
    const float shadow = std::min(half(p + vec2(-0.03f, 0.06f), 1.0f), half(p + vec2(-0.03f, 0.06f), -1.0f));
    c = over(c, vec3(0.0f), saturate(0.5f - shadow / 0.1f) * inside, 0.45f);
    c = over(c, kInk, sdf::coverage(both - 0.035f, px) * inside);
    for (float side : {1.0f, -1.0f}) {
        const float d = half(p, side);
        if (d > px) continue;
        const vec2 q = (p - kFruitCentre - kAcross * (side * kGap)) / kFruitRadius;
        c = over(c, flesh(melon, q), sdf::coverage(d, px) * inside);
    }

    // The blade: a hot white core in a blue glow along the cut, tapering to nothing at both ends.
    const float along = glm::dot(p - kFruitCentre, kCut), off = glm::dot(p - kFruitCentre, kAcross);
    const float taper = saturate(1.0f - std::abs(along) / 0.92f);
    const float width = 0.045f * taper;
    const float glow = std::exp(-std::pow(std::abs(off) / (0.02f + 3.0f * width), 2.0f)) * taper;
    c += vec4(rgb(120, 180, 255) * 0.75f * glow, 0.0f) * inside;
    c = over(c, vec3(1.0f), sdf::coverage(std::abs(off) - width, px) * inside * saturate(taper * 4.0f));
    return vec4(glm::min(vec3(c), vec3(c.a)), c.a);  // keep the additive glow a valid premultiplied colour
}

}  // namespace

std::shared_ptr<eng::Image> appIcon(int size) {
    size = std::max(size, 1);
    auto out = std::make_shared<eng::Image>(size, size);
    const auto melon = textures::fruit("watermelon");
    if (!melon) return out;
    // Supersampled so small icons stay smooth: about 512 samples across at any size.
    const int n = std::max(2, (512 + size - 1) / size);
    const float unit = 2.0f / static_cast<float>(size), px = unit / static_cast<float>(n);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            vec4 sum(0.0f);
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) {
                    const vec2 p(-1.0f +
                                     (static_cast<float>(x) + (static_cast<float>(i) + 0.5f) / static_cast<float>(n)) * unit,
                                 1.0f - (static_cast<float>(y) + (static_cast<float>(j) + 0.5f) / static_cast<float>(n)) *
                                            unit);
                    sum += paintAt(*melon, p, px);
                }
            paint::putPremultiplied(*out, x, y, sum / static_cast<float>(n * n), kInk);
        }
    out->name = "icon";
    return out;
}

}  // namespace assets::icon
