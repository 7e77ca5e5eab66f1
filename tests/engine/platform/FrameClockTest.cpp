#include <gtest/gtest.h>

#include "engine/platform/sdl/FrameClock.h"

namespace {

TEST(FrameClock, MeasuresTicksAndTreatsABackwardsClockAsAStandstill) {
    eng::sdl::FrameClock clock(1000, 1.0 / 60.0);
    struct Step {
        std::uint64_t counter;
        double seconds;
    };
    const Step steps[] = {
        {5000, 1.0 / 60.0},                            // the first frame counts the nominal step, not the time since boot
        {5016, 0.016},      {5016, 0.0}, {4000, 0.0},  // went backwards: 0, and 4000 is the new reference
        {4020, 0.020},
    };
    double total = 0.0;
    for (const Step& s : steps) {
        EXPECT_DOUBLE_EQ(clock.tick(s.counter), s.seconds) << s.counter;
        total += s.seconds;
    }
    EXPECT_DOUBLE_EQ(clock.elapsed(), total);
}

TEST(FrameClock, KeepsPrecisionOnLargeCounts) {
    // A nanosecond counter after 30 days of uptime: doubles would lose the microseconds.
    const std::uint64_t ns = 1'000'000'000ull;
    eng::sdl::FrameClock clock(ns);
    const std::uint64_t start = 30ull * 86400ull * ns + 123;
    clock.tick(start);
    EXPECT_DOUBLE_EQ(clock.tick(start + 16'666'667), 0.016666667);
    EXPECT_DOUBLE_EQ(clock.between(start, start + 2 * ns + 500), 2.0000005);
    EXPECT_EQ(clock.between(start + 1, start), 0.0);
}

}  // namespace
