#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "pb_config.h"
#include "support/TempDir.h"

namespace {

/// The real game in a real window: an Arcade round played by the autoplay player, one frame saved.
TEST(GameWindow, AnArcadeRoundInAWindowLooksLikeAGame) {
    test::TempDir dir;
    const std::string shot = std::string(PB_SHOT_DIR) + "/e2e-game-arcade.png";
    std::filesystem::remove(shot);
    const std::string cmd = "ALSOFT_DRIVERS=null XDG_CACHE_HOME=" + (dir / "cache").string() + " " + PB_BINARY +
                            " --scene 3 --autoplay --seed 7 --frame-dt 0.0166667 --data-dir " + (dir / "data").string() +
                            " --screenshot " + shot + " --screenshot-at 14 --quit-after 14.1 --report " +
                            (dir / "r.json").string() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    // Many colours on screen: a field, fruit, text, not a blank or one-colour frame.
    std::set<int> colours;
    for (int i = 0; i < w * h; i += 97)
        colours.insert((px[i * 3] >> 4) << 8 | (px[i * 3 + 1] >> 4) << 4 | (px[i * 3 + 2] >> 4));
    // The score's icon (64 x 64 pixels centred at 58, 52): a fruit with clear corners around it,
    // no red square, and the cut face's cream in the middle.
    auto pixel = [&](int x, int y) {
        return px + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3;
    };
    int reddish = 0;
    for (int y : {21, 24, 27, 77, 80, 83})
        for (int x : {27, 30, 33, 83, 86, 89}) {
            const unsigned char* c = pixel(x, y);
            if (c[0] > 120 && c[0] > c[1] + 50 && c[0] > c[2] + 50) ++reddish;
        }
    EXPECT_EQ(reddish, 0) << "the icon's corners show the field, not a coloured square";
    const unsigned char* middle = pixel(50, 56);
    EXPECT_GT(middle[0], 200);
    EXPECT_GT(middle[1], 180);
    stbi_image_free(px);
    EXPECT_GT(colours.size(), 150u);
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "settings.db"));
    // The art was kept for the next start, in one folder named by the game's version and its art.
    std::vector<std::filesystem::path> kept;
    for (const auto& f : std::filesystem::directory_iterator(dir / "cache" / "pulpblade")) kept.push_back(f.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].filename().string().rfind(std::string(PB_VERSION) + "-", 0), 0u) << kept[0];
    EXPECT_TRUE(std::filesystem::exists(kept[0] / "ui_atlas.art"));
    // A windowed run states its own figures: the first frame, and the frames after the first second.
    const auto report = nlohmann::json::parse(test::readFile(dir / "r.json"));
    ASSERT_TRUE(report["firstFrameMs"].is_number()) << report.dump();
    EXPECT_GT(report["firstFrameMs"].get<double>(), 0.0);
    const auto& frames = report["frameMs"];
    ASSERT_TRUE(frames.is_object()) << report.dump();
    EXPECT_GT(frames["p50"].get<double>(), 0.0);
    EXPECT_LE(frames["p50"].get<double>(), frames["p99"].get<double>());
    EXPECT_LE(frames["p99"].get<double>(), frames["max"].get<double>());
}

}  // namespace

namespace {

int shotWidth(const std::string& path) {
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 3);
    if (px) stbi_image_free(px);
    return px ? w : -1;
}

/// The settings' fullscreen switch fills the screen at once and again at the next start.
TEST(GameWindow, TheFullscreenSettingFillsTheScreenAndIsKept) {
    test::TempDir dir;
    // The gear, then the fullscreen switch of the pop-up (pixels of the 1280 x 720 view).
    test::writeFile(dir / "in", "1.5 down 60 60\n1.55 up 60 60\n2.2 down 840 446\n2.25 up 840 446\n");
    auto run = [&](const std::string& input, const std::string& shot) {
        const std::string cmd = std::string("ALSOFT_DRIVERS=null ") + PB_BINARY + " --scene 1 --width 800 --height 450" +
                                input + " --data-dir " + (dir / "data").string() + " --screenshot " + shot +
                                " --screenshot-at 3 --quit-after 3.1 >/dev/null 2>&1";
        return std::system(cmd.c_str());
    };
    ASSERT_EQ(run(" --input " + (dir / "in").string(), (dir / "a.png").string()), 0);
    EXPECT_EQ(shotWidth((dir / "a.png").string()), 1280) << "the 800-wide window went fullscreen";
    ASSERT_EQ(run("", (dir / "b.png").string()), 0);
    EXPECT_EQ(shotWidth((dir / "b.png").string()), 1280) << "and starts so next time";
}

}  // namespace

namespace {

/// The window closed from outside, as a window manager or xdotool does it (windowclose destroys
/// the window; windowkill drops the game's X connection): the game quits as from its menu, status
/// 0, the report written and the store committed.
TEST(GameWindow, AWindowClosedFromOutsideQuitsCleanly) {
    for (const char* how : {"windowclose", "windowkill"}) {
        test::TempDir dir;
        // The gear, then the fullscreen switch: a stored setting to find again.
        test::writeFile(dir / "in", "1.5 down 60 60\n1.55 up 60 60\n2.2 down 840 446\n2.25 up 840 446\n");
        const std::string data = (dir / "data").string(), report = (dir / "r.json").string();
        // Closed once the switch is in the store (read beside the running game, as any reader may).
        test::writeFile(dir / "close.sh",
                        "ALSOFT_DRIVERS=null XDG_CACHE_HOME=" + (dir / "cache").string() + " " + PB_BINARY +
                            " --scene 1 --frame-dt 0.0166667 --quit-after 60 --input " + (dir / "in").string() +
                            " --data-dir " + data + " --report " + report + " 2>" + (dir / "err").string() +
                            " &\npid=$!\nw=$(xdotool search --sync --pid $pid | head -1)\n"
                            "for i in $(seq 300); do\n"
                            "  v=$(sqlite3 -readonly " +
                            data +
                            "/settings.db \"select int_value from settings where key='fullscreen'\" 2>/dev/null)\n"
                            "  [ \"$v\" = 1 ] && break; sleep 0.1\n"
                            "done\n"
                            "xdotool " +
                            how + " $w\nwait $pid\n");
        const int raw = std::system(("bash " + (dir / "close.sh").string()).c_str());
        ASSERT_TRUE(WIFEXITED(raw)) << how;
        EXPECT_EQ(WEXITSTATUS(raw), 0) << how << ": " << test::readFile(dir / "err");
        const std::string text = test::readFile(report);
        EXPECT_NE(text.find("\"frames\""), std::string::npos) << how << ": the report was written";
        // The store as the next start finds it.
        const std::string again = (dir / "again.json").string();
        const std::string next = std::string(PB_BINARY) + " --headless --quit-after 0 --data-dir " + data + " --report " +
                                 again + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(next.c_str()), 0);
        EXPECT_NE(test::readFile(again).find("\"fullscreen\": 1"), std::string::npos)
            << how << ": " << test::readFile(again);
        EXPECT_FALSE(std::filesystem::exists(dir / "data" / "settings.db-wal")) << how << ": the store was closed";
    }
}

}  // namespace
