// Contact sheets of the generated art for looking at by eye: run with
//   pulpblade_tests --gtest_also_run_disabled_tests --gtest_filter='AssetPreview.*'
// and open the PNGs it writes to /tmp.
#include <gtest/gtest.h>

#include <cmath>

#include "assets/Library.h"
#include "assets/PreviewRaster.h"

namespace {

const assets::Library& lib() { return assets::library(); }

TEST(AssetPreview, DISABLED_MeshSheet) {
    struct Item { std::string mesh, left, right, texture; };
    std::vector<Item> items;
    for (const auto& f : lib().fruits()) items.push_back({f.mesh, f.leftHalf, f.rightHalf, f.texture});
    for (const auto& p : lib().powerUps()) items.push_back({p.mesh, p.leftHalf, p.rightHalf, p.texture});
    for (const auto& b : lib().bombs()) items.push_back({b.mesh, b.leftHalf, b.rightHalf, b.texture});
    const int cell = 200;
    // Two items share a row and each takes three cells, hence six cells across. Adding one rounds
    // up: 11 items need (11 + 1) / 2 = 6 rows.
    const int rows = static_cast<int>(items.size() + 1) / 2;
    test::PreviewRaster r(cell * 6, cell * rows);
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Top left corner of the item's three cells: item 3 starts at x = 1 * 3 * 200 = 600 and y
        // = 1 * 200 = 200.
        const glm::vec2 o(static_cast<float>((i % 2) * 3 * cell), static_cast<float>((i / 2) * cell));
        const eng::Image* tex = lib().texture(items[i].texture)->image.get();
        r.draw(*lib().mesh(items[i].mesh), tex, o, cell, 14.0f, glm::vec2(0.0f, 0.25f));
        // The halves get mirrored values, 1.2 and -1.2, because their cut faces look opposite ways
        // along x.
        r.draw(*lib().mesh(items[i].left), tex, o + glm::vec2(cell, 0), cell, 14.0f, glm::vec2(1.2f, 0.2f));
        r.draw(*lib().mesh(items[i].right), tex, o + glm::vec2(2 * cell, 0), cell, 14.0f, glm::vec2(-1.2f, 0.2f));
    }
    EXPECT_TRUE(r.save("/tmp/pb_meshes.png"));
}

TEST(AssetPreview, DISABLED_Textures) {
    for (const auto& name : lib().textureNames()) {
        const auto& img = *lib().texture(name)->image;
        test::PreviewRaster r(img.width(), img.height(), glm::vec3(0.3f, 0.32f, 0.36f));
        r.blit(img, 0, 0);
        std::string file = name;
        // Texture names hold a slash, which would name a folder in the path: "fx/glow" becomes
        // pb_tex_fx_glow.png.
        for (char& ch : file)
            if (ch == '/') ch = '_';
        EXPECT_TRUE(r.save("/tmp/pb_tex_" + file + ".png"));
    }
}

/// A mock play field: background, tinted splatters, fruit and halves at game scale (10 px/unit).
TEST(AssetPreview, DISABLED_Scene) {
    for (const auto& theme : lib().themes()) {
        test::PreviewRaster r(1024, 576);
        r.blit(*lib().texture(theme.texture)->image, 0, 0);
        const auto& fruits = lib().fruits();
        // Takes the first four splatters, so the library must have at least that many.
        for (std::size_t i = 0; i < 4; ++i) {
            // Steps of three spread the juice colours: with ten fruits the picks are 0, 3, 6 and
            // 9.
            const auto& f = fruits[(i * 3) % fruits.size()];
            r.blit(*lib().texture(lib().splatters()[i])->image, 60 + static_cast<int>(i) * 240, 330, 0, f.juice);
        }
        for (std::size_t i = 0; i < fruits.size(); ++i) {
            const auto& f = fruits[i];
            // Five fruits to a row: fruit 7 lands at x = 90 + 2 * 200 = 490 and y = 110 + 1 * 160
            // = 270.
            const float x = 90.0f + static_cast<float>(i % 5) * 200.0f, y = 110.0f + static_cast<float>(i / 5) * 160.0f;
            const eng::Image* tex = lib().texture(f.texture)->image.get();
            const float ang = 0.4f * static_cast<float>(i);
            // Moving back by 70, half of the 140 pixel cell, centres the whole fruit on (x, y).
            // The left half is drawn afterwards, down and to the right, over part of the same
            // area.
            r.draw(*lib().mesh(f.mesh), tex, glm::vec2(x - 70.0f, y - 70.0f), 140.0f, 14.0f, glm::vec2(ang, 0.2f));
            r.draw(*lib().mesh(f.leftHalf), tex, glm::vec2(x + 10.0f, y - 20.0f), 140.0f, 14.0f, glm::vec2(1.0f + ang, 0.3f));
        }
        // The length of the theme's name picks the bomb, so the choice is the same on every run:
        // an even length takes the first, an odd one the second. This needs two bombs.
        const auto& bomb = lib().bombs()[static_cast<std::size_t>(theme.name.size() % 2)];
        r.draw(*lib().mesh(bomb.mesh), lib().texture(bomb.texture)->image.get(), glm::vec2(860, 420), 140.0f, 14.0f);
        const auto& pu = lib().powerUps()[0];
        // The glow is laid down before the mesh so that the power-up appears in front of it.
        r.blit(*lib().texture("fx/glow")->image, 430, 400, 0, pu.glow);
        r.draw(*lib().mesh(pu.mesh), lib().texture(pu.texture)->image.get(), glm::vec2(420, 390), 140.0f, 14.0f, glm::vec2(0.3f, 0.2f));
        EXPECT_TRUE(r.save("/tmp/pb_scene_" + theme.name + ".png"));
    }
}

TEST(AssetPreview, DISABLED_UiSheet) {
    const auto& atlas = *lib().texture("ui/atlas")->image;
    // The sheet has the atlas's own size, so one pixel of the PNG is one texel, over a plain
    // colour that shows where the atlas is clear.
    test::PreviewRaster r(atlas.width(), atlas.height(), glm::vec3(0.35f, 0.5f, 0.45f));
    r.blit(atlas, 0, 0);
    EXPECT_TRUE(r.save("/tmp/pb_ui.png"));
}

}  // namespace
