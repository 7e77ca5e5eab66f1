#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace eng {

/// Turns UTF-8 text into alpha masks with SDL_ttf and the DejaVu fonts (found by FontLocator). SDL_ttf
/// is started on first use; fonts are opened once per pixel size and kept. Without SDL_ttf or
/// the font file, one log line says so and every call returns false. Main thread only.
class TextRasterizer {
public:
    struct Request {
        std::string_view text;
        int pixelSize = 32;
        bool bold = true;
        int outlinePixels = 0;  ///< 0: no outline mask
        int align = 1;          ///< lines within the block: 0 left, 1 centre, 2 right
        float lineSpacing = 1.0f;
        int wrapWidth = 0;  ///< pixels; 0 never wraps (only at '\n')
    };
    struct Masks {
        int width = 0, height = 0;          ///< pixels, padding included
        int padding = 0;                    ///< empty pixels on every side (the outline's room)
        std::vector<std::uint8_t> fill;     ///< coverage 0..255, rows top to bottom
        std::vector<std::uint8_t> outline;  ///< same size; empty without an outline
    };

    /// False when text cannot be drawn at all (no SDL_ttf, no font); empty text gives 0 × 0.
    static bool rasterize(const Request& request, Masks& out);
};

}  // namespace eng
