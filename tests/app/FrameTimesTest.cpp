#include <gtest/gtest.h>

#include "app/FrameTimes.h"

namespace {

using app::FrameTimes;
using std::chrono::microseconds;

TEST(FrameTimes, TheFirstFrameAndThePercentilesOfTheFramesAfterTheFirstSecond) {
    const FrameTimes::Clock::time_point start{};
    FrameTimes t(start);
    nlohmann::ordered_json none;
    t.addTo(none);
    EXPECT_TRUE(none["firstFrameMs"].is_null()) << "nothing shown yet";
    EXPECT_TRUE(none["frameMs"].is_null());

    auto at = start + microseconds(250'000);
    t.shown(at);  // the first frame, 250 ms in
    // Slow frames while the first second lasts are loading, not play: left out.
    for (int i = 0; i < 10; ++i) t.shown(at += microseconds(75'000));  // to 1 s exactly
    ASSERT_TRUE(t.frameMs().empty());
    // 200 frames: 196 of 16 ms, three of 20 ms and one hitch of 50 ms.
    for (int i = 0; i < 200; ++i) t.shown(at += microseconds(i == 100 ? 50'000 : i % 90 == 7 ? 20'000 : 16'000));
    nlohmann::ordered_json r;
    r["frames"] = 211;
    t.addTo(r);
    EXPECT_DOUBLE_EQ(r["firstFrameMs"].get<double>(), 250.0);
    EXPECT_DOUBLE_EQ(r["frameMs"]["p50"].get<double>(), 16.0);
    EXPECT_DOUBLE_EQ(r["frameMs"]["p99"].get<double>(), 20.0) << "the 198th of 200";
    EXPECT_DOUBLE_EQ(r["frameMs"]["max"].get<double>(), 50.0);
    EXPECT_EQ(r.begin().key(), "frames") << "added after what the report holds";
}

}  // namespace
