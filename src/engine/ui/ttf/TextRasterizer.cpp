/*
 * Breaks text into lines, renders each with SDL_ttf and merges the results into one fill mask and,
 * on request, one outline mask. rasterize drives the work: it takes fonts from a process-wide
 * cache, lets layoutLines break the text by measured width, sizes the block from the widest
 * rendered line, then has blit merge each line in at its aligned place. The cache is shared by all
 * calls and takes no lock.
 */
#include "engine/ui/ttf/TextRasterizer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/ui/fontconfig/FontLocator.h"

namespace eng {

namespace {

// Owns the opened fonts and the SDL_ttf session. Callers borrow the pointers from get and must not
// close them.
class Fonts {
public:
    // Fonts must be closed before TTF_Quit, because closing one needs the library still running.
    ~Fonts() {
        for (auto& [key, font] : fonts_)
            if (font) TTF_CloseFont(font);
        if (started_) TTF_Quit();
    }

    // Null when SDL_ttf or this font cannot be opened (logged once each).
    TTF_Font* get(bool bold, int size, int outline) {
        if (!start()) return nullptr;
        // The outline width is state of the TTF_Font itself, so it is part of the key: a shared
        // font would give the fill mask outlined glyphs.
        const auto key = std::make_tuple(bold, size, outline);
        if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
        std::string error;
        const std::string path = FontLocator::find(bold, error);
        TTF_Font* font = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), size);
        if (!font) {
            if (path.empty())
                error = "ui: " + error + "; text is not drawn";
            else
                error = "ui: cannot open the font " + path + " (" + TTF_GetError() + "); text is not drawn";
            // One flag serves all keys, so after the first failure further fonts that fail are not
            // logged.
            if (!warnedFont_) log(error);
            warnedFont_ = true;
        } else if (outline > 0) {
            TTF_SetFontOutline(font, outline);
        }
        // A failed font is stored as null too, so the next request for the same key returns at
        // once without another search or open.
        fonts_[key] = font;
        return font;
    }

private:
    // Tries TTF_Init only once; a failure stays in force for the rest of the process.
    bool start() {
        if (tried_) return started_;
        tried_ = true;
        started_ = TTF_Init() == 0;
        if (!started_) log(std::string("ui: SDL_ttf does not start (") + TTF_GetError() + "); text is not drawn");
        return started_;
    }

    bool tried_ = false, started_ = false, warnedFont_ = false;
    std::map<std::tuple<bool, int, int>, TTF_Font*> fonts_;
};

Fonts& fonts() {
    static Fonts f;
    return f;
}

// Gives 0 for empty text or a failed measurement, which layoutLines then treats as fitting.
int textWidth(TTF_Font* font, const std::string& s) {
    int w = 0, h = 0;
    if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Splits at '\n', then greedily at spaces so no line is wider than wrapWidth (a single word
// that is wider stays on its own line).
std::vector<std::string> layoutLines(TTF_Font* font, std::string_view text, int wrapWidth) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t nl = text.find('\n', start);
        const std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        // A paragraph that fits is kept as it is, with its leading and repeated spaces.
        if (wrapWidth <= 0 || textWidth(font, std::string(para)) <= wrapWidth) {
            lines.emplace_back(para);
        } else {
            std::string line;
            std::size_t p = 0;
            // For "ab cd" (size 5), p goes 0, 3, 6 and the loop ends. A trailing space leaves p
            // equal to the size, which yields one last empty word.
            while (p <= para.size()) {
                std::size_t sp = para.find(' ', p);
                if (sp == std::string_view::npos) sp = para.size();
                const std::string word(para.substr(p, sp - p));
                const std::string candidate = line.empty() ? word : line + " " + word;
                // Testing for an empty line first stops an overlong word from pushing a blank line
                // before itself. An empty line also takes the next word without a space, so
                // leading spaces vanish once a paragraph is wrapped.
                if (!line.empty() && textWidth(font, candidate) > wrapWidth) {
                    lines.push_back(line);
                    line = word;
                } else {
                    line = candidate;
                }
                p = sp + 1;
            }
            lines.push_back(line);
        }
        // Text that ends in '\n' yields a final empty line, and even empty text yields one line,
        // so the result is never empty.
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

// Max-blends a rendered line's alpha into a mask at (x, y).
void blit(SDL_Surface* s, std::vector<std::uint8_t>& mask, int maskW, int maskH, int x, int y) {
    if (!s || s->format->BytesPerPixel != 4) return;
    // Locals and __restrict: stores through uint8_t* may alias anything, which would keep the
    // compiler from vectorising the rows.
    const std::uint32_t amask = s->format->Amask;
    const int ashift = s->format->Ashift;
    // Clips the surface to the mask, in surface coordinates. With x = -2, a width of 10 and maskW
    // = 6, c0 is 2 and c1 is 8: columns 2 to 7 land in mask columns 0 to 5.
    const int c0 = std::max(0, -x), c1 = std::min(s->w, maskW - x);
    const int r0 = std::max(0, -y), r1 = std::min(s->h, maskH - y);
    const auto* base = static_cast<const std::uint8_t*>(s->pixels);
    // Taking the maximum keeps both lines whole where tight line spacing makes them overlap; a
    // plain copy would erase the earlier one with transparent pixels.
    for (int row = r0; row < r1; ++row) {
        // Rows are stepped by pitch, in bytes, since a surface row may be longer than its pixels.
        const std::uint32_t* __restrict src =
            reinterpret_cast<const std::uint32_t*>(base + static_cast<std::ptrdiff_t>(row) * s->pitch);
        std::uint8_t* __restrict dst = mask.data() + static_cast<std::size_t>(y + row) * static_cast<std::size_t>(maskW) +
                                       static_cast<std::size_t>(x);
        if (amask == 0xff000000u) {  // SDL_ttf's ARGB8888: a constant shift, so this vectorises
            for (int col = c0; col < c1; ++col) dst[col] = std::max(dst[col], static_cast<std::uint8_t>(src[col] >> 24));
        } else {
            for (int col = c0; col < c1; ++col)
                dst[col] = std::max(dst[col], static_cast<std::uint8_t>((src[col] & amask) >> ashift));
        }
    }
}

}  // namespace

bool TextRasterizer::rasterize(const Request& r, Masks& out) {
    // Reset first, so that the early returns below leave a 0 × 0 result instead of the masks of an
    // earlier text.
    out.width = out.height = out.padding = 0;
    out.fill.clear();
    out.outline.clear();
    TTF_Font* font = fonts().get(r.bold, std::max(1, r.pixelSize), 0);
    if (!font) return false;
    // If the outline font cannot be opened, the text is still drawn, with no padding and an empty
    // outline mask.
    TTF_Font* outlineFont = r.outlinePixels > 0 ? fonts().get(r.bold, std::max(1, r.pixelSize), r.outlinePixels) : nullptr;
    // Tested after the font lookup, so even empty text returns false when there is no font.
    if (r.text.empty()) return true;

    const std::vector<std::string> lines = layoutLines(font, r.text, r.wrapWidth);
    // At least 1, so that lines still move down with a spacing of zero or less. A line skip of 38
    // at spacing 1.25 gives 47.5, rounded to 48.
    const int advance = std::max(1,
                                 static_cast<int>(std::lround(static_cast<float>(TTF_FontLineSkip(font)) * r.lineSpacing)));
    const int lineHeight = TTF_FontHeight(font);
    std::vector<SDL_Surface*> rendered;
    int blockW = 0;
    const SDL_Color white{255, 255, 255, 255};
    // All lines are rendered before any is placed, because centre and right alignment need the
    // width of the widest. An empty line keeps a null entry, so the indexes match and it still
    // takes up its height.
    for (const auto& line : lines) {
        SDL_Surface* s = line.empty() ? nullptr : TTF_RenderUTF8_Blended(font, line.c_str(), white);
        rendered.push_back(s);
        if (s) blockW = std::max(blockW, s->w);
    }
    // The last line adds its full height instead of an advance: 3 lines with advance 40 and height
    // 38 make 2 * 40 + 38 = 118.
    const int blockH = advance * (static_cast<int>(lines.size()) - 1) + lineHeight;
    out.padding = outlineFont ? r.outlinePixels : 0;
    out.width = blockW + 2 * out.padding;
    out.height = blockH + 2 * out.padding;
    const std::size_t n = static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height);
    out.fill.assign(n, 0);
    if (outlineFont) out.outline.assign(n, 0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SDL_Surface* s = rendered[i];
        if (!s) continue;
        const int x = out.padding + (r.align == 0 ? 0 : r.align == 1 ? (blockW - s->w) / 2 : blockW - s->w);
        const int y = out.padding + advance * static_cast<int>(i);
        blit(s, out.fill, out.width, out.height, x, y);
        if (outlineFont) {
            // The outlined glyphs grow by the outline on every side.
            SDL_Surface* o = TTF_RenderUTF8_Blended(outlineFont, lines[i].c_str(), white);
            // Shifting back by the outline width puts the glyph bodies of both masks on top of
            // each other. With an outline of 3, a left-aligned fill starts at x = 3 and its
            // outline at 0, which is why the padding is needed.
            blit(o, out.outline, out.width, out.height, x - r.outlinePixels, y - r.outlinePixels);
            // A failed render needs no check: blit and SDL_FreeSurface both accept null.
            SDL_FreeSurface(o);
        }
        SDL_FreeSurface(s);
    }
    return true;
}

}  // namespace eng
