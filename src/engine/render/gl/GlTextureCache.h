#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/data/Image.h"

namespace eng::gl {

/// GPU copies of textures, uploaded on first use and again when the image's version (or the image
/// itself) changes. Entries whose Texture is gone are dropped by sweep().
class GlTextureCache {
public:
    GlTextureCache();
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    /// The GL texture name to sample; a 1x1 white texture for null or an empty image.
    unsigned get(const TexturePtr& texture);
    void sweep();
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<Texture> owner;  // a new Texture at a freed one's address is not this entry
        const Image* image = nullptr;
        std::uint64_t version = 0;
        int width = 0, height = 0;
        bool linear = true, repeat = false, mipmaps = false;
        bool immutable = false;  // storage of fixed size (glTexStorage2D)
        unsigned id = 0;
    };
    void upload(Entry& e, const Texture& t);

    std::unordered_map<const Texture*, Entry> entries_;
    unsigned white_ = 0;
};

}  // namespace eng::gl
