#include "assets/EffectTextures.h"

#include <algorithm>
#include <cmath>

#include "assets/Glyphs.h"
#include "assets/Noise.h"
#include "assets/Paint.h"
#include "assets/Rng.h"
#include "assets/Sdf.h"
#include "assets/UiSprites.h"

namespace assets::textures {

namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;
using paint::saturate;
using paint::smoothstep;
constexpr float kPi = 3.14159265f;

/// An image of w x h whose pixels come from fn(p) -> (grey, alpha), p in -1..1 across the
/// shorter side with +y up.
template <class F>
void greyAlpha(eng::Image& img, F&& fn) {
    // Dividing by half the shorter side keeps shapes undistorted, and the longer axis runs past 1:
    // p.x spans -4..4 in a 256 x 64 image. The second argument of fn is the size of a pixel in
    // these units, 1/32 for a 64 x 64 image.
    const int w = img.width(), h = img.height();
    const float half = 0.5f * static_cast<float>(std::min(w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const vec2 p((static_cast<float>(x) + 0.5f - 0.5f * static_cast<float>(w)) / half,
                         (0.5f * static_cast<float>(h) - static_cast<float>(y) - 0.5f) / half);
            const vec2 ga = fn(p, 1.0f / half);
            std::uint8_t* px = img.data() +
                               (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
            px[0] = px[1] = px[2] = paint::toByte(ga.x);
            px[3] = paint::toByte(ga.y);
        }
}

/// A soft edge that reaches exactly zero at r = 1 (no hard rim where the quad ends).
float fadeToEdge(float r) { return 1.0f - smoothstep(0.75f, 1.0f, r); }

// The shape is in the alpha alone. Without the fade the Gaussian would still be exp(-4), about
// 0.018, at r = 1 and show the outline of the quad.
void glow(eng::Image& img) {
    greyAlpha(img, [](vec2 p, float) {
        const float r = glm::length(p);
        return vec2(1.0f, std::exp(-r * r * 4.0f) * fadeToEdge(r));
    });
}

void spark(eng::Image& img) {
    greyAlpha(img, [](vec2 p, float) {
        const float r = glm::length(p);
        const vec2 q = glm::abs(p);
        // The same point turned by 45 degrees, for the four fainter diagonal rays; these end at r
        // = 0.71. All terms add up to far more than 1 at the centre, hence the saturate below.
        const vec2 d = glm::abs(vec2(p.x + p.y, p.x - p.y)) * 0.7071f;
        float a = std::exp(-r * r * 18.0f);
        a += std::exp(-q.y * 28.0f) * (1.0f - q.x) * (1.0f - q.x);
        a += std::exp(-q.x * 28.0f) * (1.0f - q.y) * (1.0f - q.y);
        a += 0.4f * (std::exp(-d.y * 30.0f) + std::exp(-d.x * 30.0f)) * std::max(0.0f, 1.0f - 1.4f * r);
        return vec2(1.0f, saturate(a) * fadeToEdge(r));
    });
}

void star(eng::Image& img) {
    greyAlpha(img, [](vec2 p, float px) {
        const float d = sdf::star(p, vec2(0.0f), 0.8f, 0.45f, 5);
        const float fill = sdf::coverage(d, px);
        // Inside the star d is negative and the max holds the halo at its full 0.45, below the
        // fill, so the two meet without a dark line.
        const float halo = 0.45f * std::exp(-std::max(0.0f, d) * 9.0f) * fadeToEdge(glm::length(p));
        return vec2(1.0f, std::max(fill, halo));
    });
}

void smoke(eng::Image& img) {
    const Noise n(301);
    greyAlpha(img, [&](vec2 p, float) {
        const float r = glm::length(p);
        const float puff = 0.5f + 0.5f * n.fbm(p * 2.5f + vec2(3.0f), 4);
        // The noise shifts the outline: a dense spot (puff 1) counts as 0.125 nearer the centre
        // and reaches further out, a thin one (puff 0) is eaten away by as much.
        const float body = 1.0f - smoothstep(0.25f, 0.95f, r + 0.25f * (0.5f - puff));
        const float shade = 0.8f + 0.2f * saturate(0.5f + p.y * 0.6f - p.x * 0.3f) + 0.1f * (puff - 0.5f);
        return vec2(shade, body * body * (0.55f + 0.45f * puff) * fadeToEdge(r));
    });
}

void droplet(eng::Image& img) {
    greyAlpha(img, [](vec2 p, float px) {
        // A drop flying up: round below, drawn to a point above.
        const float d = sdf::smoothUnite(sdf::circle(p, vec2(0.0f, -0.3f), 0.48f),
                                         sdf::segment(p, vec2(0.0f, -0.1f), vec2(0.0f, 0.72f), 0.1f), 0.3f);
        const float grey = 0.8f + 0.2f * saturate(-d * 6.0f);
        const float shine = 1.0f - smoothstep(0.06f, 0.14f, glm::length(p - vec2(-0.17f, -0.15f)));
        return vec2(saturate(grey + shine), sdf::coverage(d, px));
    });
}

void slash(eng::Image& img) {
    greyAlpha(img, [](vec2 p, float) {
        // A thin lens across the whole width (p.x runs -4..4 here), bright in the middle.
        const float u = p.x / 4.0f;
        // The lens is 0.55 high in the middle and closes at u = -1 and 1, which relies on the 4:1
        // size in the table. The 1e-6 below keeps the divisors from vanishing near the tips.
        const float width = 0.55f * std::max(0.0f, 1.0f - u * u);
        const float core = width > 0.0f ? std::exp(-(p.y * p.y) / (width * width * 0.08f + 1e-6f)) : 0.0f;
        const float soft = width > 0.0f ? 0.5f * std::exp(-(p.y * p.y) / (width * width * 0.6f + 1e-6f)) : 0.0f;
        return vec2(1.0f, saturate(core + soft) * (1.0f - smoothstep(0.85f, 1.0f, std::abs(u))));
    });
}

void trail(eng::Image& img) {
    greyAlpha(img, [](vec2 p, float) {
        // Across the trail (v): a white-hot core inside a soft glow; the same all along it.
        const float v = std::abs(p.y);
        const float core = std::exp(-v * v * 40.0f);
        const float glowPart = 0.55f * std::exp(-v * v * 5.0f) * (1.0f - smoothstep(0.8f, 1.0f, v));
        return vec2(1.0f, saturate(core + glowPart));
    });
}

void ring(eng::Image& img) {
    greyAlpha(img, [](vec2 p, float) {
        const float r = glm::length(p);
        // The sharp band has died out by r = 1, but the wide one would still be about 0.026 there,
        // so it alone needs the fade.
        return vec2(1.0f, std::exp(-std::pow((r - 0.78f) / 0.07f, 2.0f)) +
                              0.25f * std::exp(-std::pow((r - 0.7f) / 0.2f, 2.0f)) * fadeToEdge(r));
    });
}

void snowflake(eng::Image& img) {
    greyAlpha(img, [](vec2 p, float px) {
        const float d = glyphs::snowflake(p);
        const float halo = 0.35f * std::exp(-std::max(0.0f, d) * 14.0f);
        return vec2(1.0f, std::max(sdf::coverage(d, px), halo) * fadeToEdge(glm::length(p)));
    });
}

void flame(eng::Image& img) {
    const Noise n(302);
    greyAlpha(img, [&](vec2 p, float) {
        // A tongue of flame: wide round base, flickering tip pointing up.
        const float y = (p.y + 0.7f) / 1.6f;  // 0 at the base .. 1 at the tip
        const float wobble = 0.08f * n.value(vec2(p.y * 3.0f, 1.0f));
        // Half-width by height: about 0.25 at the base, 0.52 halfway up and 0 at the tip. The max
        // calls keep pow and sqrt from negative input above the tip and below the base, and the
        // 1e-3 below prevents dividing by zero.
        const float halfW = 0.8f * std::pow(std::max(0.0f, 1.0f - y), 0.7f) * std::sqrt(std::max(0.0f, y * 2.0f + 0.1f));
        const float dx = std::abs(p.x - wobble * y) / std::max(halfW, 1e-3f);
        const float body = saturate(1.0f - dx) * saturate(1.0f - std::max(0.0f, -y) * 6.0f);
        const float core = saturate(1.0f - dx * 1.6f) * (1.0f - smoothstep(0.2f, 0.7f, y));
        return vec2(0.65f + 0.35f * core, saturate(body * 1.6f) * fadeToEdge(glm::length(p)));
    });
}

void frostBorder(eng::Image& img) {
    const Noise n(303);
    // The painter measures its edges against 512 x 288, so these numbers must change together with
    // the size in the table.
    paint::fillPremultiplied(img, 0, 0, 512, 288, vec3(0.85f, 0.95f, 1.0f), [&](vec2 px) {
        const float edge = std::min(std::min(px.x, 512.0f - px.x), std::min(px.y, 288.0f - px.y));  // pixels to the frame
        if (edge > 62.0f) return vec4(0.0f);  // beyond the frost's furthest reach
        const float reach = 34.0f + 26.0f * n.fbm(px * 0.02f, 3);
        float frost = 1.0f - smoothstep(0.0f, reach, edge);
        // Needle-like crystals growing inward.
        const float crystals = 1.0f - std::abs(n.fbm(px * 0.03f, 4));
        frost = saturate(frost * (0.65f + 0.6f * std::pow(crystals, 6.0f)));
        const vec3 c = paint::mix(vec3(0.62f, 0.85f, 1.0f), vec3(1.0f), saturate(frost * 1.3f - 0.2f));
        return vec4(c * frost, frost);
    });
}

void vignette(eng::Image& img) {
    greyAlpha(img, [](vec2 p, float) {
        const vec2 q = p / vec2(256.0f / 144.0f, 1.0f);
        return vec2(1.0f, smoothstep(0.35f, 1.25f, glm::length(q)));
    });
}

// The blades' trails: 256 x 64, repeated along the path (u, one repeat about four trail widths)
// and once across it (v). A white-hot core inside a body of the blade's own colour that covers
// what is behind it (drawn alpha-blended, so the colour reads on bright themes as on dark ones),
// a soft fringe, and each blade's own pattern over it. Transparent at the top and bottom rows.
constexpr float kTrailAspect = 4.0f;  // tile length over trail width

/// Premultiplied colour of the shared body at v (-1..1 across).
vec4 trailBody(vec3 colour, float v) {
    const float av = std::abs(v);
    const float body = 0.92f * (1.0f - smoothstep(0.4f, 0.72f, av));
    const float fringe = 0.4f * std::exp(-v * v * 3.5f) * (1.0f - smoothstep(0.78f, 1.0f, av));
    const float a = std::max(body, fringe);
    // A little darker towards the rim gives the body an edge on a background of its own hue.
    const vec3 tone = colour * (0.78f + 0.22f * (1.0f - smoothstep(0.1f, 0.65f, av)));
    const float core = std::exp(-v * v * 90.0f);
    vec4 out(tone * a, a);
    return paint::over(out, paint::mix(colour, vec3(1.0f), 0.55f), std::exp(-v * v * 30.0f), 0.6f) * (1.0f - core) +
           vec4(vec3(1.0f), 1.0f) * core;
}

/// Distance from (u, v) to a point of the pattern in trail widths, wrapping along u.
vec2 trailOffset(float u, float v, vec2 at) {
    float du = u - at.x;
    du -= std::round(du);
    return vec2(du * 2.0f * kTrailAspect, v - at.y);
}

/// A periodic wobble along u in about -1..1: integer frequencies, so it repeats with the tile.
float trailWave(float u, const float (&freq)[4], const float (&phase)[4]) {
    float s = 0.0f, w = 0.0f, amp = 1.0f;
    for (int k = 0; k < 4; ++k) {
        const float x = freq[k] * u + phase[k];
        s += amp * (4.0f * std::abs(x - std::floor(x) - 0.5f) - 1.0f);  // a triangle wave: jagged
        w += amp;
        amp *= 0.55f;
    }
    return s / w;
}

template <class Pattern>
void trailTexture(eng::Image& img, vec3 colour, Pattern&& pattern) {
    const int w = img.width(), h = img.height();
    paint::fillPremultiplied(img, 0, 0, w, h, colour, [&](vec2 px) {
        const float u = px.x / static_cast<float>(w);
        const float v = 2.0f * px.y / static_cast<float>(h) - 1.0f;
        const vec4 base = trailBody(colour, v);
        const vec4 fx = pattern(u, v);  // premultiplied, laid over the body
        vec4 c = fx + base * (1.0f - fx.a);
        // Nothing in the outermost rows: repeating across must not pull in the other edge.
        c *= 1.0f - smoothstep(0.9f, 0.985f, std::abs(v));
        return c;
    });
}

vec3 bladeColour(int i) { return ui::bladeStyles()[static_cast<std::size_t>(i)].glow; }

/// Steel: a razor edge along one side and brushed lines in the metal, a glint now and then.
void trailSteel(eng::Image& img) {
    const Noise n(311);
    trailTexture(img, bladeColour(0), [&](float u, float v) {
        const float edge = std::exp(-std::pow((v - 0.42f) / 0.035f, 2.0f));
        const float brushed = 0.22f * std::max(0.0f, n.value(vec2(v * 34.0f, 0.5f))) *
                              (1.0f - smoothstep(0.3f, 0.45f, std::abs(v)));
        const vec2 g = trailOffset(u, v, vec2(0.3f, 0.0f));
        const float glint = std::exp(-g.x * g.x * 6.0f) * std::exp(-v * v * 6.0f) * 0.55f;
        vec4 c(0.0f);
        c = paint::over(c, paint::mix(bladeColour(0), vec3(1.0f), 0.45f), saturate(brushed * 2.0f), 0.6f);
        c = paint::over(c, paint::mix(bladeColour(0), vec3(1.0f), 0.6f), saturate(glint));
        c = paint::over(c, vec3(0.92f, 0.96f, 1.0f), saturate(edge));
        return c;
    });
}

/// Ember: glowing embers strewn in and around the flame, which flickers along its length.
void trailEmber(eng::Image& img) {
    Rng rng(312);
    struct Dot {
        vec2 at;
        float r;
    };
    std::vector<Dot> embers;
    for (int k = 0; k < 16; ++k) embers.push_back({vec2(rng.value(), rng.range(-0.8f, 0.8f)), rng.range(0.035f, 0.075f)});
    const float freq[4] = {3.0f, 7.0f, 12.0f, 19.0f}, phase[4] = {0.1f, 0.4f, 0.7f, 0.2f};
    trailTexture(img, bladeColour(1), [&](float u, float v) {
        vec4 c(0.0f);
        // Tongues of a brighter orange licking out from the core.
        const float tongue = 0.5f + 0.5f * trailWave(u, freq, phase);
        const float reach = 0.18f + 0.2f * tongue;
        c = paint::over(c, paint::rgb(255, 170, 40), 1.0f - smoothstep(reach - 0.08f, reach, std::abs(v)), 0.7f);
        for (const Dot& d : embers) {
            const float r = glm::length(trailOffset(u, v, d.at));
            c = paint::over(c, paint::rgb(255, 140, 30), std::exp(-std::pow(r / (2.2f * d.r), 2.0f)), 0.8f);
            c = paint::over(c, paint::rgb(255, 246, 180), 1.0f - smoothstep(0.6f * d.r, d.r, r));
        }
        return c;
    });
}

/// Sky: a lightning bolt crackling along the core.
void trailSky(eng::Image& img) {
    const float freq[4] = {2.0f, 5.0f, 11.0f, 23.0f}, phase[4] = {0.3f, 0.05f, 0.6f, 0.85f};
    const float freq2[4] = {3.0f, 7.0f, 13.0f, 29.0f}, phase2[4] = {0.7f, 0.2f, 0.45f, 0.1f};
    trailTexture(img, bladeColour(2), [&](float u, float v) {
        vec4 c(0.0f);
        const float y = 0.3f * trailWave(u, freq, phase);
        const float y2 = 0.38f * trailWave(u, freq2, phase2);
        c = paint::over(c, paint::rgb(150, 230, 255), std::exp(-std::pow((v - y2) / 0.05f, 2.0f)), 0.55f);
        c = paint::over(c, paint::rgb(170, 235, 255), std::exp(-std::pow((v - y) / 0.12f, 2.0f)), 0.6f);
        c = paint::over(c, vec3(1.0f), std::exp(-std::pow((v - y) / 0.035f, 2.0f)));
        return c;
    });
}

/// Venom: bubbles rising through the green.
void trailVenom(eng::Image& img) {
    Rng rng(314);
    struct Dot {
        vec2 at;
        float r;
    };
    std::vector<Dot> bubbles;
    for (int k = 0; k < 12; ++k) bubbles.push_back({vec2(rng.value(), rng.range(-0.6f, 0.6f)), rng.range(0.07f, 0.15f)});
    trailTexture(img, bladeColour(3), [&](float u, float v) {
        vec4 c(0.0f);
        for (const Dot& d : bubbles) {
            const vec2 o = trailOffset(u, v, d.at);
            const float r = glm::length(o);
            c = paint::over(c, paint::rgb(200, 255, 170), std::exp(-std::pow((r - d.r) / 0.02f, 2.0f)), 0.9f);
            const float shine = 1.0f - smoothstep(0.15f * d.r, 0.3f * d.r, glm::length(o - vec2(-0.4f, 0.4f) * d.r));
            c = paint::over(c, vec3(1.0f), shine, 0.9f);
        }
        return c;
    });
}

/// Arcane: four-pointed stars twinkling in the purple.
void trailArcane(eng::Image& img) {
    Rng rng(315);
    struct Dot {
        vec2 at;
        float r;
    };
    std::vector<Dot> stars;
    for (int k = 0; k < 9; ++k) stars.push_back({vec2(rng.value(), rng.range(-0.7f, 0.7f)), rng.range(0.12f, 0.26f)});
    trailTexture(img, bladeColour(4), [&](float u, float v) {
        vec4 c(0.0f);
        for (const Dot& d : stars) {
            const vec2 o = glm::abs(trailOffset(u, v, d.at)) / d.r;
            const float rays = std::max(std::exp(-o.y * 14.0f) * saturate(1.0f - o.x),
                                        std::exp(-o.x * 14.0f) * saturate(1.0f - o.y));
            const float heart = std::exp(-glm::dot(o, o) * 10.0f);
            c = paint::over(c, paint::rgb(255, 215, 255), saturate(rays + heart));
        }
        return c;
    });
}

/// Gold: glitter, fine bright flecks all over, and a sheen along the middle.
void trailGold(eng::Image& img) {
    Rng rng(316);
    struct Dot {
        vec2 at;
        float r;
    };
    std::vector<Dot> flecks;
    for (int k = 0; k < 70; ++k) flecks.push_back({vec2(rng.value(), rng.range(-0.85f, 0.85f)), rng.range(0.018f, 0.04f)});
    trailTexture(img, bladeColour(5), [&](float u, float v) {
        vec4 c(0.0f);
        c = paint::over(c, paint::rgb(255, 235, 140), std::exp(-std::pow((v + 0.2f) / 0.06f, 2.0f)), 0.5f);
        for (const Dot& d : flecks) {
            const float r = glm::length(trailOffset(u, v, d.at));
            if (r > 3.0f * d.r) continue;
            c = paint::over(c, paint::rgb(255, 250, 225), 1.0f - smoothstep(0.5f * d.r, d.r, r));
            c = paint::over(c, paint::rgb(255, 225, 120), std::exp(-std::pow(r / (2.0f * d.r), 2.0f)), 0.35f);
        }
        return c;
    });
}

void white(eng::Image& img) { std::fill(img.data(), img.data() + img.byteSize(), std::uint8_t{255}); }

// One named effect. The slash, frost border and vignette painters assume the proportions or size
// given here, so a change to those rows means changing the painter too.
struct Recipe {
    const char* name;
    int width, height;  ///< pixels
    void (*paint)(eng::Image&);
};

const Recipe kEffects[] = {
    {"fx/glow", 128, 128, glow},
    {"fx/spark", 64, 64, spark},
    {"fx/star", 64, 64, star},
    {"fx/smoke", 128, 128, smoke},
    {"fx/droplet", 64, 64, droplet},
    {"fx/slash", 256, 64, slash},
    {"fx/trail", 64, 32, trail},
    {"fx/ring", 128, 128, ring},
    {"fx/snowflake", 64, 64, snowflake},
    {"fx/flame", 64, 64, flame},
    {"fx/frost_border", 512, 288, frostBorder},
    {"fx/vignette", 256, 144, vignette},
    {"fx/white", 8, 8, white},
    {"fx/trail/1", 256, 64, trailSteel},
    {"fx/trail/2", 256, 64, trailEmber},
    {"fx/trail/3", 256, 64, trailSky},
    {"fx/trail/4", 256, 64, trailVenom},
    {"fx/trail/5", 256, 64, trailArcane},
    {"fx/trail/6", 256, 64, trailGold},
};

const Recipe* recipe(std::string_view name) {
    for (const auto& r : kEffects)
        if (name == r.name) return &r;
    return nullptr;
}

}  // namespace

const std::vector<std::string>& effectNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& r : kEffects) out.emplace_back(r.name);
        return out;
    }();
    return names;
}

glm::ivec2 effectSize(std::string_view name) {
    const Recipe* r = recipe(name);
    return r ? glm::ivec2(r->width, r->height) : glm::ivec2(0);
}

// Paints a new image on each call and keeps none, so a caller that wants to reuse one must hold on
// to it. An unknown name gives null.
std::shared_ptr<eng::Image> effect(std::string_view name) {
    const Recipe* r = recipe(name);
    if (!r) return nullptr;
    auto img = std::make_shared<eng::Image>(r->width, r->height);
    r->paint(*img);
    img->name = std::string(name);
    return img;
}

namespace {

// A splatter: a blob, a noisy circle with a few lobes; then droplets and streaks flung mostly upward.
struct Lobe {
    vec2 c;
    float r;
};
struct Drop {
    vec2 a, b;
    float r;
    // mid and bound form a circle enclosing the whole streak, thickness included; dropBins uses it
    // to find the bins it may touch.
    vec2 mid;
    float bound;
};
constexpr int kAngles = 512;  // steps of the blob's tabled radius around the circle
constexpr int kBins = 16;     // drop bins across and down; each 16 x 16 pixels

std::vector<Lobe> splatterLobes(Rng& rng, float R) {
    std::vector<Lobe> lobes;
    // Lobes and drops take their numbers from the same generator in turn, so an extra draw here
    // also changes the drops.
    for (int k = 0, count = rng.range(5, 9); k < count; ++k) {
        const float a = rng.range(0.0f, 2.0f * kPi);
        lobes.push_back({vec2(std::cos(a), std::sin(a)) * R * rng.range(0.7f, 1.1f), R * rng.range(0.2f, 0.45f)});
    }
    return lobes;
}

std::vector<Drop> splatterDrops(Rng& rng, float R) {
    std::vector<Drop> drops;
    // Spikes: tapering streaks out of the blob, the crown of a splash.
    for (int k = 0, count = rng.range(9, 15); k < count; ++k) {
        const float a = rng.range(0.0f, 2.0f * kPi);
        const vec2 dir(std::cos(a), std::sin(a));
        const float reach = R * rng.range(1.1f, 1.55f) + (dir.y > 0.3f ? 0.12f : 0.0f);
        // Starts at 0.7 R, inside the blob, so that the spike grows out of it without a gap.
        // Upward spikes reach 0.12 further.
        const vec2 from = dir * (R * 0.7f), to = dir * reach;
        const float r = rng.range(0.018f, 0.035f);
        drops.push_back({from, to, r, 0.5f * (from + to), 0.5f * glm::length(to - from) + r});
    }
    for (int k = 0, count = rng.range(20, 30); k < count; ++k) {
        // Spray angle: a cone around +y (the swipe direction), some all round.
        const bool forward = rng.value() < 0.7f;
        const float a = forward ? kPi * 0.5f + rng.range(-0.9f, 0.9f) : rng.range(0.0f, 2.0f * kPi);
        const vec2 dir(std::cos(a), std::sin(a));
        const float dist = R + rng.range(0.1f, 0.48f);
        const float r = rng.range(0.015f, 0.055f) * (1.2f - 0.7f * (dist - R) / 0.48f);
        const vec2 at = dir * dist;
        const bool streak = rng.value() < 0.35f;
        // A streak trails back towards the blob. Otherwise both ends coincide, which makes a round
        // dot whose bound is just r.
        const vec2 from = streak ? dir * (dist - rng.range(0.06f, 0.18f)) : at;
        drops.push_back({from, at, r, 0.5f * (from + at), 0.5f * glm::length(at - from) + r});
    }
    return drops;
}

/// The blob's radius by angle, tabled: it depends on nothing else.
std::vector<float> blobRadii(const Noise& n, float R, int variant) {
    // The extra entry repeats angle 0, so interpolation can read i0 + 1 at the last step. Sampling
    // noise on a circle instead of by angle makes the ends meet without a jump.
    std::vector<float> radius(kAngles + 1);
    for (int i = 0; i <= kAngles; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(kAngles);
        const vec2 ring(std::cos(a), std::sin(a));
        radius[static_cast<std::size_t>(i)] =
            R * (1.0f + 0.3f * n.fbm(ring * 1.6f + vec2(static_cast<float>(variant)), 3) + 0.08f * n.value(ring * 7.0f));
    }
    return radius;
}

/// Drops sorted into 16 x 16 pixel bins by reach: a drop further than 0.05 from a pixel can only
/// change it where the splatter is clear anyway.
std::vector<std::vector<std::size_t>> dropBins(const std::vector<Drop>& drops, float half) {
    std::vector<std::vector<std::size_t>> bins(kBins * kBins);
    for (std::size_t i = 0; i < drops.size(); ++i) {
        // Inverse of the mapping in splatter(), whose 0.08 shift appears here as 1.08; change both
        // together. A mid of (0, 0.5) lands at pixel (128, 74.24), in bin column 8 and row 4.
        const vec2 c((drops[i].mid.x + 1.0f) * half, (1.08f - drops[i].mid.y) * half);  // pixel centre
        const float r = (drops[i].bound + 0.05f) * half;
        for (int by = 0; by < kBins; ++by)
            for (int bx = 0; bx < kBins; ++bx) {
                const vec2 lo(static_cast<float>(bx * 16), static_cast<float>(by * 16));
                const vec2 nearest = glm::clamp(c, lo, lo + vec2(16.0f));
                // Clamping gives the point of the bin closest to the drop, so a drop is listed
                // wherever its padded circle touches the square.
                if (glm::length(c - nearest) <= r) bins[static_cast<std::size_t>(by * kBins + bx)].push_back(i);
            }
    }
    return bins;
}

}  // namespace

std::shared_ptr<eng::Image> splatter(int variant) {
    const Noise n(static_cast<std::uint32_t>(400 + variant));
    Rng rng(static_cast<std::uint64_t>(500 + variant));
    const float R = rng.range(0.38f, 0.46f);
    const std::vector<Lobe> lobes = splatterLobes(rng, R);
    const std::vector<Drop> drops = splatterDrops(rng, R);
    const std::vector<float> radius = blobRadii(n, R, variant);
    auto img = std::make_shared<eng::Image>(kSplatterSize, kSplatterSize);
    const float half = 128.0f, px = 1.0f / half;
    const std::vector<std::vector<std::size_t>> bins = dropBins(drops, half);
    paint::fillPremultiplied(*img, 0, 0, 256, 256, vec3(0.55f), [&](vec2 pix) {
        // The 0.08 moves the origin about 10 px below the middle of the image, leaving more room
        // for the upward spray.
        const vec2 p((pix.x - half) / half, (half - pix.y) / half + 0.08f);
        const float len = glm::length(p);
        // The added 1 keeps t positive: angles from -pi to pi become 256 to 768, which tw wraps
        // into one turn of the table. Straight down gives 0.75 * 512 = 384.
        const float t = (std::atan2(p.y, p.x) / (2.0f * kPi) + 1.0f) * static_cast<float>(kAngles);
        const float tw = t - std::floor(t / static_cast<float>(kAngles)) * static_cast<float>(kAngles);
        const auto i0 = static_cast<std::size_t>(std::min(static_cast<int>(tw), kAngles - 1));
        const float f = tw - static_cast<float>(i0);
        float d = len - (radius[i0] + (radius[i0 + 1] - radius[i0]) * f);
        for (const Lobe& l : lobes) {
            const float dl = sdf::circle(p, l.c, l.r);
            // A lobe further than the blend radius beyond the current surface would not change it,
            // so the union is skipped.
            if (dl < d + 0.08f) d = sdf::smoothUnite(d, dl, 0.08f);
        }
        for (std::size_t i :
             bins[static_cast<std::size_t>(static_cast<int>(pix.y) / 16 * kBins + static_cast<int>(pix.x) / 16)]) {
            const Drop& dr = drops[i];
            d = sdf::smoothUnite(d, sdf::segment(p, dr.a, dr.b, dr.r), 0.015f);
        }
        if (d > 0.012f + px) return vec4(0.0f);  // clear of the blob even with the ragged rim
        d += 0.012f * n.value(p * 30.0f);        // ragged rim
        const float cover = sdf::coverage(d, px);
        if (cover <= 0.0f) return vec4(0.0f);
        // Thin juice in the middle, pooled and darker at the rim.
        const float inside = saturate(-d / 0.06f);
        const float grey = 0.58f + 0.42f * smoothstep(0.0f, 1.0f, inside) - 0.06f * (0.5f + 0.5f * n.fbm(p * 6.0f, 3));
        // The rim is opaque and the middle thins to 0.82 from a depth of 0.06, about 8 px. Grey
        // runs the other way, dark at the rim.
        const float alpha = cover * (0.82f + 0.18f * (1.0f - inside));
        return vec4(vec3(grey) * alpha, alpha);
    });
    img->name = "splat/" + std::to_string(variant);
    return img;
}

}  // namespace assets::textures
