#pragma once

namespace eng::gl {

/// An offscreen colour image (sampled with bilinear filtering): RGBA8 with a depth buffer to draw
/// into, or RGB8 alone for a copy of a frame (ES copies only into formats with no channel the
/// source lacks, and a window may have no alpha).
class GlRenderTarget {
public:
    GlRenderTarget() = default;
    ~GlRenderTarget();
    GlRenderTarget(const GlRenderTarget&) = delete;
    GlRenderTarget& operator=(const GlRenderTarget&) = delete;

    /// (Re)creates the images when the size or the depth buffer's presence changed; false when the
    /// driver refuses the format.
    bool ensure(int width, int height, bool withDepth = true);
    unsigned framebuffer() const { return fbo_; }
    unsigned colorTexture() const { return color_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void release();
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
    bool withDepth_ = false;
};

}  // namespace eng::gl
