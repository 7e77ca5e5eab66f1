#pragma once
#include <string>

#include "engine/data/Image.h"
#include "engine/ui/Graphic.h"

namespace eng {

/// Where a text block sits in its rectangle (and how its lines align).
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// A dark outline or drop shadow behind the glyphs so text reads on any background.
enum class TextEffect { None, Outline, Shadow };

/// A text element, drawn with DejaVu Sans (Bold). The glyphs are rasterised into a texture only
/// when the string, the pixel size (font size × canvas scale), the style or the wrap width
/// changes; assigning the same string every frame costs a string compare. Colour and alpha are
/// applied when drawing, so tints and fades never rasterise.
class Text : public Graphic {
public:
    std::string text;
    int fontSize = 32;  ///< reference pixels (canvas units)
    bool bold = true;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    float lineSpacing = 1.0f;
    bool wrap = true;  ///< wrap at spaces to the rectangle's width
    TextEffect effect = TextEffect::Outline;
    Color effectColor{0.0f, 0.0f, 0.0f, 0.85f};
    /// Reference pixels: the outline's thickness is |x|; a shadow's offset is (x, y), y up.
    glm::vec2 effectDistance{2.0f, -2.0f};

    Text() { raycastTarget = false; }

    /// How many times this text has been rasterised.
    int rasterizations() const { return rasterizations_; }
    /// Size of the rasterised block in window pixels (0 × 0 before the first draw).
    glm::ivec2 pixelSize() const { return blockSize_; }

    void populate(const UiFrame& frame, float groupAlpha, DrawList2D& out) override;

private:
    struct Key {
        int pixelSize = 0;
        bool bold = false;
        int outline = 0;
        TextAnchor alignment = TextAnchor::MiddleCenter;
        float lineSpacing = 0.0f;
        int wrapWidth = 0;
        bool operator==(const Key&) const = default;
    };
    void rasterize(const Key& key);

    Key key_;
    std::string rasterText_;
    bool haveKey_ = false;
    TexturePtr fill_, outline_;
    glm::ivec2 imageSize_{0}, blockSize_{0};
    int padding_ = 0;
    int rasterizations_ = 0;
};

}  // namespace eng
