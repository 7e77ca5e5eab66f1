/*
 * Paints the texture of each thrown thing from code alone. fruit() matches the name to a builder,
 * which fills a FruitPaint with lambdas and swatch colours; render() then runs that recipe over
 * the atlas: skin square, flesh square, four swatches. Skin is worked out in two passes, broad
 * noise on a coarse grid and fine detail per texel. Inside a lambda every later mix or layer
 * covers the earlier ones, so the order of those lines is part of the picture. Noise and Rng are
 * given fixed seeds and no state is kept between calls.
 */
#include "assets/FruitTextures.h"

#include <cmath>
#include <functional>

#include "assets/FruitAtlas.h"
#include "assets/Glyphs.h"
#include "assets/Noise.h"
#include "assets/Paint.h"
#include "assets/Rng.h"
#include "assets/Sdf.h"

namespace assets::textures {

namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;
using paint::mix;
using paint::rgb;
using paint::smoothstep;
constexpr float kPi = 3.14159265f;
constexpr float kPx = 1.0f / atlas::kFleshRadiusPx;  // one pixel in flesh-disc units

/// What a texture is painted from.
struct FruitPaint {
    /// Smooth parts of the skin (up to four values) for direction d and uv; sampled every 4
    /// texels and interpolated, since low-frequency noise is most of a skin's cost. May be null.
    std::function<vec4(vec3 d, vec2 uv)> low;
    /// Skin colour for the unit direction d from the centre (pole +y), the skin square's uv and
    /// the interpolated smooth values.
    std::function<vec3(vec3 d, vec2 uv, vec4 low)> skin;
    /// Flesh colour at p in the disc (|p| = 1 at the rim, +y up).
    std::function<vec3(vec2 p)> flesh;
    /// Top and bottom colour of each of the four swatches.
    vec3 swatch[4][2] = {{rgb(110, 70, 35), rgb(60, 38, 18)},
                         {rgb(110, 190, 50), rgb(40, 110, 30)},
                         {rgb(70, 130, 40), rgb(30, 80, 20)},
                         {rgb(200, 205, 215), rgb(95, 100, 112)}};
};

/// Angle around +x (for fruit lying along x), radians.
float aroundX(vec3 d) { return std::atan2(d.z, d.y); }

/// A smooth step of `a` into `b` at the signed distance d (negative inside), 1-px wide.
vec3 layer(vec3 a, vec3 b, float d) { return mix(a, b, sdf::coverage(d, kPx)); }

/// Citrus peel pores: small pits, darker, with a lighter rim.
float pores(const Noise& n, vec3 d, float freq) {
    // The result is a relative change, not a colour: callers multiply by 1 + pores(), so a full
    // pit darkens by 16 % and a full rim brightens by 5 %. A higher `freq` gives smaller, denser
    // pits.
    const float v = n.value(d * freq);
    return -0.16f * smoothstep(0.35f, 0.75f, v) + 0.05f * smoothstep(-0.2f, -0.6f, v);
}

/// Citrus wheel: peel, pith, segments with membranes and juice sacs.
vec3 citrusFlesh(const Noise& n, vec2 p, vec3 peel, vec3 pith, vec3 pulp, int segments) {
    const float r = glm::length(p);
    const float a = std::atan2(p.y, p.x);
    const float sector = 2.0f * kPi / static_cast<float>(segments);
    // atan2 gives -pi to pi and fmod keeps the sign of its input, so five whole turns are added
    // first to keep it positive without shifting the segments. With 11 segments a sector is 0.571
    // rad and `local` runs from -0.286 to 0.286, with 0 on a divide.
    const float local = std::fmod(a + 10.0f * kPi, sector) - 0.5f * sector;
    const float membrane = std::abs(std::sin(local)) * r;  // distance to the nearest divide
    vec3 c = pulp * (0.9f + 0.12f * n.value(vec2(a * 9.0f, r * 14.0f)) + 0.08f * r);
    // Juice sacs: streaks running out from the centre.
    c *= 1.0f + 0.08f * n.value(vec2(a * 40.0f, r * 6.0f));
    // `membrane` is a length and not an angle, so the walls keep one width from core to rim. The
    // pith core, the pith ring from 0.87 and the peel from 0.93 follow in that order, each hiding
    // the ends of what lies below.
    c = layer(c, mix(pith, pulp, 0.25f), membrane - 0.018f);
    c = layer(c, pith, r - 0.09f);
    c = layer(c, pith, 0.87f - r);
    c = layer(c, peel, 0.93f - r);
    return c;
}

/// A teardrop seed pointing to the centre, at `where` in the disc.
float seed(vec2 p, vec2 where, float length, float width) {
    const vec2 q = p - where;
    // A radius that encloses the whole drop: its axis ends 0.35 of `length` from the middle and is
    // never padded by more than `width`. Since this runs for every seed at every flesh pixel, the
    // cheap squared test saves most of the work.
    const float reach = 0.5f * length + width + 0.02f;
    if (glm::dot(q, q) > reach * reach) return reach;  // far away: outside is all that matters
    // The drop's own y axis points at the disc's centre. `where` must not be the centre itself, as
    // a zero vector has no direction to normalize.
    const vec2 dir = glm::normalize(-where);
    const vec2 local(glm::dot(q, vec2(-dir.y, dir.x)), glm::dot(q, dir));
    // The padding shrinks towards the centre, which makes the point. For a watermelon seed (0.13
    // long, 0.07 wide) it is about 0.054 at the outer end of the axis and 0.037 at the inner end.
    return sdf::segment(local, vec2(0.0f, -length * 0.35f), vec2(0.0f, length * 0.35f), 0.0f) -
           width * (0.65f - 0.35f * std::clamp(local.y / length, -1.0f, 1.0f));
}

FruitPaint apple() {
    const Noise n(101);
    FruitPaint f;
    // The lambdas capture by value because they are called from render(), after this function's
    // locals are gone. Here x holds streaks, stretched from pole to pole by the small factor on
    // d.y, y holds broad blotches and z the tint round the stem.
    f.low = [=](vec3 d, vec2) {
        // Rounding can push d.y just past 1, where acos gives NaN, hence the clamp. The tint falls
        // off as a bell: 1 at the pole and about 0.37 at 0.22 rad from it.
        const float nearStem = std::acos(std::clamp(d.y, -1.0f, 1.0f)) / 0.22f;
        return vec4(n.fbm(vec3(d.x * 7.0f, d.y * 1.6f, d.z * 7.0f), 3), n.fbm(d * 1.3f + vec3(4.0f), 3),
                    std::exp(-nearStem * nearStem), 0);
    };
    f.skin = [=](vec3 d, vec2, vec4 low) {
        vec3 c = mix(rgb(215, 28, 36), rgb(140, 8, 22), smoothstep(-0.15f, 0.55f, low.x));
        c = mix(c, rgb(235, 150, 40), 0.4f * smoothstep(0.25f, 0.8f, low.y));
        c = mix(c, rgb(150, 140, 40), 0.7f * low.z);
        // Speckles at this frequency are too fine for the 4-texel grid of `low`, which would blur
        // them away, so they are sampled for each texel.
        c = mix(c, rgb(250, 210, 150), 0.55f * smoothstep(0.72f, 0.9f, n.value(d * 38.0f)));
        return c;
    };
    f.flesh = [=](vec2 p) {
        const float r = glm::length(p);
        vec3 c = mix(rgb(252, 246, 214), rgb(245, 232, 170), smoothstep(0.4f, 0.95f, r));
        c *= 1.0f + 0.03f * n.value(p * 18.0f);
        // Core: a soft oval, faint vessels, a stem channel and two seeds.
        const float core = glm::length((p - vec2(0.0f, 0.05f)) / vec2(0.3f, 0.44f)) - 1.0f;
        // `core` is measured in units of the oval's radii, so it is scaled by about the smaller
        // radius to act as a distance. The 3-pixel edge keeps the oval soft.
        c = mix(c, rgb(238, 228, 160), 0.6f * sdf::coverage(core * 0.3f, kPx * 3.0f));
        c = layer(c, rgb(215, 205, 140), sdf::ring(p, vec2(0.0f), 0.62f, 0.006f));
        c = layer(c, rgb(228, 214, 150), sdf::segment(p, vec2(0.0f, 0.45f), vec2(0.0f, 1.0f), 0.025f));
        for (float sx : {-1.0f, 1.0f}) {
            const vec2 at(sx * 0.1f, -0.02f);
            // The padding varies with height: about 0.07 at the lower end and 0.028 at the upper
            // one, so each pip is round below and pointed above.
            const float s = sdf::segment(p, at + vec2(0.0f, -0.1f), at + vec2(sx * 0.015f, 0.08f), 0.0f) -
                            0.055f * (0.9f - 0.4f * std::clamp((p.y - at.y) / 0.1f, -1.0f, 1.0f));
            c = layer(c, rgb(95, 52, 25), s);
            // Adding 0.025 to the distance pulls the outline in by that much, leaving a dark edge
            // around the lighter middle.
            c = layer(c, rgb(150, 95, 55), s + 0.025f);
        }
        // The peel comes last because the stem channel is drawn right out to the rim and has to
        // end beneath it.
        c = layer(c, rgb(200, 30, 35), 0.965f - r);
        return c;
    };
    // Just the first swatch is replaced; the others keep the defaults from FruitPaint.
    f.swatch[0][0] = rgb(120, 85, 45);
    f.swatch[0][1] = rgb(70, 48, 22);
    return f;
}

FruitPaint orange() {
    const Noise n(102);
    FruitPaint f;
    f.low = [=](vec3 d, vec2) {
        const float nearStem = std::acos(std::clamp(d.y, -1.0f, 1.0f)) / 0.1f;
        return vec4(n.fbm(d * 2.0f, 3), std::exp(-nearStem * nearStem), 0, 0);
    };
    f.skin = [=](vec3 d, vec2, vec4 low) {
        // The noise swings around 0, so halving it and adding 0.5 centres the blend midway between
        // the two colours. The other skins use the same idiom.
        vec3 c = mix(rgb(255, 128, 8), rgb(255, 162, 28), 0.5f + 0.5f * low.x);
        c *= 1.0f + pores(n, d, 55.0f);
        c = mix(c, rgb(120, 120, 30), low.y);
        return c;
    };
    f.flesh = [=](vec2 p) { return citrusFlesh(n, p, rgb(250, 125, 10), rgb(255, 238, 205), rgb(255, 145, 18), 11); };
    f.swatch[2][0] = rgb(120, 140, 50);
    f.swatch[2][1] = rgb(70, 90, 25);
    return f;
}

// Shared by lemon and lime. `seed` is the noise seed here and hides the seed() function. `dark`
// serves twice, as the deeper skin tone and as the peel in the cut face.
FruitPaint citrus(std::uint32_t seed, vec3 light, vec3 dark, vec3 pith, vec3 pulp, vec3 tips) {
    const Noise n(seed);
    FruitPaint f;
    f.low = [=](vec3 d, vec2) { return vec4(n.fbm(d * 2.2f, 3), 0, 0, 0); };
    f.skin = [=](vec3 d, vec2, vec4 low) {
        vec3 c = mix(dark, light, 0.5f + 0.5f * low.x);
        c *= 1.0f + pores(n, d, 60.0f);
        // These fruit lie along x, so their ends are where |d.x| nears 1; the tint starts at 0.9
        // and reaches its full 60 % at 0.99.
        c = mix(c, tips, 0.6f * smoothstep(0.9f, 0.99f, std::abs(d.x)));
        return c;
    };
    f.flesh = [=](vec2 p) { return citrusFlesh(n, p, dark, pith, pulp, 10); };
    return f;
}

FruitPaint watermelon() {
    const Noise n(105);
    FruitPaint f;
    f.low = [=](vec3 d, vec2) { return vec4(n.fbm(d * 2.5f, 3), 0, 0, 0); };
    f.skin = [=](vec3 d, vec2, vec4 low) {
        const float a = aroundX(d);
        const float wobble = 1.6f * low.x + 0.35f * n.value(d * 14.0f);
        // The angle jumps from pi to -pi behind the fruit. A whole number of stripes, 8, gives the
        // sine the same value on both sides; a fractional count would show a break there. The
        // wobble comes from the direction, so it joins up as well.
        const float stripe = std::sin(a * 8.0f + wobble);
        vec3 c = mix(rgb(30, 85, 28), rgb(125, 180, 70), smoothstep(0.25f, 0.55f, stripe));
        c *= 0.92f + 0.1f * n.value(d * 20.0f);
        c = mix(c, rgb(150, 160, 70), 0.6f * smoothstep(0.985f, 0.998f, std::abs(d.x)));
        return c;
    };
    std::vector<vec2> seeds;
    // The seeds are placed once, here, and the flesh lambda keeps its own copy of the list. With a
    // fixed start value the layout does not depend on when or how often the texture is built.
    Rng rng(7);
    for (int ringNo = 0; ringNo < 2; ++ringNo) {
        const int count = ringNo == 0 ? 13 : 7;
        const float rr = ringNo == 0 ? 0.56f : 0.3f;
        for (int k = 0; k < count; ++k) {
            // The jitter is a fraction of the spacing, so neighbours in a ring stay at least 0.6
            // of a step apart. In the outer ring of 13 a step is 0.483 rad and the shift at most
            // 0.097.
            const float a = 2.0f * kPi * (static_cast<float>(k) + rng.range(-0.2f, 0.2f)) / static_cast<float>(count);
            seeds.push_back((rr + rng.range(-0.05f, 0.05f)) * vec2(std::cos(a), std::sin(a)));
        }
    }
    f.flesh = [=](vec2 p) {
        const float r = glm::length(p);
        vec3 c = mix(rgb(240, 55, 65), rgb(225, 35, 50), smoothstep(0.0f, 0.8f, r));
        c *= 1.0f + 0.05f * n.value(p * 25.0f);
        c = mix(c, rgb(250, 150, 140), smoothstep(0.78f, 0.86f, r));
        c = layer(c, rgb(225, 240, 180), 0.86f - r);
        c = layer(c, rgb(120, 170, 70), 0.93f - r);
        c = layer(c, rgb(35, 90, 30), 0.96f - r);
        for (const vec2& at : seeds) {
            const float s = seed(p, at, 0.13f, 0.07f);
            // Skips both layers for pixels outside the seed. The highlight can be skipped too
            // because it lies wholly within the seed's outline.
            if (s > kPx) continue;
            c = layer(c, rgb(25, 18, 15), s);
            c = layer(c, rgb(90, 70, 60), sdf::circle(p, at + vec2(-0.012f, 0.02f), 0.012f));
        }
        return c;
    };
    f.swatch[0][0] = rgb(120, 140, 60);
    f.swatch[0][1] = rgb(80, 90, 40);
    return f;
}

FruitPaint kiwi() {
    const Noise n(106);
    FruitPaint f;
    f.low = [=](vec3 d, vec2) { return vec4(n.fbm(d * 3.0f, 3), 0, 0, 0); };
    f.skin = [=](vec3 d, vec2, vec4 low) {
        vec3 c = mix(rgb(95, 62, 30), rgb(150, 108, 60), 0.5f + 0.5f * low.x);
        // Fuzz only scales the brightness, between 0.85 and 1.15 for noise from -1 to 1.
        c *= 0.85f + 0.3f * (0.5f + 0.5f * n.value(d * 70.0f));  // fuzz
        c = mix(c, rgb(190, 150, 100), 0.5f * smoothstep(0.75f, 0.95f, n.value(d * 110.0f)));
        return c;
    };
    std::vector<vec2> seeds;
    Rng rng(11);
    for (int k = 0; k < 34; ++k) {
        const float sa = 2.0f * kPi * (static_cast<float>(k) + rng.range(-0.3f, 0.3f)) / 34.0f;
        seeds.push_back((0.31f + rng.range(-0.04f, 0.05f)) * vec2(std::cos(sa), std::sin(sa)));
    }
    f.flesh = [=](vec2 p) {
        const float r = glm::length(p);
        const float a = std::atan2(p.y, p.x);
        vec3 c = mix(rgb(175, 215, 70), rgb(105, 180, 35), smoothstep(0.2f, 0.7f, r));
        c = mix(c, rgb(80, 150, 30), smoothstep(0.85f, 0.95f, r));
        // Pale rays from the core.
        c = mix(c, rgb(200, 230, 120), 0.35f * smoothstep(0.6f, 1.0f, n.value(vec2(a * 12.0f, r * 3.0f))) * (1.0f - r));
        const float core = glm::length(p / vec2(0.16f, 0.2f)) - 1.0f;
        c = mix(c, rgb(245, 245, 210), sdf::coverage(core * 0.15f, kPx * 2.0f));
        // The seed middles lie between 0.27 and 0.36 from the centre and no seed reaches further
        // than about 0.051 from its middle, so all of them fit between 0.2 and 0.43. Pixels
        // elsewhere avoid testing 34 seeds. Widening the jitter or the seeds means widening this
        // band.
        if (r > 0.2f && r < 0.43f)
            for (const vec2& at : seeds) c = layer(c, rgb(20, 16, 10), seed(p, at, 0.06f, 0.03f));
        c = layer(c, rgb(110, 75, 35), 0.965f - r);
        return c;
    };
    return f;
}

FruitPaint stoneFruit(std::uint32_t s, bool peach) {
    const Noise n(s);
    FruitPaint f;
    // The peach reads x alone; the plum reads y and z.
    f.low = [=](vec3 d, vec2) { return vec4(n.fbm(d * 2.0f, 3), n.fbm(d * 2.5f, 3), n.fbm(d * 4.0f + vec3(3.0f), 3), 0); };
    f.skin = [=](vec3 d, vec2, vec4 low) {
        if (peach) {
            // The blush gathers on the -z side and towards the top, with noise breaking its edge.
            // Straight at -z with no noise the sum is 0.8, a full blush; at +z it is -0.8, none.
            const float blush = smoothstep(-0.2f, 0.8f, -0.8f * d.z + 0.4f * d.y + 0.6f * low.x);
            vec3 c = mix(rgb(255, 190, 80), rgb(232, 62, 52), blush);
            c = mix(c, rgb(170, 30, 40), blush * 0.7f * smoothstep(0.6f, 0.85f, n.value(d * 45.0f)));
            c *= 0.96f + 0.06f * n.value(d * 90.0f);
            return c;
        }
        vec3 c = mix(rgb(70, 15, 70), rgb(110, 28, 92), 0.5f + 0.5f * low.y);
        c = mix(c, rgb(150, 125, 185), 0.35f * smoothstep(0.0f, 0.7f, low.z));
        c = mix(c, rgb(220, 200, 160), 0.5f * smoothstep(0.8f, 0.95f, n.value(d * 60.0f)));
        return c;
    };
    f.flesh = [=](vec2 p) {
        const float r = glm::length(p);
        vec3 c = peach ? mix(rgb(255, 190, 70), rgb(255, 165, 55), smoothstep(0.5f, 0.95f, r))
                       : mix(rgb(250, 200, 70), rgb(225, 75, 70), smoothstep(0.7f, 0.96f, r));
        c *= 1.0f + 0.04f * n.value(p * 20.0f);
        const float stone = glm::length(p / (peach ? vec2(0.3f, 0.38f) : vec2(0.22f, 0.32f))) - 1.0f;
        // The red halo is strongest at the stone and gone at 1.5 times its radii. It also tints
        // the stone's own area, so it has to be painted before the stone.
        if (peach) c = mix(c, rgb(230, 80, 55), 0.8f * (1.0f - smoothstep(0.0f, 0.5f, stone)));
        const float wrinkle = 0.5f + 0.5f * n.fbm(p * 14.0f, 3);
        c = mix(c, mix(rgb(150, 85, 45), rgb(95, 50, 25), wrinkle), sdf::coverage(stone * 0.25f, kPx));
        c = layer(c, peach ? rgb(230, 90, 50) : rgb(90, 20, 75), 0.965f - r);
        return c;
    };
    return f;
}

FruitPaint pineapple() {
    const Noise n(109);
    FruitPaint f;
    // `low` is left null, so the third argument is zero and goes unnamed.
    f.skin = [=](vec3 d, vec2 uv, vec4) {
        // Fruitlets on two crossing spirals, the same lattice the mesh's bumps follow.
        const float th = kPi * uv.y;
        // One turn of u adds 8 to both g1 and g2, and a whole number is what lets the lattice
        // lines meet where u wraps. Down the full height t runs from 0 to 9. At uv (0.5, 0.5) a is
        // 0 and t is 4.5, so g1 = 4.5 and g2 = -4.5.
        const float a = (2.0f * kPi * uv.x - kPi) * 8.0f / (2.0f * kPi), t = th / kPi * 9.0f;
        const float g1 = a + t, g2 = a - t;
        // The position within a fruitlet, -0.5 to 0.5 on both axes with 0 in the middle. floor,
        // unlike a cast, also works for negative values: -4.5 gives -5, hence 0 here.
        const vec2 f2(g1 - std::floor(g1) - 0.5f, g2 - std::floor(g2) - 0.5f);
        // The larger of the two offsets grows in square contours to 0.5 at the border, so the dark
        // groove painted from it follows the fruitlet's outline.
        const float edge = std::max(std::abs(f2.x), std::abs(f2.y));
        const float cell = n.hash01(static_cast<int>(std::floor(g1)), static_cast<int>(std::floor(g2)));
        vec3 c = mix(rgb(215, 150, 35), rgb(175, 125, 35), cell);
        c = mix(c, rgb(120, 135, 40), 0.6f * smoothstep(0.2f, 0.9f, -d.y) + 0.3f * smoothstep(0.6f, 0.95f, d.y));
        c = mix(c, rgb(240, 190, 70), 0.5f * (1.0f - smoothstep(0.0f, 0.3f, glm::length(f2 - vec2(0.1f, 0.1f)))));
        c = mix(c, rgb(85, 52, 20), smoothstep(0.36f, 0.5f, edge));
        c = mix(c, rgb(70, 40, 15), 1.0f - smoothstep(0.07f, 0.11f, glm::length(f2 + vec2(0.05f, 0.0f))));
        return c;
    };
    f.flesh = [=](vec2 p) {
        const float r = glm::length(p);
        const float a = std::atan2(p.y, p.x);
        vec3 c = rgb(255, 214, 70) * (0.95f + 0.08f * n.value(vec2(a * 30.0f, r * 5.0f)));
        c = mix(c, rgb(255, 238, 160), 1.0f - smoothstep(0.16f, 0.26f, r));
        c = mix(c, rgb(235, 190, 60), smoothstep(0.75f, 0.9f, r));
        c = layer(c, rgb(170, 130, 40), 0.92f - r);
        if (r > 0.85f) {  // the eyes along the rind, one every 1/22 turn
            const float sector = 2.0f * kPi / 22.0f;
            // Snapping to the closest multiple of the sector means one circle test instead of 22.
            // That is enough because the eyes are about 0.26 apart and only 0.03 in radius. They
            // span 0.87 to 0.93, inside the r > 0.85 test.
            const float ea = std::round(a / sector) * sector;
            c = layer(c, rgb(90, 60, 25), sdf::circle(p, 0.9f * vec2(std::cos(ea), std::sin(ea)), 0.03f));
        }
        c = layer(c, rgb(110, 80, 30), 0.97f - r);
        return c;
    };
    f.swatch[1][0] = rgb(90, 170, 60);
    f.swatch[1][1] = rgb(30, 95, 40);
    f.swatch[2][0] = rgb(130, 200, 80);
    f.swatch[2][1] = rgb(50, 120, 50);
    return f;
}

FruitPaint coconut() {
    const Noise n(110);
    FruitPaint f;
    // Used by both the skin and the husk ring of the cut face, so the two match. Noise changes
    // quickly across x and z but slowly along y, which draws it out into strands from pole to
    // pole.
    auto hair = [=](vec3 d, float patch) {
        const float strands = n.value(vec3(d.x * 26.0f, d.y * 3.0f, d.z * 26.0f)) +
                              0.5f * n.value(vec3(d.x * 55.0f, d.y * 6.0f, d.z * 55.0f));
        vec3 c = mix(rgb(70, 42, 20), rgb(150, 100, 55), 0.5f + 0.35f * strands);
        return c * (0.9f + 0.15f * patch);
    };
    f.low = [=](vec3 d, vec2) { return vec4(n.fbm(d * 3.0f, 2), 0, 0, 0); };
    f.skin = [=](vec3 d, vec2, vec4 low) {
        vec3 c = hair(d, low.x);
        for (int k = 0; k < 3; ++k) {
            const float a = 2.0f * kPi * static_cast<float>(k) / 3.0f;
            // Three eyes, a third of a turn apart, each tilted about 0.2 rad from the bottom pole.
            const vec3 eye = glm::normalize(vec3(0.2f * std::sin(a), -1.0f, 0.2f * std::cos(a)));
            c = mix(c, rgb(40, 22, 10), 1.0f - smoothstep(0.05f, 0.09f, glm::length(d - eye)));
        }
        return c;
    };
    f.flesh = [=](vec2 p) {
        const float r = glm::length(p);
        vec3 c = mix(rgb(225, 235, 238), rgb(200, 212, 220), smoothstep(0.0f, 0.6f, r));
        // From the inside out: the hollow up to 0.6, a thin edge, white meat from 0.63, shell from
        // 0.84 and husk from 0.9. Each layer paints everything beyond its radius, so they must go
        // in this order.
        c = layer(c, rgb(235, 232, 222), 0.6f - r);
        c = layer(c, rgb(252, 250, 244), 0.63f - r);
        c = layer(c, rgb(85, 50, 25), 0.84f - r);
        // The disc is taken as the plane y = 0, so the strands are seen end on. The radius test
        // spares the noise lookups where no husk shows.
        if (r > 0.88f) c = layer(c, hair(vec3(p.x, 0.0f, p.y), 0.0f) * 0.9f, 0.9f - r);
        return c;
    };
    return f;
}

FruitPaint banana(vec3 yellow, vec3 shade, vec3 neck, vec3 tip, bool frosty) {
    const Noise n(111);
    FruitPaint f;
    // Around the banana u wraps, so noise is taken on a cylinder: no seam where u meets 1.
    auto around = [](vec2 uv, float perTurn, float along) {
        // The circle's circumference equals `perTurn`, so that many noise units pass in one turn
        // whatever the scale along the length.
        const float r = perTurn / (2.0f * kPi), a = 2.0f * kPi * uv.x;
        return vec3(r * std::cos(a), r * std::sin(a), uv.y * along);
    };
    f.low = [=](vec3, vec2 uv) { return vec4(n.fbm(around(uv, 10.0f, 3.0f), 3), 0, 0, 0); };
    f.skin = [=](vec3, vec2 uv, vec4 low) {
        // u runs around the banana, v along it from the tip (0) to the stem end (1).
        const float rib = std::abs(std::fmod(uv.x * 5.0f + 0.5f, 1.0f) - 0.5f);  // 0 on a rib
        vec3 c = mix(shade, yellow, 0.65f + 0.35f * low.x);
        c = mix(c, shade * 0.8f, 0.6f * (1.0f - smoothstep(0.0f, 0.06f, rib)));
        c = mix(c, neck, smoothstep(0.75f, 0.97f, uv.y));
        c = mix(c, tip, 1.0f - smoothstep(0.03f, 0.08f, uv.y));
        if (frosty)
            c = mix(c, vec3(1.0f), 0.5f * smoothstep(0.6f, 0.9f, n.value(around(uv, 60.0f, 40.0f))));
        else
            c = mix(c, tip, 0.7f * smoothstep(0.8f, 0.92f, n.value(around(uv, 40.0f, 30.0f))));
        return c;
    };
    f.flesh = [=](vec2 p) {
        const float r = glm::length(p);
        vec3 c = mix(rgb(255, 248, 210), rgb(250, 235, 180), smoothstep(0.2f, 0.85f, r));
        const float a = std::atan2(p.y, p.x);
        // The core has three lobes: its edge is at 0.25 at angle 0 and a third of a turn either
        // way, and at 0.15 between them.
        const float lobe = 0.2f + 0.05f * std::cos(3.0f * a);
        c = mix(c, rgb(235, 215, 160), 1.0f - smoothstep(lobe - 0.03f, lobe, r));
        c = layer(c, rgb(150, 110, 70), sdf::circle(p, vec2(0.0f), 0.04f));
        c = layer(c, yellow, 0.9f - r);
        return c;
    };
    f.swatch[0][0] = mix(neck, rgb(90, 70, 30), 0.5f);
    f.swatch[0][1] = rgb(60, 45, 25);
    return f;
}

FruitPaint bomb(bool minusTen) {
    const Noise n(minusTen ? 113 : 112);
    FruitPaint f;
    f.low = [=](vec3 d, vec2) { return vec4(n.fbm(d * 3.0f, 3), 0, 0, 0); };
    f.skin = [=](vec3 d, vec2, vec4 low) {
        vec3 c = minusTen ? mix(rgb(70, 10, 16), rgb(120, 18, 26), 0.5f + 0.5f * low.x)
                          : mix(rgb(22, 24, 32), rgb(44, 47, 60), 0.5f + 0.5f * low.x);
        c *= 0.92f + 0.1f * n.value(vec3(d.x * 40.0f, d.y * 8.0f, d.z * 40.0f));
        if (minusTen) {
            // A yellow badge with the mark, front and back, seen flat from the camera.
            const vec2 q = d.z < 0.0f ? vec2(d.x, d.y) : vec2(-d.x, d.y);
            const float depth = std::abs(d.z);
            const float badge = depth > 0.3f ? sdf::roundBox(q, vec2(0.0f), vec2(0.62f, 0.36f), 0.16f) : 1.0f;
            if (badge < 0.05f) {
                // Dark border, 0.04 wider than the badge, then the yellow, then the mark. The 0.05
                // test above leaves room for the border and its soft edge.
                c = layer(c, rgb(20, 10, 10), badge - 0.04f);
                c = layer(c, rgb(255, 205, 40), badge);
                // Dividing the point draws the glyph at 0.78 of its size; multiplying the result
                // turns it back into a distance in q's units, so the edge keeps the same softness
                // as the badge.
                c = layer(c, rgb(25, 20, 20), glyphs::minusTen(q / 0.78f) * 0.78f);
            }
        } else {
            // A faint band of rivets round the shoulder.
            const float lat = std::acos(std::clamp(d.y, -1.0f, 1.0f));
            // The ring is measured in radians from the top pole: full strength within 0.012 of
            // 0.62 and gone at 0.02.
            c = mix(c, rgb(70, 74, 90), 0.5f * (1.0f - smoothstep(0.012f, 0.02f, std::abs(lat - 0.62f))));
        }
        return c;
    };
    f.flesh = [=](vec2 p) {
        const float r = glm::length(p);
        vec3 c = mix(rgb(255, 225, 90), rgb(255, 120, 20), smoothstep(0.0f, 0.35f, r));
        c = mix(c, rgb(120, 20, 10), smoothstep(0.3f, 0.7f, r));
        c = mix(c, rgb(20, 16, 16), smoothstep(0.6f, 0.8f, r));
        // Cracks follow the lines where the noise passes through 0, since its absolute value is
        // small only near them. They fade out with r before the shell.
        const float crack = std::abs(n.fbm(p * 5.0f, 3));
        c = mix(c, rgb(255, 140, 30), (1.0f - smoothstep(0.02f, 0.06f, crack)) * (1.0f - smoothstep(0.55f, 0.85f, r)));
        c = layer(c, minusTen ? rgb(90, 14, 20) : rgb(35, 37, 48), 0.9f - r);
        return c;
    };
    f.swatch[0][0] = rgb(200, 170, 120);  // fuse: rope, charred towards the tip
    f.swatch[0][1] = rgb(60, 45, 30);
    return f;
}

// Runs a recipe over the whole atlas. `skin` and `flesh` must be set, as calling an empty
// std::function throws; `low` alone is checked and may be left out.
std::shared_ptr<eng::Image> render(const FruitPaint& f) {
    auto img = std::make_shared<eng::Image>(atlas::kWidth, atlas::kHeight);
    const int s = atlas::kSkinSize;
    // The direction from the centre for each skin texel, from per-row and per-column tables.
    std::vector<vec2> rowTrig(static_cast<std::size_t>(s)), colTrig(static_cast<std::size_t>(s));
    // Tables are indexed by texel and hold the values at texel centres, which replaces four
    // trigonometric calls per skin texel with two lookups.
    for (int i = 0; i < s; ++i) {
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(s);
        rowTrig[static_cast<std::size_t>(i)] = vec2(std::sin(kPi * t), std::cos(kPi * t));
        colTrig[static_cast<std::size_t>(i)] = vec2(std::sin(2.0f * kPi * t), std::cos(2.0f * kPi * t));
    }
    // The smooth values on a grid every 4 texels (grid point k sits at texel coordinate 4k).
    constexpr int kStep = 4;
    // The extra point closes the far edge: a side of 256 gives 65 points, the last at uv 1. This
    // relies on the side being a multiple of 4. Without `low` the grid stays at zero.
    const int g = s / kStep + 1;
    std::vector<vec4> low(static_cast<std::size_t>(g * g), vec4(0.0f));
    if (f.low)
        for (int j = 0; j < g; ++j)
            for (int i = 0; i < g; ++i) {
                const vec2 uv(static_cast<float>(i * kStep) / static_cast<float>(s),
                              static_cast<float>(j * kStep) / static_cast<float>(s));
                // The same mapping as the tables: v goes from pole to pole, u once around. Both
                // must agree, or the smooth colours would slide against the fine detail.
                const float th = kPi * uv.y, ph = 2.0f * kPi * uv.x;
                low[static_cast<std::size_t>(j * g + i)] =
                    f.low(vec3(std::sin(th) * std::sin(ph), std::cos(th), std::sin(th) * std::cos(ph)), uv);
            }
    paint::fillOpaque(*img, 0, 0, s, s, [&](vec2 px) {
        const vec2 th = rowTrig[static_cast<std::size_t>(px.y)], ph = colTrig[static_cast<std::size_t>(px.x)];
        const vec2 q = px / static_cast<float>(kStep);
        // The cap at g - 2 keeps i + 1 and j + 1 inside the grid. Texel coordinate 10.5 gives q =
        // 2.625, so it blends points 2 and 3 with a weight of 0.625 on the latter.
        const int i = std::min(static_cast<int>(q.x), g - 2), j = std::min(static_cast<int>(q.y), g - 2);
        const float fx = q.x - static_cast<float>(i), fy = q.y - static_cast<float>(j);
        const auto at = [&](int a, int b) { return low[static_cast<std::size_t>(b * g + a)]; };
        const vec4 l = glm::mix(glm::mix(at(i, j), at(i + 1, j), fx), glm::mix(at(i, j + 1), at(i + 1, j + 1), fx), fy);
        return f.skin(vec3(th.x * ph.x, th.y, th.x * ph.y), px / static_cast<float>(s), l);
    });
    // Outside the disc each pixel takes the rim's colour at its angle, for clean filtering.
    constexpr int kRimSteps = 720;
    std::vector<vec3> rim(kRimSteps);
    for (int i = 0; i < kRimSteps; ++i) {
        const float a = 2.0f * kPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(kRimSteps);
        rim[static_cast<std::size_t>(i)] = f.flesh(vec2(std::cos(a), std::sin(a)));
    }
    paint::fillOpaque(*img, s, 0, s, s, [&](vec2 px) {
        // `px` counts from the corner of the filled square, while the disc's centre is given in
        // whole-image pixels, so the square's offset is added first. y is then flipped because
        // image rows run downwards and the recipes have +y up.
        vec2 p = (px + vec2(static_cast<float>(s), 0.0f) - atlas::kFleshCentrePx) / atlas::kFleshRadiusPx;
        p.y = -p.y;
        if (glm::dot(p, p) <= 1.0f) return f.flesh(p);
        const float a = std::atan2(p.y, p.x);
        // Negative angles are moved up by a turn: -pi/2 becomes 3 pi/2, which is step 540. An
        // angle rounded up to a full turn would give 720, so the index is clamped.
        const int i = static_cast<int>((a < 0.0f ? a + 2.0f * kPi : a) / (2.0f * kPi) * static_cast<float>(kRimSteps));
        return rim[static_cast<std::size_t>(std::clamp(i, 0, kRimSteps - 1))];
    });
    // Swatches go on after the squares, so they win wherever they share pixels. Each runs from its
    // first colour at the top to its second at the bottom.
    for (int i = 0; i < 4; ++i) {
        const glm::ivec2 at = atlas::swatchPx(i);
        paint::fillOpaque(*img, at.x, at.y, atlas::kSwatchSize, atlas::kSwatchSize, [&](vec2 px) {
            return mix(f.swatch[i][0], f.swatch[i][1], px.y / static_cast<float>(atlas::kSwatchSize));
        });
    }
    return img;
}

}  // namespace

// Names are matched exactly, and an unknown one returns before any pixels are allocated. Every
// call paints a new image, so a caller that needs it again should hold on to the result. Related
// kinds share a builder and differ in its arguments.
std::shared_ptr<eng::Image> fruit(std::string_view kind) {
    FruitPaint f;
    if (kind == "apple")
        f = apple();
    else if (kind == "orange")
        f = orange();
    else if (kind == "lemon")
        f = citrus(103, rgb(255, 232, 60), rgb(240, 200, 20), rgb(255, 250, 215), rgb(255, 232, 95), rgb(200, 210, 60));
    else if (kind == "lime")
        f = citrus(104, rgb(140, 205, 50), rgb(60, 140, 30), rgb(230, 245, 200), rgb(165, 215, 75), rgb(90, 150, 40));
    else if (kind == "watermelon")
        f = watermelon();
    else if (kind == "kiwi")
        f = kiwi();
    else if (kind == "peach")
        f = stoneFruit(107, true);
    else if (kind == "plum")
        f = stoneFruit(108, false);
    else if (kind == "pineapple")
        f = pineapple();
    else if (kind == "coconut")
        f = coconut();
    else if (kind == "banana")
        f = banana(rgb(255, 222, 60), rgb(225, 170, 30), rgb(165, 190, 55), rgb(70, 48, 25), false);
    else if (kind == "banana_freeze")
        f = banana(rgb(200, 235, 255), rgb(110, 175, 235), rgb(150, 210, 250), rgb(40, 80, 140), true);
    else if (kind == "banana_frenzy")
        f = banana(rgb(255, 150, 40), rgb(230, 70, 20), rgb(255, 190, 60), rgb(110, 30, 10), false);
    else if (kind == "banana_double")
        f = banana(rgb(255, 200, 45), rgb(195, 115, 8), rgb(255, 232, 130), rgb(130, 70, 8), true);
    else if (kind == "bomb/round")
        f = bomb(false);
    else if (kind == "bomb/minus10")
        f = bomb(true);
    else
        return nullptr;
    auto img = render(f);
    img->name = std::string(kind);
    return img;
}

}  // namespace assets::textures
