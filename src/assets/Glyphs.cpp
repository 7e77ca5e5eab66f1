/*
 * Draws the icons as signed distances: each function takes a point, with y up and the shape
 * roughly within -1 to 1, and returns a value that is negative inside and positive outside. Shapes
 * are built from the sdf primitives, joined with unite, trimmed with intersect and hollowed with
 * subtract, and a cut removes only what was joined before it. Subtracting a constant from a
 * distance grows the shape and rounds its corners. The functions hold no state, and some build on
 * others, as the sound icons do on speaker().
 */
#include "assets/Glyphs.h"

#include <cmath>

#include "assets/Sdf.h"

namespace assets::glyphs {

using glm::vec2;
using namespace sdf;
constexpr float kPi = 3.14159265f;

namespace {
/// An ellipse, approximately (good near its edge, which is all the shading needs).
float ellipse(vec2 p, vec2 c, vec2 r) {
    // Scaling by the radii turns the ellipse into a unit circle, and the smaller radius turns the
    // result back into a length. With radii 0.15 and 0.27, a point 0.3 out along x gives the exact
    // 0.15, while 0.54 out along y gives 0.15 instead of 0.27.
    const vec2 q = (p - c) / r;
    return (glm::length(q) - 1.0f) * std::min(r.x, r.y);
}
// Turns the point anticlockwise by `a`, so a shape drawn in the turned coordinates appears turned
// clockwise by that angle.
vec2 rotate(vec2 p, float a) { return vec2(std::cos(a) * p.x - std::sin(a) * p.y, std::sin(a) * p.x + std::cos(a) * p.y); }
}  // namespace

float pause(vec2 p) {
    return unite(roundBox(p, vec2(-0.27f, 0.0f), vec2(0.14f, 0.55f), 0.07f),
                 roundBox(p, vec2(0.27f, 0.0f), vec2(0.14f, 0.55f), 0.07f));
}

float play(vec2 p) { return triangle(p, vec2(-0.32f, 0.52f), vec2(-0.32f, -0.52f), vec2(0.55f, 0.0f)) - 0.07f; }

float speaker(vec2 p) {
    const float box = roundBox(p, vec2(-0.5f, 0.0f), vec2(0.16f, 0.2f), 0.04f);
    const float cone = triangle(p, vec2(-0.5f, 0.0f), vec2(0.02f, 0.52f), vec2(0.02f, -0.52f)) - 0.03f;
    // Growing the cone by 0.03 rounds all its corners; the cut at x = 0.02 makes the wide end flat
    // again. Its narrow end is buried in the box.
    return unite(box, intersect(cone, p.x - 0.02f));
}

float soundOn(vec2 p) {
    float d = speaker(p);
    // Both waves are centred on the middle of the cone's flat end, so they spread from it evenly.
    d = unite(d, arc(p, vec2(0.02f, 0.0f), 0.3f, 0.065f, -0.75f, 0.75f));
    d = unite(d, arc(p, vec2(0.02f, 0.0f), 0.56f, 0.065f, -0.8f, 0.8f));
    return d;
}

float soundOff(vec2 p) {
    const vec2 c(0.48f, 0.0f);
    const float x = unite(segment(p, c + vec2(-0.2f, -0.2f), c + vec2(0.2f, 0.2f), 0.07f),
                          segment(p, c + vec2(-0.2f, 0.2f), c + vec2(0.2f, -0.2f), 0.07f));
    return unite(speaker(p), x);
}

float note(vec2 p) {
    float d = ellipse(rotate(p - vec2(-0.36f, -0.45f), 0.4f), vec2(0.0f), vec2(0.22f, 0.15f));
    d = unite(d, ellipse(rotate(p - vec2(0.36f, -0.32f), 0.4f), vec2(0.0f), vec2(0.22f, 0.15f)));
    // The stems stand at the right-hand edge of each head and run up into the slanted beam, which
    // hides their ends.
    d = unite(d, segment(p, vec2(-0.17f, -0.4f), vec2(-0.17f, 0.42f), 0.055f));
    d = unite(d, segment(p, vec2(0.55f, -0.28f), vec2(0.55f, 0.56f), 0.055f));
    d = unite(d, segment(p, vec2(-0.17f, 0.44f), vec2(0.55f, 0.58f), 0.1f));
    return d;
}

float musicOn(vec2 p) { return note(p); }

float musicOff(vec2 p) {
    const float slash = segment(p, vec2(-0.65f, 0.62f), vec2(0.65f, -0.62f), 0.065f);
    // The note is first cut by a slash widened by 0.09, then the slash itself is added, which
    // leaves a clear gap on both sides. Added earlier, the slash would be cut away too.
    return unite(subtract(note(p), slash - 0.09f), slash);
}

float home(vec2 p) {
    const float roof = triangle(p, vec2(-0.72f, 0.02f), vec2(0.72f, 0.02f), vec2(0.0f, 0.66f)) - 0.05f;
    const float body = roundBox(p, vec2(0.0f, -0.3f), vec2(0.46f, 0.36f), 0.05f);
    const float chimney = roundBox(p, vec2(0.38f, 0.42f), vec2(0.08f, 0.16f), 0.02f);
    const float door = roundBox(p, vec2(0.0f, -0.5f), vec2(0.13f, 0.2f), 0.05f);
    // The door reaches 0.04 below the foot of the body, so it opens through the bottom edge and
    // leaves no sill.
    return subtract(unite(unite(roof, body), chimney), door);
}

float replay(vec2 p) {
    // The arc covers 5 of the 6.28 rad in a turn. The gap lies just clockwise of a0, and the
    // arrowhead at that end points into it.
    const float a0 = 0.5f, a1 = a0 + 5.0f, r = 0.45f;
    float d = arc(p, vec2(0.0f), r, 0.1f, a0, a1);
    const vec2 e(r * std::cos(a0), r * std::sin(a0));
    const vec2 radial(std::cos(a0), std::sin(a0)), ahead(std::sin(a0), -std::cos(a0));  // clockwise
    d = unite(d,
              triangle(p, e + ahead * 0.3f, e + radial * 0.26f - ahead * 0.02f, e - radial * 0.26f - ahead * 0.02f) - 0.02f);
    return d;
}

float cross(vec2 p, float t) {
    return unite(segment(p, vec2(-0.45f, -0.45f), vec2(0.45f, 0.45f), t),
                 segment(p, vec2(-0.45f, 0.45f), vec2(0.45f, -0.45f), t));
}

float gear(vec2 p) {
    const float a = std::atan2(p.y, p.x);
    // Multiplying the cosine by 3 and clamping it gives flat tops and steep flanks. The radius
    // goes between 0.44 and 0.68 over eight teeth, a whole number so that the outline closes where
    // atan2 wraps.
    const float teeth = std::clamp(std::cos(8.0f * a) * 3.0f, -1.0f, 1.0f);
    const float body = glm::length(p) - (0.56f + 0.12f * teeth);
    return subtract(body * 0.8f, circle(p, vec2(0.0f), 0.22f));
}

// The sdf:: is needed: inside this namespace a plain `star` finds this function and hides the
// primitive.
float star(vec2 p) { return sdf::star(p, vec2(0.0f, -0.04f), 0.78f, 0.5f, 5) - 0.03f; }

float lock(vec2 p) {
    // The legs go down to y = 0, just under the body's top at 0.04, so shackle and body join
    // without a gap.
    const float shackle = unite(arc(p, vec2(0.0f, 0.18f), 0.28f, 0.08f, 0.0f, kPi),
                                unite(segment(p, vec2(-0.28f, 0.18f), vec2(-0.28f, 0.0f), 0.08f),
                                      segment(p, vec2(0.28f, 0.18f), vec2(0.28f, 0.0f), 0.08f)));
    const float body = roundBox(p, vec2(0.0f, -0.3f), vec2(0.46f, 0.34f), 0.1f);
    const float hole = unite(circle(p, vec2(0.0f, -0.24f), 0.09f), segment(p, vec2(0.0f, -0.3f), vec2(0.0f, -0.46f), 0.04f));
    return subtract(unite(shackle, body), hole);
}

float check(vec2 p) {
    return unite(segment(p, vec2(-0.5f, 0.02f), vec2(-0.16f, -0.36f), 0.13f),
                 segment(p, vec2(-0.16f, -0.36f), vec2(0.55f, 0.45f), 0.13f));
}

float trophy(vec2 p) {
    // The cut at 0.58 is level with the top of the box; without it the circle, which reaches 0.6,
    // would bulge over the rim.
    const float cup = intersect(smoothUnite(roundBox(p, vec2(0.0f, 0.42f), vec2(0.4f, 0.16f), 0.04f),
                                            circle(p, vec2(0.0f, 0.2f), 0.4f), 0.1f),
                                p.y - 0.58f);
    const float handles = unite(arc(p, vec2(-0.42f, 0.3f), 0.16f, 0.055f, 1.2f, 4.6f),
                                arc(p, vec2(0.42f, 0.3f), 0.16f, 0.055f, -1.45f, 1.95f));
    const float stem = roundBox(p, vec2(0.0f, -0.3f), vec2(0.07f, 0.18f), 0.02f);
    const float base = roundBox(p, vec2(0.0f, -0.56f), vec2(0.34f, 0.1f), 0.05f);
    return unite(unite(cup, handles), unite(stem, base));
}

float leaderboard(vec2 p) {
    // All three columns stand on y = -0.65: centre height minus half height has to keep that value
    // when a column is resized.
    float d = roundBox(p, vec2(0.0f, -0.1f), vec2(0.2f, 0.55f), 0.05f);
    d = unite(d, roundBox(p, vec2(-0.46f, -0.28f), vec2(0.2f, 0.37f), 0.05f));
    d = unite(d, roundBox(p, vec2(0.46f, -0.4f), vec2(0.2f, 0.25f), 0.05f));
    return d;
}

float share(vec2 p) {
    const vec2 a(0.42f, 0.45f), b(-0.42f, 0.0f), c(0.42f, -0.45f);
    float d = unite(segment(p, a, b, 0.06f), segment(p, b, c, 0.06f));
    for (vec2 q : {a, b, c}) d = unite(d, circle(p, q, 0.19f));
    return d;
}

float shield(vec2 p) {
    const float top = roundBox(p, vec2(0.0f, 0.28f), vec2(0.5f, 0.34f), 0.1f);
    const float point = triangle(p, vec2(-0.5f, 0.2f), vec2(0.5f, 0.2f), vec2(0.0f, -0.72f)) - 0.04f;
    const float tick = unite(segment(p, vec2(-0.22f, 0.05f), vec2(-0.05f, -0.14f), 0.07f),
                             segment(p, vec2(-0.05f, -0.14f), vec2(0.26f, 0.3f), 0.07f));
    return subtract(unite(top, point), tick);
}

float info(vec2 p) {
    return unite(circle(p, vec2(0.0f, 0.46f), 0.13f), roundBox(p, vec2(0.0f, -0.18f), vec2(0.11f, 0.4f), 0.05f));
}

float arrowLeft(vec2 p) {
    return unite(segment(p, vec2(0.22f, 0.5f), vec2(-0.25f, 0.0f), 0.13f),
                 segment(p, vec2(-0.25f, 0.0f), vec2(0.22f, -0.5f), 0.13f));
}

// Mirroring the point keeps distances intact, so the left arrow can be reused as it is.
float arrowRight(vec2 p) { return arrowLeft(vec2(-p.x, p.y)); }

float bag(vec2 p) {
    const float body = roundBox(p, vec2(0.0f, -0.2f), vec2(0.5f, 0.42f), 0.1f);
    // The half ring is centred at y = 0.22, the height of the body's top edge, so it stands on the
    // bag.
    const float handle = arc(p, vec2(0.0f, 0.22f), 0.26f, 0.07f, 0.0f, kPi);
    return unite(subtract(body, circle(p, vec2(0.0f, 0.22f), 0.0f)), handle);
}

float blade(vec2 p) {
    // The blade is drawn upright and turned an eighth of a turn: its tip at (0, 0.85) ends up near
    // (-0.6, 0.6), at the upper left.
    const vec2 q = rotate(p, -kPi / 4.0f);
    const float steel = triangle(q, vec2(-0.08f, -0.12f), vec2(0.08f, -0.12f), vec2(0.0f, 0.85f)) - 0.03f;
    const float body = unite(steel, roundBox(q, vec2(0.0f, 0.25f), vec2(0.07f, 0.4f), 0.03f));
    const float guard = roundBox(q, vec2(0.0f, -0.18f), vec2(0.28f, 0.06f), 0.04f);
    const float grip = roundBox(q, vec2(0.0f, -0.45f), vec2(0.065f, 0.22f), 0.04f);
    return unite(unite(body, guard), unite(grip, circle(q, vec2(0.0f, -0.7f), 0.09f)));
}

float picture(vec2 p) {
    const float frame = roundBox(p, vec2(0.0f), vec2(0.7f, 0.55f), 0.08f);
    const float inner = roundBox(p, vec2(0.0f), vec2(0.56f, 0.41f), 0.03f);
    // The hills are clipped to the opening so that they do not spill over the frame. They and the
    // sun are added after the opening is cut, or the cut would remove them.
    const float hills = intersect(unite(triangle(p, vec2(-0.56f, -0.41f), vec2(0.1f, -0.41f), vec2(-0.22f, 0.12f)),
                                        triangle(p, vec2(-0.1f, -0.41f), vec2(0.56f, -0.41f), vec2(0.28f, -0.02f))),
                                  inner);
    const float sun = circle(p, vec2(0.3f, 0.2f), 0.11f);
    return unite(subtract(frame, inner), unite(hills, sun));
}

float snowflake(vec2 p) {
    // Six-fold symmetric: fold p into the half sector beside the arm pointing up, draw one arm.
    const float sector = kPi / 3.0f;
    // With x and y swapped the angle is measured from straight up. Rounding finds the nearest arm
    // and the absolute value mirrors one side onto the other: 100 degrees is 20 short of the arm
    // at 120, so it becomes 20.
    float a = std::atan2(p.x, p.y);
    a = std::abs(a - sector * std::round(a / sector));
    const vec2 q = glm::length(p) * vec2(std::sin(a), std::cos(a));
    const vec2 dir(0.0f, 1.0f), side(1.0f, 0.0f);
    float d = segment(q, vec2(0.0f), dir * 0.78f, 0.06f);
    for (float t : {0.36f, 0.58f}) {
        const float len = t < 0.5f ? 0.22f : 0.15f;
        // One branch to the right is enough, because the fold repeats it on both sides of all six
        // arms. The outer one is shorter, which keeps the flake's tapering outline.
        d = unite(d, segment(q, dir * t, dir * (t + len * 0.7f) + side * len, 0.05f));
    }
    return unite(d, circle(q, vec2(0.0f), 0.14f));
}

float flame(vec2 p) {
    // An outer tongue with a notch, like a drawn flame.
    const float outer = smoothUnite(circle(p, vec2(0.0f, -0.28f), 0.42f),
                                    triangle(p, vec2(-0.36f, -0.12f), vec2(0.32f, -0.1f), vec2(0.08f, 0.8f)), 0.2f);
    const float lick = triangle(p, vec2(-0.42f, -0.2f), vec2(-0.18f, 0.05f), vec2(-0.36f, 0.42f)) - 0.02f;
    const float hole = smoothUnite(circle(p, vec2(0.0f, -0.38f), 0.17f),
                                   triangle(p, vec2(-0.15f, -0.34f), vec2(0.15f, -0.34f), vec2(0.02f, 0.1f)), 0.1f);
    // The small side tongue is blended in over 0.08 so that it grows out of the body, and the
    // inner hollow is cut last, through both.
    return subtract(smoothUnite(outer, lick, 0.08f), hole);
}

float lightning(vec2 p) {
    const float a = triangle(p, vec2(0.15f, 0.8f), vec2(-0.42f, -0.06f), vec2(0.06f, 0.0f));
    const float b = triangle(p, vec2(-0.06f, 0.06f), vec2(0.42f, 0.0f), vec2(-0.15f, -0.8f));
    return unite(a, b) - 0.03f;
}

float minusTen(vec2 p) {
    float d = segment(p, vec2(-0.5f, 0.0f), vec2(-0.28f, 0.0f), 0.075f);
    d = unite(d, segment(p, vec2(-0.08f, -0.27f), vec2(-0.08f, 0.27f), 0.075f));
    d = unite(d, segment(p, vec2(-0.08f, 0.27f), vec2(-0.19f, 0.17f), 0.06f));
    // Taking the absolute value turns the filled ellipse into its outline, and 0.07 gives it
    // thickness: along x the zero runs from 0.08 to 0.22 from its centre.
    d = unite(d, std::abs(ellipse(p, vec2(0.27f, 0.0f), vec2(0.15f, 0.27f))) - 0.07f);
    return d;
}

float timesTwo(vec2 p) {
    const vec2 xc(-0.34f, -0.08f);
    float d = unite(segment(p, xc + vec2(-0.17f, -0.17f), xc + vec2(0.17f, 0.17f), 0.07f),
                    segment(p, xc + vec2(-0.17f, 0.17f), xc + vec2(0.17f, -0.17f), 0.07f));
    // The "2": an upper hook, a diagonal down to the left and a flat foot.
    const vec2 c(0.3f, 0.14f);
    d = unite(d, arc(p, c, 0.19f, 0.075f, -0.6f, 3.0f));
    // The diagonal starts exactly where the hook ends, about (0.46, 0.03). The radius 0.19 and
    // angle -0.6 are repeated from the arc, so change them together.
    d = unite(d, segment(p, c + 0.19f * vec2(std::cos(-0.6f), std::sin(-0.6f)), vec2(0.1f, -0.32f), 0.075f));
    d = unite(d, segment(p, vec2(0.1f, -0.32f), vec2(0.52f, -0.32f), 0.075f));
    return d;
}

}  // namespace assets::glyphs
