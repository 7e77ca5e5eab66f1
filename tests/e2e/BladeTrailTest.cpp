#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine/store/SettingsStore.h"
#include "pb_config.h"
#include "support/TempDir.h"

namespace {

struct Hsv {
    float h, s, v;  ///< degrees, 0..1, 0..1
};

Hsv hsv(const unsigned char* p) {
    const float r = p[0] / 255.0f, g = p[1] / 255.0f, b = p[2] / 255.0f;
    const float hi = std::max({r, g, b}), lo = std::min({r, g, b}), d = hi - lo;
    float h = 0.0f;
    if (d > 0.0f) {
        if (hi == r)
            h = 60.0f * std::fmod((g - b) / d + 6.0f, 6.0f);
        else if (hi == g)
            h = 60.0f * ((b - r) / d + 2.0f);
        else
            h = 60.0f * ((r - g) / d + 4.0f);
    }
    return {h, hi > 0.0f ? d / hi : 0.0f, hi};
}

float hueGap(float a, float b) {
    const float d = std::fmod(std::abs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

/// A slow drag across the empty band of the main menu, between the title and the fruit, caught
/// in a screenshot while the blade is still moving.
constexpr float kY = 225.0f, kFromX = 250.0f, kSpeed = 1400.0f;  // view pixels, pixels a second
constexpr double kDown = 2.5, kShotAt = 2.9;

std::string dragInput() {
    std::ostringstream in;
    in << kDown << " down " << kFromX << ' ' << kY << '\n';
    for (double t = kDown + 1.0 / 60.0; t < kShotAt + 0.2; t += 1.0 / 60.0)
        in << t << " move " << kFromX + kSpeed * static_cast<float>(t - kDown) << ' ' << kY << '\n';
    in << kShotAt + 0.2 << " up 1200 " << kY << '\n';
    return in.str();
}

/// Each blade's trail in the real window shows the blade's own hue in its body (beside the white
/// core), on a warm bright theme and on a dark one.
TEST(BladeTrail, EveryBladesTrailShowsItsOwnColourOnABrightAndADarkTheme) {
    const struct {
        int blade;
        float hue;  ///< the blade's colour
    } blades[] = {{1, 228.0f}, {2, 23.0f}, {3, 197.0f}, {4, 126.0f}, {5, 278.0f}, {6, 45.0f}};
    const struct {
        const char* name;
        int index;
    } themes[] = {{"wood", 0}, {"night", 3}};
    test::TempDir dir;
    test::writeFile(dir / "drag", dragInput());
    for (const auto& theme : themes)
        for (const auto& b : blades) {
            const std::string name = std::string(theme.name) + "-" + std::to_string(b.blade);
            const auto data = dir / ("data-" + name);
            {
                auto store = eng::SettingsStore::open(data);
                store->setInt("Bladeselect", b.blade);
                store->setString("isOpens2", "1" + std::to_string(b.blade));
                store->setInt("Themesselect", theme.index);
                store->setString("isOpens1", std::to_string(theme.index));
                store->flushBeforeExit();
            }
            const std::string shot = std::string(PB_SHOT_DIR) + "/e2e-trail-" + name + ".png";
            const std::string cmd = "ALSOFT_DRIVERS=null XDG_CACHE_HOME=" + (dir / "cache").string() + " " + PB_BINARY +
                                    " --scene 1 --frame-dt 0.0166667 --input " + (dir / "drag").string() + " --data-dir " +
                                    data.string() + " --screenshot " + shot + " --screenshot-at " + std::to_string(kShotAt) +
                                    " --quit-after " + std::to_string(kShotAt + 0.1) + " >/dev/null 2>&1";
            ASSERT_EQ(std::system(cmd.c_str()), 0) << name;
            int w = 0, h = 0, n = 0;
            unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 3);
            ASSERT_NE(px, nullptr) << shot;
            ASSERT_EQ(w, 1280);
            // The body: a band either side of the core, over the newest part of the trail, where it
            // is widest (half a width there is about 30 pixels).
            // The trail lies in front of the play field (z = -7, the camera at z = -80), so it is
            // drawn 80/73 as far from the view's centre as the pointer.
            const float spread = 80.0f / 73.0f;
            const float head = 640.0f + (kFromX + kSpeed * static_cast<float>(kShotAt - kDown) - 640.0f) * spread;
            const int y = static_cast<int>(std::lround(360.0f + (kY - 360.0f) * spread));
            int near = 0, total = 0;
            float saturation = 0.0f;
            for (int x = static_cast<int>(head) - 160; x < static_cast<int>(head) - 50; x += 2)
                for (int off : {-13, -11, -9, -7, 7, 9, 11, 13}) {
                    const Hsv c = hsv(px + static_cast<std::size_t>(y + off) * 3 * 1280 + static_cast<std::size_t>(x) * 3);
                    ++total;
                    saturation += c.s;
                    if (c.s > 0.35f && c.v > 0.3f && hueGap(c.h, b.hue) < 25.0f) ++near;
                }
            stbi_image_free(px);
            EXPECT_GT(static_cast<float>(near) / static_cast<float>(total), 0.7f)
                << name << ": most of the trail's body is the blade's own colour (see " << shot << ")";
            EXPECT_GT(saturation / static_cast<float>(total), 0.5f) << name << ": and strongly so, not washed white";
        }
}

}  // namespace
