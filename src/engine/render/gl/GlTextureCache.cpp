#include "engine/render/gl/GlTextureCache.h"

#include "engine/render/gl/GlApi.h"

namespace eng::gl {

GlTextureCache::GlTextureCache() {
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
    if (e.image != t.image.get() || e.version != t.image->version() || e.linear != t.linear ||
        e.repeat != t.repeat || e.mipmaps != t.mipmaps)
        upload(e, t);
    return e.id;
}

void GlTextureCache::upload(Entry& e, const Texture& t) {
    const Image& img = *t.image;
    glBindTexture(GL_TEXTURE_2D, e.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (e.width == img.width() && e.height == img.height() && e.mipmaps == t.mipmaps)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, img.width(), img.height(), GL_RGBA, GL_UNSIGNED_BYTE, img.data());
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width(), img.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, img.data());
    if (t.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    const GLint mag = t.linear ? GL_LINEAR : GL_NEAREST;
    const GLint min = t.mipmaps ? (t.linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : mag;
    const GLint wrap = t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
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
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng::gl
