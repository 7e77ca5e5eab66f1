/*
 * Keeps one GL texture per Texture address and brings it up to date when it is asked for. get()
 * compares the image, version and flags recorded at the last upload with the current ones; on a
 * difference, and with pixels at hand, upload() sends level 0, adds smaller levels built on the
 * CPU if mipmaps are wanted, and records the new state. Creation, lookup, sweep() and destruction
 * all make GL calls, so the GL context must be current for them.
 */
#include "engine/render/gl/GlTextureCache.h"

#include "engine/render/gl/GlApi.h"

#include <algorithm>
#include <vector>

namespace eng::gl {

namespace {

/// Levels 1.. of a mip chain, made on the CPU by averaging 2x2 texels (edge texels repeat for an
/// odd size), which is what drivers' generators do; software drivers take far longer to make
/// them themselves (hundreds of milliseconds for the game's textures). `store` takes each level.
template <class Store>
void makeMipLevels(const Image& img, Store&& store) {
    int w = img.width(), h = img.height();
    const std::uint8_t* src = img.data();  // level 0 read in place; later levels from `prev`
    std::vector<std::uint8_t> prev, dst;
    // Sides halve rounding down but never below 1, so 5x3 gives 2x1, then 1x1, and the loop ends.
    // A 1x1 image makes no further levels.
    for (int level = 1; w > 1 || h > 1; ++level) {
        const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        dst.assign(static_cast<std::size_t>(nw) * static_cast<std::size_t>(nh) * 4, 0);
        auto at = [&](int px, int py) {
            return src + (static_cast<std::size_t>(py) * static_cast<std::size_t>(w) + static_cast<std::size_t>(px)) * 4;
        };
        for (int y = 0; y < nh; ++y) {
            const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
            for (int x = 0; x < nw; ++x) {
                // Once a side is down to 1, both indices clamp to 0 and the same texel counts
                // twice, which keeps the read inside the source.
                const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                const std::uint8_t *a = at(x0, y0), *b = at(x1, y0), *c = at(x0, y1), *d = at(x1, y1);
                std::uint8_t* out =
                    &dst[(static_cast<std::size_t>(y) * static_cast<std::size_t>(nw) + static_cast<std::size_t>(x)) * 4];
                // Adding 2 rounds to nearest: 0, 0, 1, 1 sums to 2 and gives 1, where plain
                // division would give 0. The sum is an int, so four times 255 does not overflow.
                for (int ch = 0; ch < 4; ++ch) out[ch] = static_cast<std::uint8_t>((a[ch] + b[ch] + c[ch] + d[ch] + 2) / 4);
            }
        }
        store(level, nw, nh, dst.data());
        // The level just made becomes the source of the next, and the older buffer is reused. The
        // pointer passed to `store` is therefore good only during that call.
        prev.swap(dst);
        src = prev.data();
        w = nw;
        h = nh;
    }
}

// Counts level 0 too and must halve exactly as makeMipLevels does, since fixed storage gets this
// many levels: 5x3 gives 3.
int mipLevelCount(int w, int h) {
    int levels = 1;
    while (w > 1 || h > 1) {
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        ++levels;
    }
    return levels;
}

/// Storage of fixed size for a whole mip chain, allocated once (ES 3.0 and GL 4.2 have it).
bool haveTextureStorage() {
    // Asked once and kept for the whole run, so the first call needs a current context. epoxy
    // gives the version as major * 10 + minor.
    static const bool have = epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_texture_storage");
    return have;
}

}  // namespace

GlTextureCache::GlTextureCache() {
    // White is 1.0 in every channel, so a shader that multiplies by the texture keeps its other
    // colours unchanged.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlTextureCache::~GlTextureCache() {
    for (auto& [key, e] : entries_) glDeleteTextures(1, &e.id);
    glDeleteTextures(1, &white_);
}

unsigned GlTextureCache::get(const TexturePtr& texture) {
    if (!texture || !texture->image || texture->image->width() <= 0 || texture->image->height() <= 0) return white_;
    auto it = entries_.find(texture.get());
    // The key is a bare address that a later Texture may reuse. When the weak owner no longer
    // leads to this Texture, the old GL texture is deleted and a new entry made.
    if (it != entries_.end() && it->second.owner.lock() != texture) {
        glDeleteTextures(1, &it->second.id);
        entries_.erase(it);
        it = entries_.end();
    }
    if (it == entries_.end()) {
        Entry e;
        e.owner = texture;
        glGenTextures(1, &e.id);
        it = entries_.emplace(texture.get(), e).first;
    }
    Entry& e = it->second;
    const Texture& t = *texture;
    if (e.image != t.image.get() || e.version != t.image->version() || e.linear != t.linear || e.repeat != t.repeat ||
        e.mipmaps != t.mipmaps) {
        // Width stays 0 until the first upload, so this fetch runs only while the GPU holds
        // nothing for the entry.
        if (!t.image->hasPixels() && t.fetchPixels && e.width == 0) {
            // Never uploaded and released: fetch, send and let go again.
            t.fetchPixels(*t.image);
            if (t.image->hasPixels()) {
                upload(e, t);
                t.image->releasePixels();
                return e.id;
            }
        }
        // Pixels already dropped (or never painted) cannot be sent; what the GPU has is all there is.
        if (!t.image->hasPixels()) return e.width > 0 ? e.id : white_;
        upload(e, t);
    }
    return e.id;
}

void GlTextureCache::upload(Entry& e, const Texture& t) {
    const Image& img = *t.image;
    // Mipmaps count as part of the size because they change how many levels the storage needs.
    const bool sameSize = e.width == img.width() && e.height == img.height() && e.mipmaps == t.mipmaps;
    if (!sameSize && e.immutable) {
        // Fixed storage cannot be resized: start over with a new texture name.
        glDeleteTextures(1, &e.id);
        glGenTextures(1, &e.id);
        e.immutable = false;
    }
    glBindTexture(GL_TEXTURE_2D, e.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (!sameSize && t.mipmaps && haveTextureStorage()) {
        glTexStorage2D(GL_TEXTURE_2D, mipLevelCount(img.width(), img.height()), GL_RGBA8, img.width(), img.height());
        e.immutable = true;
    }
    // Storage that already fits, or was just allocated by glTexStorage2D, is only refilled;
    // glTexImage2D is an error on fixed storage.
    if (sameSize || e.immutable)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, img.width(), img.height(), GL_RGBA, GL_UNSIGNED_BYTE, img.data());
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width(), img.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, img.data());
    if (t.mipmaps)
        makeMipLevels(img, [&](int level, int w, int h, const std::uint8_t* px) {
            if (e.immutable)
                glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px);
            else
                glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        });
    const GLint mag = t.linear ? GL_LINEAR : GL_NEAREST;
    // A mipmap filter is chosen only when the smaller levels were sent; without them the texture
    // would be incomplete and not sample properly.
    const GLint min = t.mipmaps ? (t.linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : mag;
    const GLint wrap = t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // get() compares against these fields, so they are set after the upload. The image pointer is
    // only compared, never followed.
    e.image = t.image.get();
    e.version = img.version();
    e.width = img.width();
    e.height = img.height();
    e.linear = t.linear;
    e.repeat = t.repeat;
    e.mipmaps = t.mipmaps;
}

void GlTextureCache::sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.id);
            // erase() returns the next entry, so the loop advances itself only when nothing was
            // removed.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng::gl
