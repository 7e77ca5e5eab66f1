#include <gtest/gtest.h>

#include <cstdint>

#include "engine/platform/sdl/SdlFrameTimer.h"

namespace {

// A millisecond counter, started at counter 10000 and SDL tick 2000.
constexpr std::uint64_t kCounter0 = 10'000;
constexpr std::uint32_t kTicks0 = 2'000;

TEST(SdlFrameTimer, SpreadsAFramesEventsOverItsSpanOfEngineTime) {
    eng::sdl::SdlFrameTimer timer(1000, kCounter0, kTicks0);
    EXPECT_DOUBLE_EQ(timer.tick(kCounter0 + 16), 1.0 / 60.0);  // the first frame counts the nominal step
    const double dt = 0.016;
    struct Case {
        std::uint32_t stamp;
        double expected;  // engine seconds, the frame starting at 1.0
    };
    const Case cases[] = {
        {kTicks0, 1.0},        {kTicks0 + 4, 1.004},
        {kTicks0 + 16, 1.016}, {kTicks0 + 40, 1.016},  // stamped after the counter was read: the frame's end, not beyond
        {kTicks0 - 10, 1.0},                           // from just before the start: early, not 49 days late
    };
    for (const Case& c : cases) EXPECT_NEAR(timer.eventTime(c.stamp, 1.0, dt), c.expected, 1e-12) << c.stamp;
}

TEST(SdlFrameTimer, SqueezesEventsIntoAFixedStepAndPutsThemAtTheEndOfAnEmptySpan) {
    eng::sdl::SdlFrameTimer timer(1000, kCounter0, kTicks0);
    timer.tick(kCounter0 + 16);
    EXPECT_DOUBLE_EQ(timer.tick(kCounter0 + 36), 0.020);
    // Events of 16..36 ms over a fixed step of 10 ms from engine time 2.0.
    EXPECT_NEAR(timer.eventTime(kTicks0 + 16, 2.0, 0.010), 2.000, 1e-12);
    EXPECT_NEAR(timer.eventTime(kTicks0 + 26, 2.0, 0.010), 2.005, 1e-12);
    EXPECT_NEAR(timer.eventTime(kTicks0 + 36, 2.0, 0.010), 2.010, 1e-12);
    // No counter time passed: whatever came in belongs to the end of the frame.
    EXPECT_DOUBLE_EQ(timer.tick(kCounter0 + 36), 0.0);
    EXPECT_DOUBLE_EQ(timer.eventTime(kTicks0 + 30, 3.0, 0.010), 3.010);
}

TEST(SdlFrameTimer, FollowsSdlTicksAcrossTheirWrap) {
    const std::uint32_t start = 0xffff'fff0u;  // SDL's 32-bit milliseconds wrap after 49.7 days
    eng::sdl::SdlFrameTimer timer(1000, kCounter0, start);
    timer.tick(kCounter0 + 32);
    EXPECT_NEAR(timer.eventTime(start + 8, 0.0, 0.032), 0.008, 1e-12);
    EXPECT_NEAR(timer.eventTime(0x0000'0008u, 0.0, 0.032), 0.024, 1e-12);  // 24 ms after the start
}

}  // namespace
