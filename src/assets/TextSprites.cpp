/*
 * Turns short strings into sprite specs whose lettering is worked out only when they are painted.
 * Each spec carries two closures over one shared field: the first rasterises the words and
 * measures how far each pixel lies from the ink, the second reads those buffers to colour a single
 * pixel. The first must therefore have finished before the second is called. The font is loaded by
 * the first text that needs it and then reused, and without a usable font the buffers describe no
 * ink, so no lettering appears.
 */
#include "assets/TextSprites.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <stb/stb_truetype.h>

#include "assets/Paint.h"
#include "assets/Sdf.h"
#include "engine/core/Log.h"
#include "engine/ui/fontconfig/FontLocator.h"

namespace assets::ui {

namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;
using paint::mix;
using paint::over;
using paint::rgb;
using paint::saturate;

// Holds the bytes of one font file together with the stb_truetype state that reads them. After
// construction it is only read, so several painting threads can share it.
class Font {
public:
    static const Font& bold() {
        // A local static is initialised once even when several threads arrive together: the others
        // wait for it. The message about a missing font is therefore logged once, not once per
        // text.
        static const Font font = [] {
            std::string error;
            const std::string path = eng::FontLocator::find(true, error);
            if (path.empty()) eng::log("assets: " + error + "; text sprites are blank");
            return Font(path);
        }();
        return font;
    }
    bool ok() const { return ok_; }

    /// Coverage 0..1 of `text` set `pixelHeight` tall (shrunk to fit `maxWidth`), centred in a
    /// w x h buffer; `top` and `bottom` receive the rows the ink spans.
    std::vector<float> coverage(const std::u32string& text, float pixelHeight, int w, int h, float maxWidth, float& top,
                                float& bottom) const {
        std::vector<float> out(static_cast<std::size_t>(w * h), 0.0f);
        // The whole height is the default span, so callers still get a usable range when there is
        // nothing to draw.
        top = 0.0f;
        bottom = static_cast<float>(h);
        if (!ok_ || text.empty()) return out;
        float scale = stbtt_ScaleForPixelHeight(&info_, pixelHeight);
        // Walks the pen along the text as the drawing loop below does, with the same subpixel
        // shifts, and unites the glyph boxes. Rows count downwards from the baseline, so y0 is
        // negative for ink above it.
        auto measure = [&](float s, int& x0, int& y0, int& x1, int& y1) {
            float pen = 0.0f;
            // The box starts inside out, so the first glyph replaces all four limits.
            x0 = y0 = 1 << 20;
            x1 = y1 = -(1 << 20);
            for (std::size_t i = 0; i < text.size(); ++i) {
                int bx0, by0, bx1, by1;
                stbtt_GetCodepointBitmapBoxSubpixel(&info_, static_cast<int>(text[i]), s, s, pen - std::floor(pen), 0.0f,
                                                    &bx0, &by0, &bx1, &by1);
                const int ix = static_cast<int>(std::floor(pen));
                x0 = std::min(x0, ix + bx0);
                x1 = std::max(x1, ix + bx1);
                y0 = std::min(y0, by0);
                y1 = std::max(y1, by1);
                int adv, lsb;
                stbtt_GetCodepointHMetrics(&info_, static_cast<int>(text[i]), &adv, &lsb);
                pen += static_cast<float>(adv) * s;
                // Kerning belongs to a pair of neighbours, so the last character has none.
                if (i + 1 < text.size())
                    pen += static_cast<float>(stbtt_GetCodepointKernAdvance(&info_, static_cast<int>(text[i]),
                                                                            static_cast<int>(text[i + 1]))) *
                           s;
            }
        };
        int x0, y0, x1, y1;
        measure(scale, x0, y0, x1, y1);
        // Ink 392 wide with a limit of 294 scales by 0.75. It is measured again because glyph
        // boxes are rounded to whole pixels and do not shrink in exact proportion.
        if (static_cast<float>(x1 - x0) > maxWidth) {
            scale *= maxWidth / static_cast<float>(x1 - x0);
            measure(scale, x0, y0, x1, y1);
        }
        // Centre the ink itself, not the advance box.
        const float ox = std::round(0.5f * static_cast<float>(w - (x1 - x0))) - static_cast<float>(x0);
        // With h = 128 and ink from row -80 to 0, the margin is 24 and the baseline lands on row
        // 104, so the ink spans rows 24 to 104. Rounding keeps the offset whole, and the glyph
        // bitmaps land on the pixel grid they were rasterised for.
        const float oy = std::round(0.5f * static_cast<float>(h - (y1 - y0))) - static_cast<float>(y0);
        top = oy + static_cast<float>(y0);
        bottom = oy + static_cast<float>(y1);
        float pen = 0.0f;
        std::vector<unsigned char> glyph;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const int cp = static_cast<int>(text[i]);
            const float shift = pen - std::floor(pen);
            int bx0, by0, bx1, by1;
            stbtt_GetCodepointBitmapBoxSubpixel(&info_, cp, scale, scale, shift, 0.0f, &bx0, &by0, &bx1, &by1);
            const int gw = bx1 - bx0, gh = by1 - by0;
            if (gw > 0 && gh > 0) {
                glyph.assign(static_cast<std::size_t>(gw * gh), 0);
                stbtt_MakeCodepointBitmapSubpixel(&info_, glyph.data(), gw, gh, gw, scale, scale, shift, 0.0f, cp);
                // The fraction of the pen is already inside the bitmap through `shift`, so only
                // its whole part moves the bitmap here.
                const int gx = static_cast<int>(std::floor(pen) + ox) + bx0, gy = static_cast<int>(oy) + by0;
                for (int y = 0; y < gh; ++y)
                    for (int x = 0; x < gw; ++x) {
                        const int tx = gx + x, ty = gy + y;
                        if (tx < 0 || ty < 0 || tx >= w || ty >= h) continue;
                        float& o = out[static_cast<std::size_t>(ty * w + tx)];
                        // Boxes of neighbouring glyphs can overlap. Taking the larger value stops
                        // the empty corner of one from erasing the other and keeps the sum from
                        // passing 1.
                        o = std::max(o, static_cast<float>(glyph[static_cast<std::size_t>(y * gw + x)]) / 255.0f);
                    }
            }
            int adv, lsb;
            stbtt_GetCodepointHMetrics(&info_, cp, &adv, &lsb);
            pen += static_cast<float>(adv) * scale;
            if (i + 1 < text.size())
                pen += static_cast<float>(stbtt_GetCodepointKernAdvance(&info_, cp, static_cast<int>(text[i + 1]))) * scale;
        }
        return out;
    }

private:
    explicit Font(const std::string& path) {
        if (path.empty()) return;  // already reported by the caller
        std::ifstream in(path, std::ios::binary);
        data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // The empty test comes first, so stb_truetype is not handed a null buffer. Index 0 picks
        // the first font if the file is a collection.
        ok_ = !data_.empty() && stbtt_InitFont(&info_, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0)) != 0;
        if (!ok_) eng::log("assets: cannot read the font " + path + "; text sprites are blank");
    }
    // stb_truetype keeps a pointer into these bytes instead of copying them, so they must not
    // change or move while info_ is in use.
    std::vector<unsigned char> data_;
    stbtt_fontinfo info_{};
    bool ok_ = false;
};

/// Squared distance along one line to the nearest zero of f (Felzenszwalb and Huttenlocher).
void distance1d(const float* f, float* d, int n, std::vector<int>& v, std::vector<float>& z) {
    // Each sample p raises a parabola (q - p)^2 + f[p], and the answer at q is the lowest one
    // there. v lists the parabolas that form this lower envelope, and z[k] to z[k + 1] is the
    // stretch where v[k] is lowest. The caller passes both in so their memory is reused from line
    // to line.
    v.assign(static_cast<std::size_t>(n), 0);
    z.assign(static_cast<std::size_t>(n + 1), 0.0f);
    int k = 0;
    z[0] = -1e20f;
    z[1] = 1e20f;
    for (int q = 1; q < n; ++q) {
        float s;
        while (true) {
            const int p = v[static_cast<std::size_t>(k)];
            // Where the parabolas of p and q cross: for zeros at 0 and 4 this is 16 / 8 = 2,
            // halfway between them.
            s = ((f[q] + static_cast<float>(q * q)) - (f[p] + static_cast<float>(p * p))) /
                static_cast<float>(2 * q - 2 * p);
            // The new parabola wins before the last one's stretch even begins, so the last one is
            // nowhere lowest and is dropped. The first entry has nothing below it and stays until
            // overwritten.
            if (s <= z[static_cast<std::size_t>(k)] && k > 0)
                --k;
            else
                break;
        }
        ++k;
        v[static_cast<std::size_t>(k)] = q;
        z[static_cast<std::size_t>(k)] = s;
        z[static_cast<std::size_t>(k + 1)] = 1e20f;
    }
    // Both q and the stretches run left to right, so k only moves forward and the pass takes
    // linear time.
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[static_cast<std::size_t>(k + 1)] < static_cast<float>(q)) ++k;
        const int p = v[static_cast<std::size_t>(k)];
        d[q] = static_cast<float>((q - p) * (q - p)) + f[p];
    }
}

/// Distance in pixels from each pixel to the nearest inked one (coverage at least a half).
std::vector<float> distanceToInk(const std::vector<float>& cov, int w, int h) {
    std::vector<float> grid(cov.size());
    // 1e20 plays infinity but stays finite, so subtracting two inkless samples in distance1d
    // cannot give NaN.
    for (std::size_t i = 0; i < cov.size(); ++i) grid[i] = cov[i] >= 0.5f ? 0.0f : 1e20f;
    std::vector<float> f(static_cast<std::size_t>(std::max(w, h))), d(f.size());
    std::vector<int> v;
    std::vector<float> z;
    // Squared distances split by axis: columns first, then rows over that result. For ink 3
    // columns and 4 rows away the first pass leaves 16, the second makes it 9 + 16 = 25, and the
    // root is 5.
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) f[static_cast<std::size_t>(y)] = grid[static_cast<std::size_t>(y * w + x)];
        distance1d(f.data(), d.data(), h, v, z);
        for (int y = 0; y < h; ++y) grid[static_cast<std::size_t>(y * w + x)] = d[static_cast<std::size_t>(y)];
    }
    for (int y = 0; y < h; ++y) {
        // The row is read in place, but the result needs its own buffer because distance1d still
        // reads f while it writes d.
        distance1d(&grid[static_cast<std::size_t>(y * w)], d.data(), w, v, z);
        // With no ink at all this comes to about 1e10, far beyond any outline or shadow width, so
        // both vanish.
        for (int x = 0; x < w; ++x) grid[static_cast<std::size_t>(y * w + x)] = std::sqrt(d[static_cast<std::size_t>(x)]);
    }
    return grid;
}

struct TextStyle {
    vec3 top, bottom, outline;
    float outlinePx = 6.0f;
};

/// Ink, distance field and ink rows of one text, filled in by `prepare` on the painting thread.
struct TextField {
    std::vector<float> cov, dist;
    float top = 0.0f, bottom = 1.0f;
};

/// Composites text over `under` (premultiplied); p in sprite pixels.
vec4 textPixel(const TextField& f, int w, int h, vec2 p, const TextStyle& s, vec4 under) {
    const int x = std::clamp(static_cast<int>(p.x), 0, w - 1), y = std::clamp(static_cast<int>(p.y), 0, h - 1);
    // Clamping matters for the shadow, which looks up to 4 pixels outside the sprite at its top
    // and left edges.
    auto dist = [&](int xx, int yy) {
        xx = std::clamp(xx, 0, w - 1);
        yy = std::clamp(yy, 0, h - 1);
        return f.dist[static_cast<std::size_t>(yy * w + xx)];
    };
    const float ow = s.outlinePx;
    vec4 c = under;
    // Reading 2 left and 4 up casts the shadow right and down. For a 7 pixel outline it is full up
    // to distance 6.5 and gone at 9.5.
    const float shadow = saturate((ow + 2.5f - dist(x - 2, y - 4)) / 3.0f);
    c = over(c, vec3(0.0f), shadow, 0.45f);
    // The half pixel softens the rim. The outline also lies under the letters, where the distance
    // is 0, so their soft edges blend into it and not into the background.
    c = over(c, s.outline, saturate(ow + 0.5f - dist(x, y)));
    // Measured over the ink rows, so the gradient spans the letters whatever the sprite's height.
    // The lower limit of 1 avoids dividing by zero.
    const float t = saturate((p.y - f.top) / std::max(1.0f, f.bottom - f.top));
    vec3 fill = mix(s.top, s.bottom, t);
    // A white sheen, a quarter strong at the top of the ink and gone 45% of the way down.
    fill = mix(fill, vec3(1.0f), 0.25f * (1.0f - paint::smoothstep(0.0f, 0.45f, t)));
    c = over(c, fill, f.cov[static_cast<std::size_t>(y * w + x)]);
    return c;
}

SpriteSpec text(std::string name, std::u32string words, int w, int h, float pixelHeight, TextStyle style,
                std::function<vec4(vec2)> backdrop = nullptr) {
    SpriteSpec s;
    s.name = std::move(name);
    s.width = w;
    s.height = h;
    s.bleed = style.outline;
    // Copying a std::function copies what it captured; a shared pointer keeps both closures, and
    // copies of the spec, on the same field.
    auto field = std::make_shared<TextField>();
    // Room on each side for the outline and the shadow, which reaches 4.5 pixels past it. A 7
    // pixel outline on a 128 wide sprite leaves 102 for the ink.
    const float margin = style.outlinePx + 6.0f;
    s.prepare = [=] {
        field->cov = Font::bold().coverage(words, pixelHeight, w, h, static_cast<float>(w) - 2.0f * margin, field->top,
                                           field->bottom);
        // Must follow the coverage call, since it measures from the ink just drawn.
        field->dist = distanceToInk(field->cov, w, h);
    };
    s.paint = [=](vec2 p) { return textPixel(*field, w, h, p, style, backdrop ? backdrop(p) : vec4(0.0f)); };
    return s;
}

}  // namespace

std::vector<SpriteSpec> textSprites() {
    const TextStyle combo{rgb(255, 244, 130), rgb(255, 130, 20), rgb(90, 25, 10), 7.0f};
    const TextStyle round{vec3(1.0f), rgb(255, 215, 110), rgb(40, 30, 60), 7.0f};
    const TextStyle go{rgb(210, 255, 110), rgb(40, 175, 45), rgb(15, 55, 20), 8.0f};
    const TextStyle freeze{vec3(1.0f), rgb(110, 195, 255), rgb(10, 40, 95), 8.0f};
    const TextStyle frenzy{rgb(255, 240, 110), rgb(240, 70, 20), rgb(90, 15, 5), 8.0f};
    const TextStyle gold{rgb(255, 250, 170), rgb(230, 160, 20), rgb(90, 50, 5), 8.0f};
    const TextStyle red{rgb(255, 140, 120), rgb(215, 30, 30), rgb(60, 5, 5), 8.0f};
    const TextStyle badgeInk{rgb(50, 40, 40), rgb(25, 20, 20), rgb(255, 235, 140), 2.0f};

    std::vector<SpriteSpec> list;
    for (char32_t d = U'3'; d <= U'9'; ++d)
        list.push_back(
            text("ui/combo_" + std::string(1, static_cast<char>(d)), std::u32string(1, d), 128, 128, 112.0f, combo));
    list.push_back(text("ui/text_combo", U"COMBO", 320, 96, 72.0f, combo));
    list.push_back(text("ui/text_60", U"60", 192, 128, 112.0f, round));
    list.push_back(text("ui/text_90", U"90", 192, 128, 112.0f, round));
    list.push_back(text("ui/text_seconds", U"SECONDS", 384, 96, 64.0f, round));
    list.push_back(text("ui/text_go", U"GO!", 256, 128, 112.0f, go));
    list.push_back(text("ui/text_freeze", U"FREEZE!", 512, 128, 100.0f, freeze));
    list.push_back(text("ui/text_frenzy", U"FRENZY!", 512, 128, 100.0f, frenzy));
    list.push_back(text("ui/text_double", U"DOUBLE SCORE!", 640, 112, 84.0f, gold));
    list.push_back(text("ui/text_game_over", U"GAME OVER", 512, 128, 96.0f, red));
    // The "-10" badge: a yellow plate with a dark rim and the mark set on it.
    list.push_back(text("ui/minus10", U"\u221210", 160, 96, 66.0f, badgeInk, [](vec2 p) {
        // Half extents of 74 x 42 in a 160 x 96 sprite leave 6 pixels on each side for the plate's
        // own shadow, which is 3 lower and fades over 4.
        const float d = sdf::roundBox(p, vec2(80.0f, 48.0f), vec2(74.0f, 42.0f), 18.0f);
        vec4 c(0.0f);
        c = over(c, vec3(0.0f),
                 saturate(0.5f - sdf::roundBox(p - vec2(0.0f, 3.0f), vec2(80.0f, 48.0f), vec2(74.0f, 42.0f), 18.0f) / 4.0f),
                 0.35f);
        c = over(c, rgb(30, 20, 15), sdf::coverage(d, 1.0f));
        // Adding 4 to the distance shrinks the plate by 4 pixels, which leaves the dark colour
        // showing as a rim.
        c = over(c, mix(rgb(255, 230, 90), rgb(245, 175, 20), saturate(p.y / 96.0f)), sdf::coverage(d + 4.0f, 1.0f));
        return c;
    }));
    return list;
}

}  // namespace assets::ui
