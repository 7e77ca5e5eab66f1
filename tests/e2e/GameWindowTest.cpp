#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "support/TempDir.h"

namespace {

/// The real game in a real window: an Arcade round played by the autoplay player, one frame saved.
TEST(GameWindow, AnArcadeRoundInAWindowLooksLikeAGame) {
    test::TempDir dir;
    const std::string shot = std::string(PB_SHOT_DIR) + "/e2e-game-arcade.png";
    std::filesystem::remove(shot);
    const std::string cmd = "ALSOFT_DRIVERS=null XDG_CACHE_HOME=" + (dir / "cache").string() + " " + PB_BINARY +
                            " --scene 3 --autoplay --seed 7 --frame-dt 0.0166667 --data-dir " + (dir / "data").string() +
                            " --screenshot " + shot + " --screenshot-at 9 --quit-after 9.1 --report " +
                            (dir / "r.json").string() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    // Many colours on screen: a field, fruit, text, not a blank or one-colour frame.
    std::set<int> colours;
    for (int i = 0; i < w * h; i += 97) colours.insert((px[i * 3] >> 4) << 8 | (px[i * 3 + 1] >> 4) << 4 | (px[i * 3 + 2] >> 4));
    stbi_image_free(px);
    EXPECT_GT(colours.size(), 150u);
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "settings.db"));
    // The art was kept for the next start, under the game's version.
    EXPECT_TRUE(std::filesystem::exists(dir / "cache" / "pulpblade" / PB_VERSION / "ui_atlas.art"));
}

}  // namespace
