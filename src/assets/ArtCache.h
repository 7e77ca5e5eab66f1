#pragma once
#include <filesystem>
#include <string_view>

#include "engine/data/Image.h"

namespace assets {

/// Painted images kept on disk between runs, one file per image, so a second start loads what
/// the first one painted. Entries carry their size and a checksum: a missing, short, damaged or
/// resized entry is simply not there, and the caller paints the image again.
class ArtCache {
public:
    /// Entries live in `dir` (created on the first store); an empty path keeps nothing.
    explicit ArtCache(std::filesystem::path dir) : dir_(std::move(dir)) {}

    /// $XDG_CACHE_HOME/pulpblade/<version>/, or ~/.cache/pulpblade/<version>/; empty when neither
    /// variable is set. Keyed by the game's version, so a new build never reads an older one's art.
    static std::filesystem::path defaultDir(std::string_view version);

    bool enabled() const { return !dir_.empty(); }
    /// Fills `img` with the pixels stored as `name` if that entry is sound and of the image's size.
    bool load(std::string_view name, eng::Image& img) const;
    /// Stores the image's pixels as `name` (written aside and renamed into place, so a crash
    /// midway leaves no half entry); false when it cannot, which costs only the caching.
    bool store(std::string_view name, const eng::Image& img) const;
    const std::filesystem::path& dir() const { return dir_; }
    /// The file that holds the entry `name`.
    std::filesystem::path pathOf(std::string_view name) const;
    /// Removes the folders beside this one that hold nothing but cache entries: other builds'
    /// art, which this build never reads (each would otherwise keep tens of megabytes for good).
    void pruneOthers() const;

private:
    std::filesystem::path dir_;
};

}  // namespace assets
