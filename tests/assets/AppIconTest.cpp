#include <gtest/gtest.h>

#include <cstring>

#include "assets/AppIcon.h"

namespace {

// At every size it is installed at: a rounded tile (clear corners, opaque inside), the watermelon's
// red flesh, and the bright blade across the middle.
TEST(AppIcon, EverySizeShowsTheTileTheFruitAndTheBlade) {
    for (int size : {48, 64, 128, 256, 512}) {
        SCOPED_TRACE(size);
        const auto icon = assets::icon::appIcon(size);
        ASSERT_EQ(icon->width(), size);
        ASSERT_EQ(icon->height(), size);
        EXPECT_EQ(icon->pixel(0, 0).a, 0.0f) << "rounded corner";
        EXPECT_EQ(icon->pixel(size - 1, size - 1).a, 0.0f);
        EXPECT_EQ(icon->pixel(size / 2, size / 20 + 2).a, 1.0f) << "the tile's top edge";
        const eng::Color blade = icon->pixel(size / 2, size / 2 + size / 100);
        EXPECT_GT(blade.r + blade.g + blade.b, 2.6f) << "the blade's white core crosses the centre";
        int red = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const eng::Color c = icon->pixel(x, y);
                if (c.r > 0.7f && c.g < 0.35f && c.b < 0.4f) ++red;
            }
        EXPECT_GT(red, size * size / 10) << "melon flesh";
    }
    const auto a = assets::icon::appIcon(64), b = assets::icon::appIcon(64);
    EXPECT_EQ(std::memcmp(a->data(), b->data(), a->byteSize()), 0) << "the same bytes every time";
}

}  // namespace
