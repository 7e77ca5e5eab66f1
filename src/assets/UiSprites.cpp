/*
 * Describes the UI's drawn sprites as a list of SpriteSpec entries; pixels appear only when an
 * atlas later calls each entry's paint function. Most helpers set a size, 9-slice border and bleed
 * colour, then store a paint function holding copies of its inputs, since it runs after the helper
 * has returned. For each pixel centre that function measures distances to shapes, turns them into
 * coverage and stacks layers back to front in premultiplied colour. Glyph drawings use icon units
 * with y up, while buttons, panels, the ribbon and sliders work in pixels with y down. The blade
 * table also supplies the swatches' names and colours.
 */
#include "assets/UiSprites.h"

#include <cmath>
#include <string>

#include "assets/Glyphs.h"
#include "assets/Paint.h"
#include "assets/Sdf.h"

namespace assets::ui {

namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;
using paint::kInk;
using paint::mix;
using paint::over;
using paint::rgb;
using paint::saturate;
using paint::smoothstep;

/// Icon units of pixel p in a w x h sprite: -1..1 across the shorter side, +y up.
vec2 iconUnits(vec2 p, int w, int h) {
    // Dividing both axes by half the shorter side keeps circles round; in a sprite that isn't
    // square the longer axis runs past 1. Image rows count downwards, so y is subtracted from the
    // middle. In a 96 x 96 sprite the pixel centre (48.5, 0.5) becomes about (0.01, 0.99), at the
    // top edge.
    const float half = 0.5f * static_cast<float>(std::min(w, h));
    return vec2((p.x - 0.5f * static_cast<float>(w)) / half, (0.5f * static_cast<float>(h) - p.y) / half);
}

/// A glyph with a gradient fill, an outline `ow` thick and a soft drop shadow.
template <class F>
vec4 styled(const F& shape, vec2 p, float px, vec3 top, vec3 bottom, vec3 outline = kInk, float ow = 0.085f) {
    // px is the width of one pixel in the units of p, so a caller that scales p must scale px by
    // the same factor. The early exit relies on shape changing no faster than the distance moved;
    // a stretched field could lose part of its shadow.
    const float d = shape(p);
    // The shadow is offset by 0.076 and blurred over 0.12: beyond that nothing shows.
    if (d - ow > 0.076f + 0.06f) return vec4(0.0f);
    vec4 c(0.0f);
    // Sampling at p + (-0.03, 0.07) shifts the shadow the opposite way: right and down, as y
    // points up. Subtracting ow casts it from the outlined glyph, not the bare one. The fade runs
    // from 0.06 inside that edge to 0.06 outside.
    const float shadow = shape(p + vec2(-0.03f, 0.07f)) - ow;
    c = over(c, vec3(0.0f), saturate(0.5f - shadow / 0.12f), 0.4f);
    // This covers the whole glyph grown by ow, not just a ring. The fill goes on afterwards and
    // leaves a rim of width ow showing, so the two layers can't be swapped.
    c = over(c, outline, sdf::coverage(d - ow, px));
    // The gradient is pure bottom colour below y = -0.83 and pure top colour above 0.83. The gloss
    // fades in with depth, reaching full strength 0.125 inside the edge, so it doesn't touch the
    // outline.
    vec3 fill = mix(bottom, top, saturate(0.5f + 0.6f * p.y));
    // A gloss on the upper half of the glyph.
    fill = mix(fill, vec3(1.0f), 0.18f * smoothstep(0.0f, 0.4f, p.y) * saturate(-d * 8.0f));
    c = over(c, fill, sdf::coverage(d, px));
    return c;
}

// Makes a square sprite from a distance function given in icon units (negative inside). Icon units
// span 2 across the sprite, so one pixel is 2 / size: about 0.021 at 96 pixels.
SpriteSpec icon(std::string name, int size, std::function<float(vec2)> shape, vec3 top = vec3(1.0f),
                vec3 bottom = rgb(222, 228, 240), vec3 outline = kInk) {
    SpriteSpec s;
    s.name = std::move(name);
    s.width = s.height = size;
    s.bleed = outline;
    const float px = 2.0f / static_cast<float>(size);
    s.paint = [=](vec2 p) { return styled(shape, iconUnits(p, size, size), px, top, bottom, outline); };
    return s;
}

/// A raised button face: an outline, a darker lip below, a gradient face and a gloss band; all
/// in pixels so the 9-slice corners keep their shape at any size.
vec4 buttonPixel(vec2 p, vec2 size, float radius, vec3 base, bool round) {
    const vec2 c = size * 0.5f;
    const float lip = 7.0f;
    // Changing the half extents and the radius together offsets the edge evenly: a grow of -3
    // gives the same outline 3 pixels further in, with corners still concentric. The base shape
    // stays 4 pixels inside the sprite. The round form uses only the width and ignores radius, so
    // it expects a square size.
    auto shape = [&](vec2 q, float grow) {
        return round ? sdf::circle(q, c, c.x - 4.0f + grow)
                     : sdf::roundBox(q, c, c - vec2(4.0f) + vec2(grow), radius + grow);
    };
    vec4 col(0.0f);
    // Here y points down, so sampling at p - (0, 3) drops the shadow by 3 pixels; its edge is
    // blurred over 5.
    col = over(col, vec3(0.0f), saturate(0.5f - (shape(p - vec2(0.0f, 3.0f), 0.0f)) / 5.0f), 0.35f);
    const float body = shape(p, 0.0f);
    col = over(col, base * 0.3f, sdf::coverage(body, 1.0f));
    // The lip is the whole inset shape and the face later covers all but its lower edge. At 128
    // pixels the lip ends at row 121 and the face, raised by 7, at row 114, which leaves a 7-pixel
    // strip.
    const float lipShape = shape(p, -3.0f);
    col = over(col, base * 0.62f, sdf::coverage(lipShape, 1.0f));
    const float face = shape(p + vec2(0.0f, lip), -3.0f);  // the face sits above the lip
    const float t = saturate(p.y / size.y);
    vec3 f = mix(mix(base, vec3(1.0f), 0.28f), base * 0.9f, t);
    col = over(col, f, sdf::coverage(face, 1.0f));
    // Gloss: a pale band across the top of the face.
    const float gloss = round ? sdf::circle(p, c - vec2(0.0f, size.y * 0.2f), c.x * 0.55f)
                              : sdf::roundBox(p, vec2(c.x, 4.0f + size.y * 0.2f), vec2(c.x - 14.0f, size.y * 0.11f),
                                              radius * 0.5f);
    // Taking the larger distance intersects the band with the face drawn 3 pixels further in, so
    // the gloss can't spill over the lip or the outline.
    col = over(col, vec3(1.0f), sdf::coverage(std::max(gloss, face + 3.0f), 1.0f), 0.22f);
    return col;
}

// A stretchable button. Its bleed matches the outline colour, so filtering along the silhouette
// blends towards the outline.
SpriteSpec button(const std::string& colour, vec3 base) {
    SpriteSpec s;
    s.name = "ui/button_" + colour;
    s.width = s.height = 128;
    // Order is left, bottom, right, top. The insets must contain all curved parts, or slicing
    // would stretch them. The outline's corners end 4 + 36 = 40 pixels in, but the raised face's
    // lower corners begin at row 114 - 33 = 81, 47 pixels from the bottom, hence the larger 52.
    // The gloss ends at row 43.7, just within the top 44.
    s.border = glm::vec4(44.0f, 52.0f, 44.0f, 44.0f);
    s.bleed = base * 0.3f;
    s.paint = [=](vec2 p) { return buttonPixel(p, vec2(128.0f), 36.0f, base, false); };
    return s;
}

// The border stays zero because a disc has no straight stretch to repeat: the sprite scales as a
// whole. The radius argument of 0 has no effect in round mode.
SpriteSpec roundButton(const std::string& colour, vec3 base) {
    SpriteSpec s;
    s.name = "ui/button_round_" + colour;
    s.width = s.height = 128;
    s.bleed = base * 0.3f;
    s.paint = [=](vec2 p) { return buttonPixel(p, vec2(128.0f), 0.0f, base, true); };
    return s;
}

// Colours run top to bottom, and alpha applies to the rim and the face, not to the shadow or the
// light line.
SpriteSpec panel(const std::string& name, vec3 top, vec3 bottom, vec3 rim, float alpha) {
    SpriteSpec s;
    s.name = name;
    s.width = s.height = 128;
    // The corner curve ends 4 + 30 = 34 pixels from the sprite's edge, within the 40-pixel inset.
    s.border = glm::vec4(40.0f);
    s.bleed = rim;
    s.paint = [=](vec2 p) {
        const vec2 c(64.0f);
        const float d = sdf::roundBox(p, c, vec2(60.0f), 30.0f);
        vec4 col(0.0f);
        col = over(col, vec3(0.0f), saturate(0.5f - sdf::roundBox(p - vec2(0.0f, 3.0f), c, vec2(60.0f), 30.0f) / 4.0f),
                   0.3f);
        // The rim fills the whole shape and the face lies over it, so their opacities stack. With
        // alpha 0.9 over the 0.3 shadow, the middle reaches 1 - 0.7 x 0.1 x 0.1 = 0.993.
        col = over(col, rim, sdf::coverage(d, 1.0f), alpha);
        const vec3 face = mix(top, bottom, saturate(p.y / 128.0f));
        col = over(col, face, sdf::coverage(d + 4.0f, 1.0f), alpha);
        // A thin light line just inside the rim catches the light.
        col = over(col, vec3(1.0f), sdf::coverage(std::abs(d + 7.0f) - 0.6f, 1.0f), 0.12f);
        return col;
    };
    return s;
}

SpriteSpec ribbon() {
    SpriteSpec s;
    s.name = "ui/ribbon";
    s.width = 256;
    s.height = 96;
    // Only the width stretches. The tails take up 60 pixels at each end, so the 72-pixel insets
    // keep them and their notches undistorted.
    s.border = glm::vec4(72.0f, 0.0f, 72.0f, 0.0f);
    s.bleed = rgb(90, 10, 15);
    s.paint = [](vec2 p) {
        vec4 col(0.0f);
        // Tails behind the band, with a notch cut in each end.
        for (float side : {-1.0f, 1.0f}) {
            const float cx = side < 0.0f ? 30.0f : 226.0f;
            float tail = sdf::roundBox(p, vec2(cx, 58.0f), vec2(30.0f, 24.0f), 3.0f);
            // The notch's base lies 2 pixels outside the sprite so the cut is open at the edge.
            // Its tip at x = 20 (236 on the right) stops short of the band, which begins at 24 and
            // ends at 232.
            tail = sdf::subtract(tail, sdf::triangle(p, vec2(side < 0.0f ? -2.0f : 258.0f, 34.0f),
                                                     vec2(side < 0.0f ? -2.0f : 258.0f, 82.0f),
                                                     vec2(side < 0.0f ? 20.0f : 236.0f, 58.0f)));
            col = over(col, rgb(30, 6, 8), sdf::coverage(tail, 1.0f));
            // The 3-pixel inset is taken after the notch was cut, so the dark outline follows the
            // notch as well.
            col = over(col, rgb(150, 20, 28), sdf::coverage(tail + 3.0f, 1.0f));
        }
        // Drawn after the tails so that it hides their inner parts.
        const float band = sdf::roundBox(p, vec2(128.0f, 44.0f), vec2(104.0f, 30.0f), 6.0f);
        col = over(col, rgb(30, 6, 8), sdf::coverage(band, 1.0f));
        col = over(col, mix(rgb(245, 70, 70), rgb(190, 25, 35), saturate((p.y - 16.0f) / 56.0f)),
                   sdf::coverage(band + 3.0f, 1.0f));
        // The gloss is rows 19 to 29, intersected with the band's inner area.
        col = over(col, vec3(1.0f), sdf::coverage(std::max(band + 3.0f, std::abs(p.y - 24.0f) - 5.0f), 1.0f), 0.18f);
        return col;
    };
    return s;
}

/// A square tile for shop items, with an optional glyph on it.
SpriteSpec tile(std::string name, vec3 base, std::function<float(vec2)> glyph, vec3 top, vec3 bottom) {
    SpriteSpec s;
    s.name = std::move(name);
    s.width = s.height = 128;
    s.bleed = base * 0.3f;
    s.paint = [=](vec2 p) {
        vec4 col = buttonPixel(p, vec2(128.0f), 26.0f, base, false);
        // An empty function means a plain tile; top and bottom then go unused.
        if (glyph) {
            // Adding 4 to y moves the glyph up 4 pixels, towards the middle of the raised face.
            // Dividing by 0.62 shrinks it to 62%, and the pixel width passed to styled is divided
            // likewise, which keeps its edges one pixel soft.
            const vec2 q = iconUnits(p + vec2(0.0f, 4.0f), 128, 128) / 0.62f;
            const vec4 g = styled(glyph, q, 2.0f / 128.0f / 0.62f, top, bottom);
            // styled returns premultiplied colour, so it is composited by hand: over would
            // multiply by alpha a second time.
            col = g + col * (1.0f - g.a);
        }
        return col;
    };
    return s;
}

/// A power-up badge: a glossy disc in the effect's colour with a white glyph.
SpriteSpec badge(std::string name, vec3 light, vec3 dark, std::function<float(vec2)> glyph) {
    SpriteSpec s;
    s.name = std::move(name);
    s.width = s.height = 128;
    s.bleed = kInk;
    s.pixelsPerUnit = 32.0f;  // about 4 world units when shown beside a banana
    s.paint = [=](vec2 px) {
        // In this function px is the pixel position and size is the width of one pixel in icon
        // units.
        const vec2 p = iconUnits(px, 128, 128);
        const float size = 2.0f / 128.0f;
        vec4 col(0.0f);
        const float disc = glm::length(p) - 0.88f;
        // The shadow reaches down to 0.05 + 0.9 + 0.04 = 0.99, so it just fits in the sprite.
        col = over(col, vec3(0.0f), saturate(0.5f - (glm::length(p - vec2(0.0f, -0.05f)) - 0.9f) / 0.08f), 0.4f);
        // Nested discs leave rings: ink from radius 0.88 to 0.82, white to 0.76, then the coloured
        // face. The gloss covers the part above y = 0.12 within radius 0.72.
        col = over(col, kInk, sdf::coverage(disc, size));
        col = over(col, vec3(1.0f), sdf::coverage(disc + 0.06f, size));
        col = over(col, mix(dark, light, saturate(0.5f + 0.7f * p.y)), sdf::coverage(disc + 0.12f, size));
        col = over(col, vec3(1.0f), sdf::coverage(std::max(disc + 0.16f, -(p.y - 0.12f)), size), 0.2f);
        const vec2 q = p / 0.7f;
        const vec4 g = styled(glyph, q, size / 0.7f, vec3(1.0f), rgb(230, 236, 248), dark * 0.35f, 0.07f);
        return g + col * (1.0f - g.a);
    };
    return s;
}

/// A blade swatch for the blade shop: a curved swoosh of the blade's colours.
SpriteSpec bladeSwatch(std::string name, vec3 core, vec3 glowColour) {
    SpriteSpec s;
    s.name = std::move(name);
    s.width = s.height = 128;
    s.bleed = glowColour;
    s.paint = [=](vec2 px) {
        // A slashing arc from lower left to upper right (the arc tilted by about 25 degrees),
        // thickest in the middle and thinning to both ends.
        const vec2 u = iconUnits(px, 128, 128);
        const float ct = 0.906f, st = 0.423f;
        const vec2 p(ct * u.x + st * u.y, -st * u.x + ct * u.y);
        const vec2 c(0.0f, -1.35f);
        const float r = 1.55f, a0 = 0.98f, a1 = 2.16f;
        const float a = std::atan2(p.y - c.y, p.x - c.x);
        // Angles grow counter-clockwise, so t is 0 at the left end (a1) and 1 at the right. The
        // clamp also keeps the base of pow from going negative.
        const float t = saturate((a1 - a) / (a1 - a0));  // 0 .. 1 along the swoosh
        // The sine is zero at both ends. The exponent 0.8 moves the thickest point to t = 0.42, a
        // little left of the middle.
        const float width = 0.16f * std::sin(3.14159265f * std::pow(t, 0.8f));
        const float off = std::abs(glm::length(p - c) - r);
        // Past the ends t is clamped and the width floors below still apply, so without this cut a
        // hairline would carry on around the circle.
        const float inSpan = (a > a0 && a < a1) ? 1.0f : 0.0f;
        // Falls linearly from 1 on the centre line to 0 at width; the floor avoids dividing by
        // zero at the tips.
        const float body = inSpan * saturate(1.0f - off / std::max(width, 1e-3f));
        const float glowPart = inSpan * std::exp(-off * off / std::max(width * width * 4.0f, 1e-4f)) * 0.7f;
        vec4 col(0.0f);
        col = over(col, glowColour, saturate(glowPart));
        // The factor 1.5 gives pure core colour within a third of the width; further out it shades
        // into the glow colour.
        col = over(col, mix(glowColour, core, saturate(body * 1.5f)), saturate(body * 1.4f));
        return col;
    };
    return s;
}

/// The score's icon: an apple cut in half, seen on its cut face: red skin round cream flesh, the
/// core's outline and two seeds, a stem and a leaf; outlined and shadowed like the other icons,
/// clear all round.
SpriteSpec scoreIcon(std::string name) {
    SpriteSpec s;
    s.name = std::move(name);
    s.width = s.height = 128;
    s.bleed = kInk;
    const float px = 2.0f / 128.0f;
    auto apple = [](vec2 p) {
        const float body = sdf::smoothUnite(sdf::circle(p, vec2(-0.27f, -0.08f), 0.55f),
                                            sdf::circle(p, vec2(0.27f, -0.08f), 0.55f), 0.25f);
        return sdf::smoothUnite(body, sdf::circle(p, vec2(0.0f, -0.42f), 0.38f), 0.2f);
    };
    // A smooth subtraction: negating the fruit, blending it with the circle and negating back
    // carves the dimple with a rounded rim, where sdf::subtract would leave a sharp one.
    auto dimpled = [=](vec2 p) { return -sdf::smoothUnite(-apple(p), sdf::circle(p, vec2(0.0f, 0.58f), 0.16f), 0.12f); };
    auto stem = [](vec2 p) { return sdf::segment(p, vec2(0.0f, 0.36f), vec2(0.07f, 0.74f), 0.055f); };
    auto leaf = [](vec2 p) {
        // A pointed leaf: two circles' overlap, tilted up to the right.
        const vec2 q = p - vec2(0.3f, 0.68f);
        const float ct = 0.82f, st = 0.57f;
        const vec2 r(ct * q.x + st * q.y, -st * q.x + ct * q.y);
        return sdf::intersect(sdf::circle(r, vec2(0.0f, -0.16f), 0.26f), sdf::circle(r, vec2(0.0f, 0.16f), 0.26f));
    };
    s.paint = [=](vec2 pix) {
        // Scaling the coordinates up by 1.08 draws the apple slightly smaller, which leaves room
        // for the outline and shadow.
        const vec2 p = iconUnits(pix, 128, 128) * 1.08f;
        const float ow = 0.07f;
        // One union of fruit, stem and leaf gives them a shared outline and shadow. The stem
        // starts inside the fruit, so the skin painted later hides its foot.
        auto all = [&](vec2 q) { return sdf::unite(sdf::unite(dimpled(q), stem(q)), leaf(q)); };
        vec4 c(0.0f);
        // The shadow reaches about 0.136 past the outline, so 0.2 skips only clear pixels.
        if (all(p) - ow > 0.2f) return c;
        c = over(c, vec3(0.0f), saturate(0.5f - (all(p + vec2(-0.03f, 0.07f)) - ow) / 0.12f), 0.4f);
        c = over(c, kInk, sdf::coverage(all(p) - ow, px));
        // Stem and leaf under the fruit's outline.
        c = over(c, mix(rgb(70, 40, 20), rgb(130, 80, 40), saturate(0.5f + p.x * 4.0f)), sdf::coverage(stem(p), px));
        const vec3 green = mix(rgb(40, 140, 40), rgb(120, 210, 70), saturate(0.5f + (p.y - 0.68f) * 3.0f));
        c = over(c, green, sdf::coverage(leaf(p), px));
        // Multiplying by the coverage of the leaf shrunk by 0.03 clips the vein so it stays off
        // the leaf's edge.
        c = over(c, rgb(30, 100, 30),
                 sdf::coverage(sdf::segment(p, vec2(0.16f, 0.58f), vec2(0.46f, 0.79f), 0.012f), px) *
                     sdf::coverage(leaf(p) + 0.03f, px));
        const float d = dimpled(p);
        // Skin: a red band round the cut face.
        c = over(c, mix(rgb(170, 20, 25), rgb(235, 50, 45), saturate(0.5f + 0.6f * p.y)), sdf::coverage(d, px));
        // Moving the edge in by 0.1 leaves a skin of that thickness.
        const float face = d + 0.1f;
        const vec3 flesh = mix(rgb(246, 222, 160), rgb(255, 248, 220), saturate(0.55f + 0.5f * p.y - 0.2f * p.x));
        c = over(c, flesh, sdf::coverage(face, px));
        // The core's outline, a lens round the seeds, and the seeds themselves.
        const float core =
            std::abs(sdf::intersect(sdf::circle(p, vec2(-0.2f, -0.05f), 0.34f), sdf::circle(p, vec2(0.2f, -0.05f), 0.34f))) -
            0.012f;
        c = over(c, rgb(215, 180, 110), sdf::coverage(core, px), 0.9f);
        for (float x : {-0.06f, 0.06f}) {
            // Each seed is a round base with a thin tip leaning towards the middle, from x = 0.06
            // to 0.036.
            const float seed = sdf::smoothUnite(sdf::circle(p, vec2(x, -0.12f), 0.045f),
                                                sdf::segment(p, vec2(x, -0.12f), vec2(x * 0.6f, 0.0f), 0.018f), 0.04f);
            c = over(c, rgb(75, 40, 20), sdf::coverage(seed, px));
        }
        // A wet shine on the flesh.
        c = over(c, vec3(1.0f), sdf::coverage(sdf::segment(p, vec2(-0.5f, 0.05f), vec2(-0.38f, 0.25f), 0.035f), px), 0.55f);
        return c;
    };
    return s;
}

SpriteSpec slider(std::string name, int w, int h, vec3 top, vec3 bottom, bool knob) {
    SpriteSpec s;
    s.name = std::move(name);
    s.width = w;
    s.height = h;
    // In a 64 x 24 bar the round ends take 2 + 10 = 12 pixels, exactly the inset. Top and bottom
    // insets use up the full 24 rows, so at its own height the bar only stretches sideways.
    if (!knob) s.border = glm::vec4(12.0f);
    s.bleed = kInk;
    s.paint = [=](vec2 p) {
        const vec2 c(static_cast<float>(w) * 0.5f, static_cast<float>(h) * 0.5f);
        // The knob's radius is 20 at 48 pixels, and its shadow ends 2 + 20 + 1.5 = 23.5 below the
        // centre, inside the sprite.
        const float d = knob ? sdf::circle(p, c, c.x - 4.0f) : sdf::roundBox(p, c, c - vec2(2.0f), c.y - 2.0f);
        vec4 col(0.0f);
        if (knob)
            col = over(col, vec3(0.0f), saturate(0.5f - sdf::circle(p - vec2(0.0f, 2.0f), c, c.x - 4.0f) / 3.0f), 0.35f);
        col = over(col, kInk, sdf::coverage(d, 1.0f));
        col = over(col, mix(top, bottom, saturate(p.y / static_cast<float>(h))), sdf::coverage(d + 2.5f, 1.0f));
        return col;
    };
    return s;
}

}  // namespace

// The table is built on the first call and lives until the program ends, so references to it stay
// valid. shapeSprites makes one swatch per entry, so a new entry also adds a sprite.
const std::vector<BladeStyle>& bladeStyles() {
    static const std::vector<BladeStyle> styles = {
        // Steel, Ember, Sky, Venom, Arcane, Gold: hues far enough apart to tell on any theme.
        {"1", vec3(1.0f), rgb(60, 100, 255), "ui/blade_1", "fx/trail/1"},
        {"2", rgb(255, 245, 200), rgb(255, 105, 15), "ui/blade_2", "fx/trail/2"},
        {"3", rgb(230, 250, 255), rgb(25, 195, 255), "ui/blade_3", "fx/trail/3"},
        {"4", rgb(230, 255, 220), rgb(45, 215, 65), "ui/blade_4", "fx/trail/4"},
        {"5", rgb(255, 225, 255), rgb(180, 55, 255), "ui/blade_5", "fx/trail/5"},
        {"6", rgb(255, 250, 215), rgb(255, 190, 20), "ui/blade_6", "fx/trail/6"},
    };
    return styles;
}

// Returns descriptions only. SpriteAtlas keeps the order of the specs it is given, so reordering
// this list reorders the sprites of an atlas built from it.
std::vector<SpriteSpec> shapeSprites() {
    std::vector<SpriteSpec> list;
    const struct {
        const char* name;
        vec3 base;
    } colours[] = {
        {"green", rgb(70, 190, 60)},   {"blue", rgb(50, 130, 230)},   {"red", rgb(225, 55, 50)},
        {"orange", rgb(250, 150, 30)}, {"purple", rgb(150, 80, 210)}, {"grey", rgb(130, 138, 150)},
    };
    for (const auto& c : colours) {
        list.push_back(button(c.name, c.base));
        list.push_back(roundButton(c.name, c.base));
    }
    list.push_back(panel("ui/panel", rgb(34, 40, 66), rgb(18, 22, 38), rgb(120, 140, 200), 0.9f));
    list.push_back(panel("ui/panel_light", rgb(252, 244, 222), rgb(236, 220, 186), rgb(120, 70, 35), 1.0f));
    list.push_back(ribbon());

    const int kIcon = 96;
    list.push_back(icon("ui/icon_pause", kIcon, glyphs::pause));
    list.push_back(icon("ui/icon_play", kIcon, glyphs::play));
    list.push_back(icon("ui/icon_sound_on", kIcon, glyphs::soundOn));
    list.push_back(icon("ui/icon_sound_off", kIcon, glyphs::soundOff));
    list.push_back(icon("ui/icon_music_on", kIcon, glyphs::musicOn));
    list.push_back(icon("ui/icon_music_off", kIcon, glyphs::musicOff));
    list.push_back(icon("ui/icon_home", kIcon, glyphs::home));
    list.push_back(icon("ui/icon_replay", kIcon, glyphs::replay));
    // cross takes a second argument, so a lambda fixes it to fit the one-argument form icon
    // expects.
    list.push_back(icon("ui/icon_close", kIcon, [](vec2 p) { return glyphs::cross(p, 0.12f); }));
    list.push_back(icon("ui/icon_settings", kIcon, glyphs::gear));
    list.push_back(icon("ui/icon_trophy", kIcon, glyphs::trophy, rgb(255, 228, 110), rgb(235, 160, 30)));
    list.push_back(icon("ui/icon_leaderboard", kIcon, glyphs::leaderboard));
    list.push_back(icon("ui/icon_share", kIcon, glyphs::share));
    list.push_back(icon("ui/icon_privacy", kIcon, glyphs::shield));
    list.push_back(icon("ui/icon_info", kIcon, glyphs::info));
    list.push_back(icon("ui/icon_rate", kIcon, glyphs::star));
    list.push_back(icon("ui/icon_arrow_left", kIcon, glyphs::arrowLeft));
    list.push_back(icon("ui/icon_arrow_right", kIcon, glyphs::arrowRight));
    list.push_back(icon("ui/icon_store", kIcon, glyphs::bag));
    list.push_back(icon("ui/icon_blade", kIcon, glyphs::blade));
    list.push_back(icon("ui/icon_theme", kIcon, glyphs::picture));
    list.push_back(scoreIcon("ui/icon_score"));
    list.push_back(icon("ui/star", kIcon, glyphs::star, rgb(255, 236, 110), rgb(250, 160, 20), rgb(90, 45, 10)));
    list.push_back(icon("ui/star_empty", kIcon, glyphs::star, rgb(120, 128, 150), rgb(80, 86, 104)));
    list.push_back(icon("ui/lock", kIcon, glyphs::lock, rgb(255, 220, 110), rgb(215, 140, 30), rgb(80, 40, 10)));
    list.push_back(icon("ui/check", kIcon, glyphs::check, rgb(150, 240, 100), rgb(40, 170, 50), rgb(15, 60, 20)));
    list.push_back(icon(
        "ui/cross_red", kIcon, [](vec2 p) { return glyphs::cross(p, 0.16f); }, rgb(255, 110, 90), rgb(205, 25, 25),
        rgb(70, 8, 8)));
    list.push_back(icon(
        "ui/cross_blue", kIcon, [](vec2 p) { return glyphs::cross(p, 0.16f); }, rgb(170, 195, 230), rgb(90, 118, 165)));
    list.push_back(icon(
        "ui/cross_grey", kIcon, [](vec2 p) { return glyphs::cross(p, 0.16f); }, rgb(175, 180, 190), rgb(110, 115, 125)));

    list.push_back(tile("ui/item_locked", rgb(110, 116, 128), glyphs::lock, rgb(255, 220, 110), rgb(215, 140, 30)));
    list.push_back(tile("ui/item_in_use", rgb(70, 185, 60), glyphs::check, vec3(1.0f), rgb(220, 240, 215)));
    // nullptr becomes an empty function, which makes tile skip the glyph.
    list.push_back(tile("ui/item_available", rgb(50, 130, 230), nullptr, vec3(1.0f), vec3(1.0f)));

    list.push_back(badge("ui/powerup_freeze", rgb(150, 220, 255), rgb(30, 120, 220), glyphs::snowflake));
    list.push_back(badge("ui/powerup_frenzy", rgb(255, 190, 60), rgb(225, 60, 20), glyphs::flame));
    list.push_back(badge("ui/powerup_double", rgb(255, 232, 110), rgb(210, 140, 10), glyphs::timesTwo));
    list.push_back(badge("ui/powerup_lightning", rgb(255, 240, 120), rgb(240, 120, 20), glyphs::lightning));

    list.push_back(slider("ui/slider_track", 64, 24, rgb(30, 34, 50), rgb(60, 66, 88), false));
    list.push_back(slider("ui/slider_fill", 64, 24, rgb(140, 230, 110), rgb(50, 170, 50), false));
    list.push_back(slider("ui/slider_knob", 48, 48, vec3(1.0f), rgb(200, 206, 220), true));

    for (const auto& b : bladeStyles()) list.push_back(bladeSwatch(b.icon, b.core, b.glow));

    SpriteSpec white;
    white.name = "ui/white";
    white.width = white.height = 8;
    white.bleed = vec3(1.0f);
    // Opaque everywhere, so the bleed colour never gets used.
    white.paint = [](vec2) { return vec4(1.0f); };
    list.push_back(white);
    return list;
}

}  // namespace assets::ui
