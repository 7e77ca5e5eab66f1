/*
 * Rasterises a string into mask textures when its key or characters change, and otherwise only
 * places and tints the quads. populate builds the key in window pixels, compares it with the
 * stored one, then converts the block's size back to canvas units to align it in the rectangle.
 * The effect goes into the draw list before the glyphs, so it lies behind them.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiFrame.h"
#include "engine/ui/ttf/TextRasterizer.h"

namespace eng {

namespace {

// Writes a coverage mask into an image as white with alpha, so the draw colour tints it.
void toImage(const std::vector<std::uint8_t>& mask, int w, int h, TexturePtr& tex, const char* name) {
    if (!tex) {
        tex = makeTexture(std::make_shared<Image>(), name);
        tex->linear = true;
    }
    Image& img = *tex->image;
    // The buffer is resized only when the size differs; the loop then rewrites every pixel, so
    // nothing of the previous text stays.
    if (img.width() != w || img.height() != h) img.resize(w, h);
    std::uint8_t* p = img.data();
    for (std::size_t i = 0; i < mask.size(); ++i) {
        p[i * 4 + 0] = p[i * 4 + 1] = p[i * 4 + 2] = 255;
        p[i * 4 + 3] = mask[i];
    }
    img.markChanged();
}

// Both rely on the enum listing three columns per row from the top left: MiddleRight is 5, so
// column 2 and row 1.
int columnOf(TextAnchor a) { return static_cast<int>(a) % 3; }
int rowOf(TextAnchor a) { return static_cast<int>(a) / 3; }

}  // namespace

void Text::rasterize(const Key& key) {
    ++rasterizations_;
    // The key and string are stored before the attempt, so text that fails or comes out empty is
    // not tried again every frame.
    key_ = key;
    rasterText_ = text;
    haveKey_ = true;
    TextRasterizer::Masks masks;
    TextRasterizer::Request req{rasterText_,     key.pixelSize, key.bold, key.outline, columnOf(key.alignment),
                                key.lineSpacing, key.wrapWidth};
    if (!TextRasterizer::rasterize(req, masks) || masks.width == 0 || masks.height == 0) {
        // A zero size makes populate stop before it draws the textures of an earlier string.
        imageSize_ = blockSize_ = glm::ivec2(0);
        return;
    }
    imageSize_ = glm::ivec2(masks.width, masks.height);
    padding_ = masks.padding;
    // The padding lies on all four sides: a 110 x 50 image with padding 5 holds a 100 x 40 block.
    // Alignment uses the block, so a thicker outline does not shift the glyphs.
    blockSize_ = imageSize_ - 2 * padding_;
    toImage(masks.fill, masks.width, masks.height, fill_, "text");
    if (!masks.outline.empty()) toImage(masks.outline, masks.width, masks.height, outline_, "text outline");
}

void Text::populate(const UiFrame& frame, float groupAlpha, DrawList2D& out) {
    const float scale = frame.scale;
    Key key;
    key.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)));
    key.bold = bold;
    key.outline =
        effect == TextEffect::Outline ? std::max(1, static_cast<int>(std::lround(std::abs(effectDistance.x) * scale))) : 0;
    key.alignment = alignment;
    key.lineSpacing = lineSpacing;
    // 0 stands for no wrapping, so a very narrow rectangle is held at 1 pixel to keep the two
    // apart.
    key.wrapWidth = wrap ? std::max(1, static_cast<int>(std::lround(frame.rect.z * scale))) : 0;
    if (!haveKey_ || !(key == key_) || text != rasterText_) rasterize(key);
    if (imageSize_.x == 0) return;

    const Color c = drawColor(groupAlpha);
    if (c.a <= 0.0f) return;

    // Place the block in the rectangle (layout space, y up), then the image around it.
    const glm::vec4 r = frame.rect;
    const glm::vec2 block = glm::vec2(blockSize_) / scale;
    const int col = columnOf(alignment), row = rowOf(alignment);
    const float left = col == 0 ? r.x : col == 1 ? r.x + (r.z - block.x) * 0.5f : r.x + r.z - block.x;
    // The block's top edge, as y runs up: in a rectangle from 0 to 100, a block 40 high has its
    // top at 100, 70 or 40.
    const float top = row == 0 ? r.y + r.w : row == 1 ? r.y + (r.w + block.y) * 0.5f : r.y + block.y;
    const float pad = static_cast<float>(padding_) / scale;
    glm::vec2 topLeft(left - pad, top + pad);

    // Unrotated and unscaled: land on whole pixels so the glyphs stay crisp.
    const glm::mat3& m = frame.toWindow;
    const bool pixelAligned = m[0][1] == 0.0f && m[1][0] == 0.0f && std::abs(m[0][0] - scale) < 1e-4f &&
                              std::abs(m[1][1] + scale) < 1e-4f;
    // Rounding happens in window pixels, where the grid is, and the result goes back to layout
    // space because pushRect takes layout coordinates.
    if (pixelAligned) topLeft = frame.layout(glm::round(frame.window(topLeft)));
    const glm::vec2 size = glm::vec2(imageSize_) / scale;
    const glm::vec4 quad(topLeft.x, topLeft.y - size.y, size.x, size.y);
    const glm::vec4 fullUv(0.0f, 0.0f, 1.0f, 1.0f);

    // Multiplying by the text's alpha lets the effect fade with the glyphs.
    const Color fx(glm::vec3(effectColor), effectColor.a * c.a);
    // The effect is checked too, as outline_ keeps its old texture after the effect is switched
    // off.
    if (effect == TextEffect::Outline && outline_) pushRect(out, frame, quad, fullUv, fx, outline_);
    if (effect == TextEffect::Shadow) {
        glm::vec2 offset = effectDistance;
        if (pixelAligned) offset = glm::round(offset * scale) / scale;
        // The shadow is the glyph mask drawn a second time, so moving or recolouring it needs no
        // new raster.
        pushRect(out, frame, quad + glm::vec4(offset, 0.0f, 0.0f), fullUv, fx, fill_);
    }
    pushRect(out, frame, quad, fullUv, c, fill_);
}

}  // namespace eng
