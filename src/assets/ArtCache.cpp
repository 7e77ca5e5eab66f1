/*
 * Keeps painted images on disk, one file per name, in a folder per art version. store() writes a
 * header and the raw pixels to a temporary file and renames it into place; load() accepts an entry
 * only if its magic, size, length and checksum all match. pruneOthers() deletes sibling folders
 * left by other versions. Failures are reported as false or ignored, so a caller can simply paint
 * again.
 */
#include "assets/ArtCache.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>

#include <unistd.h>

namespace assets {

namespace {

constexpr std::array<char, 8> kMagic = {'P', 'B', 'A', 'R', 'T', '1', '\n', '\0'};

// Written and read as raw memory, so the layout is the file format: 8 + 4 + 4 + 8 bytes with no
// padding, in the machine's byte order.
struct Header {
    std::array<char, 8> magic;
    std::uint32_t width, height;
    std::uint64_t checksum;
};
static_assert(sizeof(Header) == 24);

/// A fast 64-bit hash of the pixels, eight bytes at a time: enough to tell a torn or flipped entry.
std::uint64_t checksum(const std::uint8_t* p, std::size_t n) {
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0x100000001B3ull;
        // Multiplication carries changes only upwards; this shift brings the high bits back down.
        h ^= h >> 29;
    }
    // Leftover bytes go in singly: 20 bytes make two words and four of these steps.
    for (; i < n; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
    return h;
}

}  // namespace

// A relative XDG_CACHE_HOME is ignored; with no usable HOME either, the path is empty.
std::filesystem::path ArtCache::defaultDir(std::string_view version) {
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/')
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".cache";
    else
        return {};
    return base / "pulpblade" / std::string(version);
}

std::filesystem::path ArtCache::pathOf(std::string_view name) const {
    std::string file(name);
    // Slashes are flattened so each entry sits directly in dir_; pruneOthers() spares any folder
    // that has subfolders.
    for (char& c : file)
        if (c == '/') c = '_';
    return dir_ / (file + ".art");
}

// The caller sets the expected size in img, which stays untouched unless the whole entry checks
// out.
bool ArtCache::load(std::string_view name, eng::Image& img) const {
    if (!enabled() || img.width() <= 0 || img.height() <= 0) return false;
    std::ifstream in(pathOf(name), std::ios::binary);
    if (!in) return false;
    Header h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h) || h.magic != kMagic ||
        h.width != static_cast<std::uint32_t>(img.width()) || h.height != static_cast<std::uint32_t>(img.height()))
        return false;
    eng::Image loaded(img.width(), img.height());
    // The peek rejects a file with extra bytes after the pixels.
    if (!in.read(reinterpret_cast<char*>(loaded.data()), static_cast<std::streamsize>(loaded.byteSize())) ||
        in.peek() != std::ifstream::traits_type::eof() || checksum(loaded.data(), loaded.byteSize()) != h.checksum)
        return false;
    // The move replaces the whole image, so the caller's name is carried over first.
    loaded.name = img.name;
    img = std::move(loaded);
    return true;
}

bool ArtCache::store(std::string_view name, const eng::Image& img) const {
    if (!enabled() || !img.hasPixels() || img.byteSize() == 0) return false;
    std::error_code ec;
    // An error here needs no test of its own: without the folder, the write below fails.
    std::filesystem::create_directories(dir_, ec);
    const std::filesystem::path path = pathOf(name);
    // Several threads and runs may store at once: each writes its own temporary file.
    std::filesystem::path tmp = path;
    tmp += ".tmp" + std::to_string(::getpid()) + "-" +
           std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
    bool written = false;
    {
        // This scope closes the file before the rename.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        const Header h{kMagic, static_cast<std::uint32_t>(img.width()), static_cast<std::uint32_t>(img.height()),
                       checksum(img.data(), img.byteSize())};
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(img.data()), static_cast<std::streamsize>(img.byteSize()));
        written = static_cast<bool>(out.flush());
    }
    // Both paths share a folder, so the rename swaps in a complete entry and readers never meet a
    // half-written one.
    if (written) std::filesystem::rename(tmp, path, ec);
    if (!written || ec) {
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

void ArtCache::pruneOthers() const {
    if (!enabled()) return;
    std::error_code ec;
    const std::filesystem::path parent = dir_.parent_path();
    for (const auto& folder : std::filesystem::directory_iterator(parent, ec)) {
        // is_directory() follows symbolic links, hence the separate test that skips them.
        if (!folder.is_directory(ec) || folder.is_symlink(ec) || folder.path().filename() == dir_.filename()) continue;
        // Only what we wrote ourselves: regular files named like entries or their temporaries.
        bool ours = true;
        for (const auto& f : std::filesystem::directory_iterator(folder.path(), ec))
            if (!f.is_regular_file(ec) || f.is_symlink(ec) ||
                f.path().filename().string().find(".art") == std::string::npos) {
                ours = false;
                break;
            }
        // A folder that could not be opened also leaves ours true, with no file looked at; the ec
        // test keeps it from being deleted.
        if (ours && !ec) std::filesystem::remove_all(folder.path(), ec);
    }
}

}  // namespace assets
