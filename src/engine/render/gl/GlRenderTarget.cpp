/*
 * Owns a framebuffer with its colour texture and optional depth renderbuffer, replaced as a whole
 * when ensure() is asked for a different size or depth setting. A zero fbo_ marks the empty state:
 * release() restores it, and the next ensure() then creates everything again.
 */
#include "engine/render/gl/GlRenderTarget.h"

#include "engine/render/gl/GlApi.h"

namespace eng::gl {

GlRenderTarget::~GlRenderTarget() { release(); }

void GlRenderTarget::release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteTextures(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    fbo_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

// A rebuild leaves framebuffer 0 and the new colour texture bound, so callers must bind their own
// target after this call, not before.
bool GlRenderTarget::ensure(int width, int height, bool withDepth) {
    if (fbo_ && width == width_ && height == height_ && withDepth == withDepth_) return true;
    release();
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, withDepth ? GL_RGBA8 : GL_RGB8, width, height, 0, withDepth ? GL_RGBA : GL_RGB,
                 GL_UNSIGNED_BYTE, nullptr);
    // GL's default minifying filter expects mipmaps; with this single level the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (withDepth) {
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    }
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    if (withDepth) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        // Back to the empty state, so the next call tries again.
        release();
        return false;
    }
    width_ = width;
    height_ = height;
    withDepth_ = withDepth;
    return true;
}

}  // namespace eng::gl
