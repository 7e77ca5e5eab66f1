/*
 * Paints five scenes as per-pixel formulas. The entry point picks a painter struct by theme name
 * and hands it to one shared loop, paintWith. A painter holds seeded noise, and where needed
 * tables (boards, stalks, stars, ridges) built in its constructor; afterwards it is only read. The
 * loop first samples the painter's slowly varying noise, coarse(), on a 4 px grid over the
 * requested band. It then interpolates that grid for each pixel and passes the result to colour()
 * as `k`, whose indices must match the order in which coarse() lists its values.
 */
#include "assets/BackgroundTextures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "assets/Noise.h"
#include "assets/Paint.h"
#include "assets/Rng.h"
#include "assets/Sdf.h"

namespace assets::textures {

namespace {

using glm::vec2;
using glm::vec3;
using paint::mix;
using paint::rgb;
using paint::smoothstep;
constexpr float kW = 1024.0f, kH = 576.0f;  // reference frame, pixels

/// x modulo m into 0..m (cheaper than fmod for the per-pixel patterns).
inline float wrap(float x, float m) { return x - std::floor(x / m) * m; }

/// Darkens towards the corners, like a lamp on the middle of the scene.
float vignette(vec2 p, float strength) {
    // The ellipse is centred slightly above the middle, at (512, 259), and the squared distance is
    // capped at 1, so brightness cannot fall below 1 - strength. The corners reach the cap: at the
    // bottom left q is about (-0.81, 0.79), which sums to 1.27.
    const vec2 q = (p - vec2(kW * 0.5f, kH * 0.45f)) / vec2(kW * 0.62f, kH * 0.7f);
    return 1.0f - strength * std::min(1.0f, glm::dot(q, q));
}

// ---- Wooden planks ---------------------------------------------------------------------------

struct Board {
    float x0, x1;  // pixel span within its row
    vec3 tint;
    float grainShift;
    vec2 knot;
    // Size of the knot in pixels; 0 means the board has none, so test it before dividing by it.
    float knotSize;
};

// Six rows of 96 px, each an unbroken run of boards from left to right. The layout comes from one
// seeded generator, so adding or reordering a draw in the constructor changes the boards that
// follow.
struct Wood {
    static constexpr int kCoarse = 2;
    static constexpr int kRows = 6;
    static constexpr float kRowH = kH / kRows;
    Noise n{201};
    std::vector<Board> rows[kRows];

    Wood() {
        Rng rng(202);
        const vec3 tints[] = {rgb(128, 76, 40), rgb(112, 64, 32), rgb(140, 86, 46), rgb(120, 70, 34), rgb(100, 58, 30)};
        for (auto& row : rows) {
            float x = -rng.range(0.0f, 500.0f);
            // Boards are laid end to end until one reaches the right edge. The first starts at or
            // left of 0, so no row is empty and back() in colour() is valid.
            while (x < kW) {
                Board b;
                b.x0 = x;
                b.x1 = x + rng.range(380.0f, 820.0f);
                b.tint = tints[rng.range(0, 5)] * rng.range(0.9f, 1.08f);
                b.grainShift = rng.range(0.0f, 10.0f);
                b.knot = vec2(rng.range(b.x0 + 60.0f, b.x1 - 60.0f), rng.range(0.25f, 0.75f) * kRowH);
                b.knotSize = rng.value() < 0.6f ? rng.range(7.0f, 15.0f) : 0.0f;
                row.push_back(b);
                x = b.x1;
            }
        }
    }

    std::array<float, kCoarse> coarse(vec2 p) const {
        return {n.fbm(vec2(p.x * 0.0025f, p.y * 0.018f), 4), n.fbm(vec2(p.x * 0.01f, p.y * 0.05f) + vec2(20.0f), 3)};
    }

    // Builds the pixel in layers: grain, fibres, knot, seams, nails, and the vignette last. `px`
    // is the size of one image pixel in reference pixels and sets the width of the soft edges.
    vec3 colour(vec2 p, float px, const std::array<float, kCoarse>& k) const {
        const int r = std::clamp(static_cast<int>(p.y / kRowH), 0, kRows - 1);
        const float ly = p.y - static_cast<float>(r) * kRowH;  // within the plank row
        const Board* b = &rows[r].back();
        for (const Board& c : rows[r])
            if (p.x < c.x1) {
                b = &c;
                break;
            }
        // Grain: growth rings cut lengthwise, bent round the knot.
        const vec2 local(p.x, ly);
        const vec2 toKnot = local - b->knot;
        // Confines the knot's extra work to a box around it. The size test also keeps boards
        // without a knot out of the divisions below.
        const bool nearKnot = b->knotSize > 0.0f && std::abs(toKnot.x) < b->knotSize * 9.0f &&
                              std::abs(toKnot.y) < b->knotSize * 4.0f;
        float bend = 0.0f;
        if (nearKnot) {
            const vec2 q = toKnot / vec2(b->knotSize * 3.0f, b->knotSize);
            bend = 14.0f * std::exp(-glm::dot(q, q) * 0.35f);
        }
        const float g = ly * 0.09f + b->grainShift + 3.0f * k[0] + bend;
        // A triangle wave over one growth ring, 0 at whole g and 1 halfway. Its sixth power keeps
        // the dark line narrow: 0.9 becomes 0.53, but 0.5 becomes 0.016.
        const float ring = 1.0f - std::abs((g - std::floor(g)) * 2.0f - 1.0f);
        const float ring2 = ring * ring, line = ring2 * ring2 * ring2;
        vec3 c = b->tint * (0.9f + 0.14f * k[1]);
        c = mix(c, b->tint * 0.55f, 0.55f * line);
        c *= 0.94f + 0.08f * n.value(vec2(p.x * 0.6f, ly * 0.05f + b->grainShift));  // fibres
        if (nearKnot) {
            const float kd = glm::length(toKnot / vec2(b->knotSize * 1.2f, b->knotSize * 0.8f));
            c = mix(c, b->tint * 0.35f, 1.0f - smoothstep(0.6f, 1.0f, kd));
            c = mix(c, b->tint * 0.5f, 0.5f * (1.0f - smoothstep(0.0f, 0.08f, std::abs(kd - 1.1f))));
        }
        // Seams: dark gaps between rows and board ends, a lit top edge, shade under each gap.
        const float gapTop = ly, gapBottom = kRowH - ly;
        const float endGap = std::min(p.x - b->x0, b->x1 - p.x);
        c *= 0.75f + 0.25f * smoothstep(0.0f, 10.0f, gapTop);
        // The lit edge goes in before the dark seam, which then covers its first pixels; in the
        // other order the highlight would lighten the seam. Both widths scale with px, so they
        // stay visible in a thumbnail.
        c = mix(c, c * 1.25f, 0.5f * (1.0f - smoothstep(1.5f * px, 3.5f * px, gapTop)));
        c = mix(c, rgb(18, 10, 6), 1.0f - smoothstep(1.0f * px, 2.5f * px, std::min(std::min(gapTop, gapBottom), endGap)));
        // Two nails near each board end.
        if (endGap < 30.0f)
            for (float nx : {b->x0 + 18.0f, b->x1 - 18.0f})
                for (float ny : {kRowH * 0.25f, kRowH * 0.75f}) {
                    const vec2 d = local - vec2(nx, ny);
                    if (glm::dot(d, d) > 36.0f) continue;
                    c = mix(c, rgb(30, 26, 24), sdf::coverage(glm::length(d) - 3.2f, px));
                    c = mix(c, rgb(90, 85, 80), sdf::coverage(glm::length(d + vec2(1.0f)) - 1.2f, px));
                }
        return c * 0.95f * vignette(p, 0.55f);
    }
};

// ---- Slate flagstones -----------------------------------------------------------------------

struct Slate {
    // Order of k: 0 and 1 warp the lattice, 2 draws a crack where it crosses zero, 3 masks the
    // cracks, 4 varies the grout width, 5 and 6 are the two layer patterns.
    static constexpr int kCoarse = 7;
    Noise n{211};

    std::array<float, kCoarse> coarse(vec2 p) const {
        // Split layers in two directions; each stone takes a blend of them.
        const vec2 u(0.92f, 0.39f), v(-0.39f, 0.92f);
        // u and v are perpendicular and nearly of unit length. Sampling about eleven times finer
        // across one than along it stretches the noise into bands, along u in the sixth value and
        // along v in the seventh.
        return {n.fbm(p * 0.004f, 2),
                n.fbm(p * 0.004f + vec2(9.0f), 2),
                n.fbm(p * 0.006f + vec2(40.0f), 3),
                n.value(p * 0.003f),
                n.value(p * 0.05f),
                n.fbm(vec2(glm::dot(p, u) * 0.004f, glm::dot(p, v) * 0.045f), 2),
                n.fbm(vec2(glm::dot(p, v) * 0.004f, glm::dot(p, u) * 0.045f) + vec2(7.0f), 2)};
    }

    vec3 colour(vec2 p, float px, const std::array<float, kCoarse>& k) const {
        const float scale = 1.0f / 120.0f;
        // Warp the lattice a little so the stones are not too regular.
        const vec2 w = p * scale + 0.25f * vec2(k[0], k[1]);
        const Noise::Cell cell = n.cellular(w, 0.85f);
        // On a border the two nearest centres are equally far, so the difference is 0 there and
        // grows inwards. Dividing by scale turns lattice units, 120 px each, into pixels.
        const float edge = (cell.d2 - cell.d1) / scale;  // approx. pixels to the grout
        // Hue, tone and layer mix come from different bytes of the cell's id, so they are constant
        // across a stone but vary separately between stones.
        const float hue = static_cast<float>(cell.id & 0xFFu) / 255.0f;
        const float tone = static_cast<float>((cell.id >> 8) & 0xFFu) / 255.0f;
        const vec3 base = mix(rgb(58, 66, 76), rgb(70, 72, 70), hue) * (0.8f + 0.35f * tone);
        const float mixLayers = static_cast<float>((cell.id >> 16) & 0xFFu) / 255.0f;
        vec3 c = base * (0.88f + 0.2f * (k[5] + (k[6] - k[5]) * mixLayers));
        c *= 0.92f + 0.1f * n.value(p * 0.35f);
        // Hairline cracks.
        c *= 1.0f - 0.45f * (1.0f - smoothstep(0.0f, 0.012f, std::abs(k[2]))) * smoothstep(0.2f, 0.6f, k[3]);
        // Chipped bevel: darker towards the grout, a light lip facing the lamp (top left).
        const float grout = 5.0f + 2.5f * k[4];
        c *= 0.7f + 0.3f * smoothstep(grout, grout + 14.0f, edge);
        // The small offset avoids normalising a zero vector at the exact centre of a stone. As y
        // grows downwards, (-0.6, -0.8) points up and left: that rim gains up to 18% brightness
        // and the opposite one loses as much.
        const vec2 out = glm::normalize(w - cell.centre + vec2(1e-5f));
        c *= 1.0f + 0.18f * glm::dot(out, vec2(-0.6f, -0.8f)) * (1.0f - smoothstep(grout, grout + 10.0f, edge));
        c = mix(c, rgb(14, 15, 18), 1.0f - smoothstep(grout - px, grout + px, edge));
        return c * 0.9f * vignette(p, 0.6f);
    }
};

// ---- Bamboo grove ---------------------------------------------------------------------------

struct Stalk {
    float x, width, tilt, nodeGap, nodeOffset, depth;  // depth 0 far .. 1 near
};

// Thirty-two stalks in three depth layers, painted over one another. `stalks` is filled with the
// far layer first and the bins hold ascending indices; any other order would put far stalks in
// front of near ones.
struct Bamboo {
    static constexpr int kCoarse = 1;
    static constexpr float kBin = 32.0f;  // pixels per column bin
    Noise n{221};
    std::vector<Stalk> stalks;           // back to front
    std::vector<std::vector<int>> bins;  // per column bin: the stalks that may cover it, back to front

    Bamboo() {
        Rng rng(222);
        for (int layer = 0; layer < 3; ++layer) {
            const int count = layer == 0 ? 16 : (layer == 1 ? 10 : 6);
            for (int k = 0; k < count; ++k) {
                Stalk s;
                s.depth = static_cast<float>(layer) / 2.0f;
                s.x = (static_cast<float>(k) + rng.range(0.1f, 0.9f)) * kW / static_cast<float>(count);
                s.width = rng.range(0.6f, 1.0f) * (layer == 0 ? 30.0f : (layer == 1 ? 52.0f : 86.0f));
                s.tilt = rng.range(-0.05f, 0.05f);
                s.nodeGap = rng.range(0.8f, 1.2f) * (layer == 0 ? 110.0f : (layer == 1 ? 170.0f : 240.0f));
                s.nodeOffset = rng.range(0.0f, s.nodeGap);
                stalks.push_back(s);
            }
        }
        bins.resize(static_cast<std::size_t>(kW / kBin));
        for (std::size_t i = 0; i < stalks.size(); ++i) {
            const Stalk& s = stalks[i];
            // Furthest sideways reach from s.x: half the width, the lean at the top or bottom of
            // the frame, and 2 px of margin. A stalk 86 px wide with tilt 0.05 reaches 43 + 14.4 +
            // 2 = 59.4 px.
            const float reach = 0.5f * s.width + std::abs(s.tilt) * kH * 0.5f + 2.0f;
            for (std::size_t b = 0; b < bins.size(); ++b) {
                const float x0 = static_cast<float>(b) * kBin, x1 = x0 + kBin;
                if (s.x + reach >= x0 && s.x - reach <= x1) bins[b].push_back(static_cast<int>(i));
            }
        }
    }

    std::array<float, kCoarse> coarse(vec2 p) const { return {0.5f + 0.5f * n.fbm(p * vec2(0.002f, 0.004f), 3)}; }

    vec3 colour(vec2 p, float px, const std::array<float, kCoarse>& k) const {
        // Misty green depth behind the grove.
        vec3 c = mix(rgb(14, 26, 14), rgb(36, 58, 34), k[0] * (1.0f - p.y / kH * 0.6f));
        const auto bin = static_cast<std::size_t>(std::clamp(p.x / kBin, 0.0f, static_cast<float>(bins.size() - 1)));
        for (int index : bins[bin]) {
            const Stalk& s = stalks[static_cast<std::size_t>(index)];
            const float cx = s.x + (p.y - kH * 0.5f) * s.tilt;
            const float halfW = s.width * 0.5f;
            if (std::abs(p.x - cx) > halfW + px) continue;
            // t runs from -1 at the left edge to 1 at the right. In the soft fringe |t| exceeds 1,
            // so the square root below takes a clamped copy to keep its argument from going
            // negative.
            const float t = (p.x - cx) / halfW;
            const float cover = sdf::coverage((std::abs(t) - 1.0f) * halfW, px);
            const float tt = std::clamp(t, -1.0f, 1.0f);
            const float round = std::sqrt(1.0f - tt * tt);
            // Shades a cylinder lit from the left: tt = -0.5 gives about 0.95, and 0.5 gives about
            // 0.65.
            const float light = 0.35f + 0.65f * std::max(0.0f, round * 0.8f - tt * 0.45f);
            vec3 col = mix(rgb(70, 96, 34), rgb(150, 170, 70), 0.5f + 0.5f * n.value(vec2(s.x, p.y * 0.004f)));
            col *= 0.92f + 0.1f * n.value(vec2(p.x * 0.25f, p.y * 0.01f + s.x));  // fibres
            // Nodes: a dark ring with a pale swelling just above it.
            const float along = wrap(p.y + s.nodeOffset, s.nodeGap);
            const float dn = std::min(along, s.nodeGap - along);
            col *= 1.0f - 0.55f * (1.0f - smoothstep(1.0f * px, 3.0f * px + 1.0f, dn));
            col = mix(col, rgb(190, 200, 120), 0.35f * (1.0f - smoothstep(3.0f, 9.0f, std::abs(along - 6.0f))));
            col *= light;
            // Far stalks fade into the mist.
            const float depth = 0.35f + 0.65f * s.depth;
            // The far layer lets 45% of what is already painted show through, the middle layer
            // 22.5% and the near layer nothing.
            col = mix(c, col * depth, 0.55f + 0.45f * s.depth);
            c = mix(c, col, cover);
        }
        return c * 0.78f * vignette(p, 0.5f);
    }
};

// ---- Night sky over hills ---------------------------------------------------------------------

struct Night {
    // Order of k: galaxy band, clouds, moon markings, narrow glow, wide glow, moonlight on the
    // clouds.
    static constexpr int kCoarse = 6;
    static constexpr float kCell = 14.0f;  // one star candidate per cell
    static constexpr int kCols = static_cast<int>(kW / kCell) + 2, kCellRows = static_cast<int>(kH / kCell) + 2;
    struct Star {
        vec2 at;
        float bright;
        bool lit;
    };
    struct Pine {
        float x, height, foot;
    };
    struct Hill {
        float base, amp, freq, seed;
        vec3 col;
    };

    Noise n{231};
    vec2 moon{790.0f, 120.0f};
    float moonR = 46.0f;
    std::vector<Star> stars;
    std::vector<Pine> pines;
    Hill hills[3] = {{430.0f, 120.0f, 0.004f, 1.0f, rgb(34, 32, 70)},
                     {490.0f, 90.0f, 0.006f, 2.0f, rgb(20, 18, 44)},
                     {545.0f, 60.0f, 0.009f, 3.0f, rgb(9, 8, 20)}};
    std::vector<float> ridges[3];  // ridge height per reference pixel column

    Night() : stars(static_cast<std::size_t>(kCols * kCellRows)) {
        for (int cy = 0; cy < kCellRows; ++cy)
            for (int cx = 0; cx < kCols; ++cx) {
                // One hash describes the whole star: the low byte decides whether it is lit (71 of
                // 256 values), the next two place it in its cell, and the top one sets its
                // brightness, cubed below so that bright stars are rare.
                const std::uint32_t h = n.hash(cx, cy, 3);
                Star& s = stars[static_cast<std::size_t>(cy * kCols + cx)];
                s.lit = (h & 0xFFu) <= 70u;
                s.at = vec2((static_cast<float>(cx) + static_cast<float>((h >> 8) & 0xFFu) / 255.0f) * kCell,
                            (static_cast<float>(cy) + static_cast<float>((h >> 16) & 0xFFu) / 255.0f) * kCell);
                const float b = static_cast<float>((h >> 24) & 0xFFu) / 255.0f;
                s.bright = b * b * b;
            }
        for (int i = 0; i < 3; ++i) {
            // 1026 entries, so that ridgeAt can read the column after x0 even at x = 1024.
            ridges[i].resize(static_cast<std::size_t>(kW) + 2);
            for (std::size_t x = 0; x < ridges[i].size(); ++x) ridges[i][x] = ridge(static_cast<float>(x), hills[i]);
        }
        Rng rng(233);
        for (int k = 0; k < 9; ++k) {
            Pine p;
            p.x = rng.range(0.0f, kW);
            p.height = rng.range(50.0f, 95.0f);
            p.foot = ridge(p.x, hills[2]) + 6.0f;
            pines.push_back(p);
        }
    }

    // As y grows downwards, subtracting raises the ridge: with zero noise the far hill's lies at
    // 430 - 120 * 0.4 = 382.
    float ridge(float x, const Hill& h) const { return h.base - h.amp * (0.6f * n.fbm(vec2(x * h.freq, h.seed), 4) + 0.4f); }
    float ridgeAt(int i, float x) const {
        const float fx = std::clamp(x, 0.0f, kW);
        const auto x0 = static_cast<std::size_t>(fx);
        const float t = fx - static_cast<float>(x0);
        return ridges[i][x0] + (ridges[i][x0 + 1] - ridges[i][x0]) * t;
    }

    std::array<float, kCoarse> coarse(vec2 p) const {
        const float across = (p.y - (420.0f - p.x * 0.35f)) / 90.0f;
        const float dm = glm::length(p - moon);
        return {std::exp(-across * across) * (0.4f + 0.6f * smoothstep(-0.2f, 0.6f, n.fbm(p * 0.01f, 4))),
                n.fbm(vec2(p.x * 0.003f, p.y * 0.012f) + vec2(3.0f), 4),
                n.fbm((p - moon) / moonR * 2.2f + vec2(5.0f), 3),
                std::exp(-dm / 90.0f),
                std::exp(-dm / 260.0f),
                std::exp(-dm / 150.0f)};
    }

    vec3 colour(vec2 p, float px, const std::array<float, kCoarse>& k) const {
        const float h = p.y / kH;
        vec3 c = mix(rgb(6, 8, 26), rgb(28, 26, 66), smoothstep(0.0f, 0.75f, h));
        c = mix(c, rgb(70, 44, 86), smoothstep(0.55f, 0.85f, h) * 0.6f);
        c += rgb(30, 30, 55) * k[0];  // a faint band of the galaxy
        const float top = ridgeAt(0, p.x);
        if (p.y < top + 2.0f) {  // stars only show above the hills
            const int cx = static_cast<int>(p.x / kCell), cy = static_cast<int>(p.y / kCell);
            // One cell to either side is enough because no star reaches 14 px: the disc stops at 4
            // * size, at most 7.6 px, and the glint's window closes at 13 px. Letting either grow
            // beyond kCell would cut stars off at cell borders.
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int x = cx + dx, y = cy + dy;
                    if (x < 0 || y < 0 || x >= kCols || y >= kCellRows) continue;
                    const Star& st = stars[static_cast<std::size_t>(y * kCols + x)];
                    if (!st.lit) continue;
                    const vec2 q = glm::abs(p - st.at);
                    const float d2 = glm::dot(q, q);
                    const float size = 0.6f + 1.3f * st.bright;
                    float s = 0.0f;
                    if (d2 < 16.0f * size * size) s = std::exp(-d2 / (size * size)) * (0.35f + 0.65f * st.bright);
                    if (st.bright > 0.6f &&
                        (q.x < 1.5f || q.y < 1.5f)) {  // the brightest glint, faded out before the next cell
                        const float window = 1.0f - smoothstep(6.0f, 13.0f, std::max(q.x, q.y));
                        s += 0.5f * st.bright * window *
                             (std::exp(-q.y * 1.5f - q.x * 0.3f) + std::exp(-q.x * 1.5f - q.y * 0.3f));
                    }
                    c += rgb(220, 225, 255) * s * (1.0f - 0.7f * h);
                }
        }
        // The moon with its glow and a few soft maria.
        c += rgb(120, 130, 170) * 0.55f * k[3] + rgb(60, 70, 110) * 0.4f * k[4];
        const float dm = glm::length(p - moon);
        if (dm < moonR + px) {
            const vec2 q = (p - moon) / moonR;
            // The disc dims from 1.0 at the centre to 0.9 at the limb. The max guards the square
            // root in the soft edge, where q is longer than 1.
            vec3 m = rgb(250, 246, 222) * (0.9f + 0.1f * std::sqrt(std::max(0.0f, 1.0f - glm::dot(q, q))));
            m = mix(m, rgb(205, 200, 185), 0.45f * smoothstep(0.0f, 0.5f, k[2]));
            c = mix(c, m, sdf::coverage(dm - moonR, px));
        }
        // Thin clouds drifting across.
        const float cloud = smoothstep(0.15f, 0.6f, k[1]) * smoothstep(0.5f, 0.15f, h);
        // Mixed in after the moon, so clouds pass in front of it; k[5] lightens those close to it.
        c = mix(c, rgb(40, 40, 75) + rgb(60, 60, 80) * k[5], cloud * 0.6f);
        // Three layers of hills, the far ones lit by the moon.
        for (int i = 0; i < 3; ++i) {
            const float t = ridgeAt(i, p.x);
            const float cover = sdf::coverage(t - p.y, px);
            if (cover > 0.0f) {
                const float rim = std::exp(-(p.y - t) / 6.0f) * 0.35f;
                c = mix(c, hills[i].col + rgb(70, 70, 110) * rim * (i < 1 ? 1.0f : 0.4f), cover);
            }
        }
        // Pines on the nearest hill.
        for (const Pine& t : pines) {
            // Skips pixels outside a box round the tree. The widest tier extends 0.34 of the
            // height to either side, within the 0.4 allowed; wider tiers need a wider box.
            if (std::abs(p.x - t.x) > t.height * 0.4f || p.y < t.foot - t.height - 2.0f || p.y > t.foot + 6.0f) continue;
            float d = 1e9f;
            for (int tier = 0; tier < 3; ++tier) {
                // Tiers start 22% of the height apart but are 42% tall, so they overlap, and
                // taking the smallest distance joins them into one outline.
                const float tt = t.foot - t.height + static_cast<float>(tier) * t.height * 0.22f;
                const float w = t.height * (0.18f + 0.08f * static_cast<float>(tier));
                d = std::min(d, sdf::triangle(p, vec2(t.x, tt), vec2(t.x - w, tt + t.height * 0.42f),
                                              vec2(t.x + w, tt + t.height * 0.42f)));
            }
            d = std::min(d, sdf::roundBox(p, vec2(t.x, t.foot - 6.0f), vec2(2.5f, 10.0f), 1.0f));
            c = mix(c, rgb(6, 6, 14), sdf::coverage(d, px));
        }
        return c * vignette(p, 0.3f);
    }
};

// ---- Dojo: paper screens in a wooden frame ------------------------------------------------------

struct Dojo {
    static constexpr int kCoarse = 3;
    Noise n{241};

    std::array<float, kCoarse> coarse(vec2 p) const {
        // Paper glowing from lamps behind it, brightest in the middle.
        const vec2 lamp = (p - vec2(kW * 0.5f, kH * 0.38f)) / vec2(kW * 0.55f, kH * 0.55f);
        return {n.fbm(p * 0.02f, 2), n.fbm(vec2(p.x * 0.02f, p.y * 0.06f), 3), std::exp(-glm::dot(lamp, lamp) * 1.2f)};
    }

    vec3 colour(vec2 p, float px, const std::array<float, kCoarse>& k) const {
        vec3 c = mix(rgb(70, 52, 34), rgb(165, 130, 84), k[2]);
        c *= 0.96f + 0.03f * k[0] + 0.04f * n.value(vec2(p.x * 0.4f, p.y * 0.08f));  // paper fibres
        const vec3 wood = rgb(46, 28, 16) * (0.85f + 0.2f * k[1]);
        // Lattice: thin bars in a grid inside three screens.
        const float screenW = kW / 3.0f;
        const float sx = wrap(p.x, screenW);
        // Distance to the nearest vertical bar, which stand at multiples of 85 px within a screen:
        // sx = 85 gives wrap(127.5, 85) = 42.5, hence 0.
        const float barX = std::abs(wrap(sx + 42.5f, 85.0f) - 42.5f);
        // Rows of 102.5 px from under the beam (y 30) to the rail (y 440).
        const float barY = std::abs(wrap(p.y - 30.0f, 102.5f) - 51.25f);
        // barY is measured from the middle of a lattice row, so 51.25 - barY is the distance to
        // the nearer row edge. The minimum joins both sets of bars, and 3.5 is half their
        // thickness.
        const float bar = std::min(barX, 51.25f - barY) - 3.5f;
        c = mix(c, wood * 0.9f, sdf::coverage(bar, px));
        // Heavy posts between screens and the beam on top.
        const float toPost = std::min(sx, screenW - sx);
        c = mix(c, wood * (0.8f + 0.4f * smoothstep(12.0f, 0.0f, std::abs(toPost - 6.0f))),
                sdf::coverage(toPost - 12.0f, px));
        c = mix(c, wood * 0.9f, sdf::coverage(p.y - 30.0f, px));
        // The floor: boards running across, narrowing into the distance.
        const float panel = 440.0f - p.y;
        // The branch opens 2 px above the floor's own edge at y 440, because the rail painted at
        // its end starts at y 438.
        if (panel < 2.0f) {
            const float t = std::max(0.0f, (p.y - 446.0f) / 130.0f);
            // The reciprocal gives perspective: row numbers fall towards the viewer while the rows
            // grow taller. Row 16 is about 3 px high; row 5 spans t from 0.65 to 0.85, or 26 px.
            const float rowF = 6.0f / (0.35f + t);
            const float row = std::floor(rowF), within = rowF - row;
            const float spread = 0.4f + t;  // boards look wider close up
            const float g = within * 2.5f + 0.9f * n.fbm(vec2((p.x - 512.0f) * 0.004f * spread, row * 1.7f), 3);
            const float line = std::pow(1.0f - std::abs((g - std::floor(g)) * 2.0f - 1.0f), 6.0f);
            vec3 w = rgb(104, 64, 34) * (0.92f - 0.3f * line) * (0.85f + 0.2f * n.hash01(static_cast<int>(row), 5));
            // Taken at the middle of the row instead of at t, so it is constant within a row. Row
            // 17, the furthest, would come out slightly negative, and the max holds it at 0.
            const float rowSpread = 0.4f + std::max(0.0f, 6.0f / (row + 0.5f) - 0.35f);  // joints stay upright
            const float joint = (p.x - 512.0f) * rowSpread / 420.0f + n.hash01(static_cast<int>(row), 6);
            const float jd = std::abs(joint - std::round(joint)) * 420.0f / rowSpread;
            const float seamW = 0.02f * (0.35f + t);
            w = mix(w, rgb(28, 16, 9), 1.0f - smoothstep(seamW * 0.5f, seamW, std::min(within, 1.0f - within)));
            w = mix(w, rgb(28, 16, 9), 1.0f - smoothstep(0.8f * px, 2.0f * px, jd));
            w *= 0.65f + 0.35f * smoothstep(446.0f, 560.0f, p.y);
            c = mix(c, w, sdf::coverage(panel, px));
            c = mix(c, wood * 1.1f, sdf::coverage(std::abs(p.y - 446.0f) - 8.0f, px));
        }
        return c * 0.8f * vignette(p, 0.6f);
    }
};

/// The smooth parts of a picture, sampled every 4 px over a band of rows and interpolated:
/// low-frequency noise then costs a sixteenth of what it would per pixel.
template <std::size_t N>
class Coarse {
public:
    using Values = std::array<float, N>;
    static constexpr float kStep = 4.0f;

    // Samples lie on multiples of 4 px in the frame, not at offsets from yFrom, so neighbouring
    // bands interpolate the same values and join without a seam. The grid extends past the band:
    // for yFrom 100 and yTo 200 its rows run from y 96 to 208.
    template <class F>
    Coarse(const F& fn, float yFrom, float yTo) : y0_(std::floor(yFrom / kStep) - 1.0f) {
        cols_ = static_cast<int>(kW / kStep) + 3;
        rows_ = static_cast<int>(std::ceil(yTo / kStep) - y0_) + 3;
        v_.resize(static_cast<std::size_t>(cols_ * rows_));
        for (int r = 0; r < rows_; ++r)
            for (int q = 0; q < cols_; ++q)
                v_[static_cast<std::size_t>(r * cols_ + q)] =
                    fn(vec2((static_cast<float>(q) - 1.0f) * kStep, (y0_ + static_cast<float>(r)) * kStep));
    }

    // Blends the four samples round p. Indices stop one short of the last row and column so that +
    // 1 stays in range, and the clamped fractions prevent extrapolation. For p.x = 10.5, gx is
    // 3.625: column 3, which lies at x 8, and fx 0.625.
    Values at(vec2 p) const {
        const float gx = p.x / kStep + 1.0f, gy = p.y / kStep - y0_;
        const int x0 = std::clamp(static_cast<int>(gx), 0, cols_ - 2), yy = std::clamp(static_cast<int>(gy), 0, rows_ - 2);
        const float fx = std::clamp(gx - static_cast<float>(x0), 0.0f, 1.0f),
                    fy = std::clamp(gy - static_cast<float>(yy), 0.0f, 1.0f);
        const Values& a = v_[static_cast<std::size_t>(yy * cols_ + x0)];
        const Values& b = v_[static_cast<std::size_t>(yy * cols_ + x0 + 1)];
        const Values& c = v_[static_cast<std::size_t>((yy + 1) * cols_ + x0)];
        const Values& d = v_[static_cast<std::size_t>((yy + 1) * cols_ + x0 + 1)];
        Values out;
        for (std::size_t i = 0; i < N; ++i) {
            const float top = a[i] + (b[i] - a[i]) * fx;
            const float bottom = c[i] + (d[i] - c[i]) * fx;
            out[i] = top + (bottom - top) * fy;
        }
        return out;
    }

private:
    float y0_;
    int cols_ = 0, rows_ = 0;
    std::vector<Values> v_;
};

// Painter must supply kCoarse, coarse(p) and colour(p, px, k). The axes are scaled separately, so
// an image of another shape gets a stretched picture, not a cropped one. A band that is empty
// after clamping returns before any sampling.
template <class Painter>
void paintWith(const Painter& painter, eng::Image& img, int y0, int y1) {
    y0 = std::max(0, y0);
    y1 = std::min(y1, img.height());
    if (y0 >= y1) return;
    const float sx = kW / static_cast<float>(img.width()), sy = kH / static_cast<float>(img.height());
    const float px = std::max(sx, sy);
    const Coarse<Painter::kCoarse> coarse([&](vec2 p) { return painter.coarse(p); }, static_cast<float>(y0) * sy,
                                          static_cast<float>(y1) * sy);
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < img.width(); ++x) {
            const vec2 p((static_cast<float>(x) + 0.5f) * sx, (static_cast<float>(y) + 0.5f) * sy);
            paint::put(img, x, y, painter.colour(p, px, coarse.at(p)));
        }
}

}  // namespace

const std::vector<std::string>& backgroundThemes() {
    // Built on first use and kept until the program ends, so the returned reference stays valid. A
    // new theme needs its name here and a matching branch in paintBackground.
    static const std::vector<std::string> names = {"wood", "slate", "bamboo", "night", "dojo"};
    return names;
}

// Each call builds a new painter, tables included, so many small bands repeat that work. The fixed
// seeds make the painters of different bands agree.
void paintBackground(std::string_view theme, eng::Image& img, int y0, int y1) {
    if (theme == "wood")
        paintWith(Wood(), img, y0, y1);
    else if (theme == "slate")
        paintWith(Slate(), img, y0, y1);
    else if (theme == "bamboo")
        paintWith(Bamboo(), img, y0, y1);
    else if (theme == "night")
        paintWith(Night(), img, y0, y1);
    else if (theme == "dojo")
        paintWith(Dojo(), img, y0, y1);
}

}  // namespace assets::textures
