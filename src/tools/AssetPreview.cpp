// Writes the generated art and sound to a folder for looking at and listening to by eye and ear:
//   pulpblade_preview OUT_DIR
// contact sheets of the meshes, every texture, a mock play field per theme and the UI atlas as
// PNGs, and every sound clip as a 16-bit WAV.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "assets/Library.h"
#include "assets/sounds/GameSounds.h"
#include "tools/PreviewRaster.h"

namespace {

const assets::Library& lib() { return assets::library(); }

// Lays the items out two to a row and gives each three cells of 200 pixels: the whole mesh, then
// its left half, then its right half. All three are drawn with the item's one texture. Every name
// in the library's lists must resolve to a mesh or texture, since the lookups are dereferenced
// unchecked.
bool meshSheet(const std::filesystem::path& out) {
    struct Item {
        std::string mesh, left, right, texture;
    };
    std::vector<Item> items;
    for (const auto& f : lib().fruits()) items.push_back({f.mesh, f.leftHalf, f.rightHalf, f.texture});
    for (const auto& p : lib().powerUps()) items.push_back({p.mesh, p.leftHalf, p.rightHalf, p.texture});
    for (const auto& b : lib().bombs()) items.push_back({b.mesh, b.leftHalf, b.rightHalf, b.texture});
    const int cell = 200;
    // Rounds up so that an odd last item still gets a row: five items give (5 + 1) / 2 = 3 rows.
    const int rows = static_cast<int>(items.size() + 1) / 2;
    tools::PreviewRaster r(cell * 6, cell * rows);
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The integer divisions are meant: item 3 has column 1 and row 1, so its block starts at
        // (600, 200).
        const glm::vec2 o(static_cast<float>((i % 2) * 3 * cell), static_cast<float>((i / 2) * cell));
        const eng::Image* tex = lib().texture(items[i].texture)->image.get();
        r.draw(*lib().mesh(items[i].mesh), tex, o, cell, 14.0f, glm::vec2(0.0f, 0.25f));
        // The halves are turned about y by the same angle in opposite directions, 1.2 and -1.2
        // radians.
        r.draw(*lib().mesh(items[i].left), tex, o + glm::vec2(cell, 0), cell, 14.0f, glm::vec2(1.2f, 0.2f));
        r.draw(*lib().mesh(items[i].right), tex, o + glm::vec2(2 * cell, 0), cell, 14.0f, glm::vec2(-1.2f, 0.2f));
    }
    return r.save((out / "pb_meshes.png").string());
}

bool textures(const std::filesystem::path& out) {
    bool ok = true;
    for (const auto& name : lib().textureNames()) {
        const auto& img = *lib().texture(name)->image;
        tools::PreviewRaster r(img.width(), img.height(), glm::vec3(0.3f, 0.32f, 0.36f));
        r.blit(img, 0, 0);
        // Texture names may hold slashes, which would point into folders nobody creates. With them
        // replaced, "fx/glow" is saved as pb_tex_fx_glow.png.
        std::string file = name;
        for (char& ch : file)
            if (ch == '/') ch = '_';
        // The save stands left of the && so that it runs even after an earlier failure; the other
        // way round, one bad file would skip all the rest.
        ok = r.save((out / ("pb_tex_" + file + ".png")).string()) && ok;
    }
    return ok;
}

/// A mock play field: background, tinted splatters, fruit and halves at game scale (10 px/unit).
bool scenes(const std::filesystem::path& out) {
    bool ok = true;
    for (const auto& theme : lib().themes()) {
        // A new raster for each theme also starts with an empty depth buffer, so no mesh of the
        // last scene can hide one of this scene.
        tools::PreviewRaster r(1024, 576);
        r.blit(*lib().texture(theme.texture)->image, 0, 0);
        const auto& fruits = lib().fruits();
        for (std::size_t i = 0; i < 4; ++i) {
            // Steps by three through the fruit list and wraps round, so ten fruits would give 0,
            // 3, 6 and 9. The list must not be empty, and the splatter list needs at least four
            // entries.
            const auto& f = fruits[(i * 3) % fruits.size()];
            r.blit(*lib().texture(lib().splatters()[i])->image, 60 + static_cast<int>(i) * 240, 330, f.juice);
        }
        for (std::size_t i = 0; i < fruits.size(); ++i) {
            const auto& f = fruits[i];
            // Five fruits to a row, 200 pixels apart, with rows 160 apart: fruit 7 is in column 2
            // of row 1, at (490, 270).
            const float x = 90.0f + static_cast<float>(i % 5) * 200.0f, y = 110.0f + static_cast<float>(i / 5) * 160.0f;
            const eng::Image* tex = lib().texture(f.texture)->image.get();
            const float ang = 0.4f * static_cast<float>(i);
            // The cell starts 70 pixels before (x, y) and is 140 wide, which centres the whole
            // fruit there. 140 pixels for 14 units gives the 10 pixels per unit of the game scale;
            // the half below uses the same ratio.
            r.draw(*lib().mesh(f.mesh), tex, glm::vec2(x - 70.0f, y - 70.0f), 140.0f, 14.0f, glm::vec2(ang, 0.2f));
            r.draw(*lib().mesh(f.leftHalf), tex, glm::vec2(x + 10.0f, y - 20.0f), 140.0f, 14.0f,
                   glm::vec2(1.0f + ang, 0.3f));
        }
        // The parity of the name's length picks bomb 0 or 1, so a theme shows the same bomb on
        // each run. A name of odd length needs a second bomb in the list.
        const auto& bomb = lib().bombs()[static_cast<std::size_t>(theme.name.size() % 2)];
        r.draw(*lib().mesh(bomb.mesh), lib().texture(bomb.texture)->image.get(), glm::vec2(860, 420), 140.0f, 14.0f);
        const auto& pu = lib().powerUps()[0];
        // The glow has to come before the power-up: blit takes no notice of depth and would
        // otherwise blend over the mesh.
        r.blit(*lib().texture("fx/glow")->image, 430, 400, pu.glow);
        r.draw(*lib().mesh(pu.mesh), lib().texture(pu.texture)->image.get(), glm::vec2(420, 390), 140.0f, 14.0f,
               glm::vec2(0.3f, 0.2f));
        ok = r.save((out / ("pb_scene_" + theme.name + ".png")).string()) && ok;
    }
    return ok;
}

bool uiSheet(const std::filesystem::path& out) {
    const auto& atlas = *lib().texture("ui/atlas")->image;
    // The transparent parts of the atlas show this background, as blit blends by alpha.
    tools::PreviewRaster r(atlas.width(), atlas.height(), glm::vec3(0.35f, 0.5f, 0.45f));
    r.blit(atlas, 0, 0);
    return r.save((out / "pb_ui.png").string());
}

// Writes a 44-byte header and then the samples as 16-bit PCM. Numbers go out in the host's byte
// order, while WAV wants little endian, so this relies on a little-endian host. If the file cannot
// be opened, the writes do nothing and the final return is false.
bool writeWav(const std::filesystem::path& path, const eng::AudioClip& clip) {
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const auto channels = static_cast<std::uint16_t>(clip.channels);
    const auto rate = static_cast<std::uint32_t>(clip.sampleRate);
    // Two bytes for each stored value; the sample list has to hold the values of all channels for
    // this to be the size of the data.
    const auto bytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    f.write("RIFF", 4);
    // Counts what follows this field apart from the samples: 4 bytes of "WAVE", 8 + 16 of the
    // format chunk and 8 of the data chunk's header make 36.
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    // Format 1 is uncompressed PCM.
    u16(1);
    u16(channels);
    u32(rate);
    // Bytes per second: 44100 Hz in stereo would give 44100 * 2 * 2 = 176400.
    u32(rate * channels * 2);
    u16(static_cast<std::uint16_t>(channels * 2));
    u16(16);
    f.write("data", 4);
    u32(bytes);
    // Samples must lie within -1 to 1 to fit 16 bits, as nothing clamps them here. The signed cast
    // comes first so that negatives keep their bit pattern: -1.0 becomes -32767 and is written as
    // 0x8001.
    for (float s : clip.samples) u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lrint(s * 32767.0f))));
    return static_cast<bool>(f);
}

bool sounds(const std::filesystem::path& out) {
    bool ok = true;
    for (const auto& [name, clip] : assets::makeGameSounds()) ok = writeWav(out / (name + ".wav"), *clip) && ok;
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    // The error code keeps this from throwing. A folder that cannot be made shows up as failed
    // saves below.
    std::filesystem::create_directories(out, ec);
    bool ok = meshSheet(out);
    // Each sheet is called before the && so that one failure does not stop the others; the exit
    // status is 1 if anything failed.
    ok = textures(out) && ok;
    ok = scenes(out) && ok;
    ok = uiSheet(out) && ok;
    ok = sounds(out) && ok;
    if (!ok) std::fprintf(stderr, "%s: cannot write every file in %s\n", argv[0], out.string().c_str());
    return ok ? 0 : 1;
}
