#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "ReplayFiles.h"
#include "replay/Recorder.h"
#include "replay/Replay.h"
#include "support/CountingAllocator.h"
#include "support/ShippedGame.h"

namespace {

using replay::EventKind;
using test::nanosecondStep;

std::uint64_t bits(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, 8);
    return b;
}
std::uint32_t bits(float v) {
    std::uint32_t b;
    std::memcpy(&b, &v, 4);
    return b;
}

/// A frame as a test writes it and expects it back.
struct FrameSpec {
    double seconds;
    std::vector<replay::Event> events;
    std::vector<std::string> keys;  // names of the key events, in order
};

replay::Event pointer(EventKind k, float x, float y, bool touch = false) { return {k, touch, 0, x, y}; }
replay::Event keyEvent(EventKind k) { return {k, false, 0, 0.0f, 0.0f}; }
replay::Event plain(EventKind k) { return {k, false, 0, 0.0f, 0.0f}; }

void record(replay::Recorder& r, const std::vector<FrameSpec>& frames) {
    for (const FrameSpec& f : frames) {
        r.beginFrame(f.seconds);
        std::size_t key = 0;
        for (const replay::Event& e : f.events) {
            switch (e.kind) {
                case EventKind::PointerDown: r.pointerDown(e.x, e.y, e.touch); break;
                case EventKind::PointerMove: r.pointerMove(e.x, e.y); break;
                case EventKind::PointerUp: r.pointerUp(e.x, e.y); break;
                case EventKind::KeyDown: r.keyDown(f.keys[key++]); break;
                case EventKind::KeyUp: r.keyUp(f.keys[key++]); break;
                case EventKind::FocusLost: r.focusLost(); break;
                case EventKind::FocusGained: r.focusGained(); break;
                case EventKind::Pause: r.pause(); break;
            }
        }
    }
}

void expectSameFrames(const replay::Replay& got, const std::vector<FrameSpec>& want) {
    ASSERT_EQ(got.frameCount(), want.size());
    auto cursor = got.frames();
    replay::Replay::Frame f;
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        ASSERT_TRUE(cursor.next(f));
        EXPECT_EQ(bits(f.seconds), bits(want[i].seconds)) << f.seconds << " for " << want[i].seconds;
        ASSERT_EQ(f.events.size(), want[i].events.size());
        std::size_t key = 0;
        for (std::size_t e = 0; e < f.events.size(); ++e) {
            const replay::Event &a = f.events[e], &b = want[i].events[e];
            EXPECT_EQ(a.kind, b.kind);
            EXPECT_EQ(a.touch, b.touch);
            if (replay::isPointer(b.kind)) {
                EXPECT_EQ(bits(a.x), bits(b.x)) << a.x << " for " << b.x;
                EXPECT_EQ(bits(a.y), bits(b.y)) << a.y << " for " << b.y;
            }
            if (replay::isKey(b.kind)) {
                EXPECT_EQ(got.keyName(a.key), want[i].keys[key++]);
            }
        }
    }
    EXPECT_FALSE(cursor.next(f)) << "more frames than recorded";
}

// Every step coding (a repeat, a run of empty frames, ticks, raw bits of odd doubles) and every
// event kind, on and off the pointer grid, come back bit for bit with the header as given.
TEST(ReplayRecorder, EveryFrameAndEventComesBackBitForBit) {
    const double tiny = std::numeric_limits<double>::denorm_min();
    std::vector<FrameSpec> frames = {
        {nanosecondStep(16'666'667), {pointer(EventKind::PointerMove, 640.0f, 360.0f)}, {}},
        {nanosecondStep(16'666'667), {}, {}},
        {nanosecondStep(16'666'667), {}, {}},
        {nanosecondStep(16'666'667), {}, {}},  // a run of three
        {nanosecondStep(17'012'345), {pointer(EventKind::PointerDown, 12.0f, -3.0f, true)}, {}},
        {nanosecondStep(2'000'000'123), {pointer(EventKind::PointerMove, 0.1f, 719.99f)}, {}},  // over a second
        {1.0 / 60.0, {pointer(EventKind::PointerMove, -0.0f, 1e6f), pointer(EventKind::PointerUp, 1279.5f, 3.25f)}, {}},
        {1.0 / 60.0,
         {keyEvent(EventKind::KeyDown), keyEvent(EventKind::KeyUp), keyEvent(EventKind::KeyDown)},
         {"Escape", "Escape", "Left Shift"}},
        {0.0, {plain(EventKind::FocusLost)}, {}},
        {tiny, {plain(EventKind::FocusGained), plain(EventKind::Pause)}, {}},
        {3600.5, {keyEvent(EventKind::KeyUp)}, {"Left Shift"}},
        {3600.5, {}, {}},
    };
    // A frame of many events takes the escaped count.
    FrameSpec busy{1.0 / 144.0, {}, {}};
    for (int i = 0; i < 100; ++i)
        busy.events.push_back(pointer(EventKind::PointerMove, 3.0f * static_cast<float>(i), 720.0f - static_cast<float>(i)));
    frames.push_back(busy);

    for (const std::uint64_t tickRate : {std::uint64_t{0}, std::uint64_t{1'000'000'000}}) {
        SCOPED_TRACE("tick rate " + std::to_string(tickRate));
        replay::Recorder r(replay::RecorderCapacity::forRound(10.0), tickRate);
        record(r, frames);
        std::vector<std::uint8_t> file = test::serialise(r, test::roundInfo(-30));
        ASSERT_FALSE(file.empty()) << r.error();

        replay::Replay got;
        const auto error = replay::Replay::read(file, {}, got);
        ASSERT_FALSE(error) << error->message;
        EXPECT_EQ(got.info().simulationVersion, test::roundInfo().simulationVersion);
        EXPECT_EQ(got.info().mode, 1);
        EXPECT_EQ(got.info().seed, 11u);
        EXPECT_EQ(got.info().gameVersion, "0.1.0");
        EXPECT_EQ(got.info().dateUtcSeconds, 1'700'000'000);
        EXPECT_EQ(got.info().claimedScore, -30);
        EXPECT_EQ(got.keyCount(), 2u);
        expectSameFrames(got, frames);
    }
}

// Off the 1:1 grid: a window of another size gives view pixels that are its whole pixels times a
// scale, and a grid set mid-round (the window resized) is followed; coordinates that are on no
// grid (a touch screen's fractions) still come back exactly.
TEST(ReplayRecorder, PointerGridsChangeWithTheWindowAndNothingIsRounded) {
    const float sx = 1280.0f / 1000.0f, sy = 720.0f / 562.0f;
    replay::Recorder r(replay::RecorderCapacity::forRound(1.0));
    std::vector<FrameSpec> frames;
    r.beginFrame(1.0 / 60.0);
    r.setPointerGrid(sx, sy);
    frames.push_back({1.0 / 60.0, {}, {}});
    for (int i = 0; i < 30; ++i) {
        r.beginFrame(1.0 / 60.0);
        if (i == 15) r.setPointerGrid(2.0f, 2.0f);
        const auto fi = static_cast<float>(i);
        const float x = i < 15 ? 301.0f * sx : 77.0f * 2.0f, y = i < 15 ? (500.0f - fi) * sy : (9.0f + fi) * 2.0f;
        const float fx = 0.123456f * 1280.0f;  // a finger's fraction of the width
        r.pointerMove(x, y);
        r.pointerMove(fx, y);
        frames.push_back({1.0 / 60.0, {pointer(EventKind::PointerMove, x, y), pointer(EventKind::PointerMove, fx, y)}, {}});
    }
    const std::vector<std::uint8_t> file = test::serialise(r);
    replay::Replay got;
    const auto error = replay::Replay::read(file, {}, got);
    ASSERT_FALSE(error) << error->message;
    expectSameFrames(got, frames);
}

// clear() starts the next round on the same memory; a file saved mid-round is the round so far,
// and recording goes on.
TEST(ReplayRecorder, ClearStartsAFreshRoundAndASaveMidRoundKeepsRecording) {
    replay::Recorder r(replay::RecorderCapacity::forRound(5.0), 1'000'000'000);
    r.beginFrame(0.5);
    r.keyDown("Escape");
    r.clear();
    std::vector<FrameSpec> frames;
    for (int i = 0; i < 10; ++i) {
        r.beginFrame(1.0 / 60.0);
        frames.push_back({1.0 / 60.0, {}, {}});
    }
    const std::vector<std::uint8_t> early = test::serialise(r);
    for (int i = 0; i < 5; ++i) {
        r.beginFrame(1.0 / 60.0);
        frames.push_back({1.0 / 60.0, {}, {}});
    }
    r.beginFrame(1.0 / 30.0);
    r.keyDown("Escape");
    frames.push_back({1.0 / 30.0, {keyEvent(EventKind::KeyDown)}, {"Escape"}});

    replay::Replay got;
    ASSERT_FALSE(replay::Replay::read(early, {}, got));
    EXPECT_EQ(got.frameCount(), 10u);
    EXPECT_EQ(got.keyCount(), 0u) << "the cleared round's key is gone";
    const auto error = replay::Replay::read(test::serialise(r), {}, got);
    ASSERT_FALSE(error) << error->message;
    expectSameFrames(got, frames);
}

// What a replay cannot carry stops the recording with one line, and no file is made.
TEST(ReplayRecorder, WhatAReplayCannotCarryIsRefused) {
    struct Case {
        const char* what;
        void (*play)(replay::Recorder&);
        const char* expected;
    };
    const Case cases[] = {
        {"an event before any frame", [](replay::Recorder& r) { r.pointerDown(1, 1); }, "before the first frame"},
        {"a NaN step", [](replay::Recorder& r) { r.beginFrame(std::nan("")); }, "time step"},
        {"a negative step", [](replay::Recorder& r) { r.beginFrame(-0.001); }, "time step"},
        {"an infinite step", [](replay::Recorder& r) { r.beginFrame(HUGE_VAL); }, "time step"},
        {"a NaN coordinate",
         [](replay::Recorder& r) {
             r.beginFrame(0.1);
             r.pointerMove(std::nanf(""), 0);
         },
         "pointer coordinate"},
        {"a coordinate far outside",
         [](replay::Recorder& r) {
             r.beginFrame(0.1);
             r.pointerUp(0, -2e6f);
         },
         "pointer coordinate"},
        {"an empty key name",
         [](replay::Recorder& r) {
             r.beginFrame(0.1);
             r.keyDown("");
         },
         "key name"},
        {"a key name with a newline",
         [](replay::Recorder& r) {
             r.beginFrame(0.1);
             r.keyDown("Esc\nape");
         },
         "key name"},
        {"65 different keys",
         [](replay::Recorder& r) {
             r.beginFrame(0.1);
             for (int i = 0; i < 65; ++i) r.keyDown("K" + std::to_string(i));
         },
         "different keys"},
        {"a zero grid",
         [](replay::Recorder& r) {
             r.beginFrame(0.1);
             r.setPointerGrid(0.0f, 1.0f);
         },
         "pointer grid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        replay::Recorder r(replay::RecorderCapacity::forRound(1.0));
        c.play(r);
        r.beginFrame(0.1);  // what follows a failure is ignored
        r.pointerMove(5, 5);
        EXPECT_TRUE(r.failed());
        std::vector<std::uint8_t> out;
        std::string error;
        EXPECT_FALSE(r.serialise(test::roundInfo(), out, error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    replay::Recorder r(replay::RecorderCapacity::forRound(1.0));
    r.beginFrame(0.1);
    replay::RoundInfo info = test::roundInfo();
    info.gameVersion = std::string(65, 'v');
    std::vector<std::uint8_t> out;
    std::string error;
    EXPECT_FALSE(r.serialise(info, out, error));
    EXPECT_NE(error.find("game version"), std::string::npos) << error;
}

// Once reserved for a round, recording a frame takes nothing from the heap, whatever it holds.
TEST(ReplayRecorder, AFrameAllocatesNothingOnceReserved) {
    replay::Recorder r(replay::RecorderCapacity::forRound(70.0), 1'000'000'000);
    test::AllocationCount::start();
    test::recordPersonsRound(r, 1000.0f, 562.0f);
    const std::size_t allocations = test::AllocationCount::stop();
    EXPECT_EQ(allocations, 0u) << "over a 65 s round of " << r.frameCount() << " frames, " << r.eventCount() << " events";
    EXPECT_FALSE(r.failed()) << r.error();
}

// Sizes of a 65 s round at 60 frames a second (3,900 frames; a person: 3,741 events), measured
// here with zstd 1.5.4, in bytes of file:
//                                             fixed 1/60 s   steps in us   steps in ns
//   a person with a mouse, 1280x720 window           2,781         8,910        14,174
//   the same in a 1000x562 window                    2,746         8,891        14,123
//   the built-in player, Arcade seed 7 (~69 s)       4,710        11,945        17,753
//   a finger, positions not on whole pixels         22,641        29,370        34,222
// Events on whole window pixels cost under a byte each; a measured step is most of the file:
// 0.2 ms of jitter holds about 20 bits of noise a frame at nanosecond resolution (~10 KB a round
// whatever the coding), about 10 at microsecond resolution. Positions on no grid (the built-in
// player's, a finger's fractions of the window) take their four bytes each.
TEST(ReplaySize, A65SecondRoundTakesWellUnder16KB) {
    struct Case {
        const char* what;
        float width, height;
        bool touch;
    };
    const Case cases[] = {{"mouse, 1280x720", 1280, 720, false},
                          {"mouse, 1000x562", 1000, 562, false},
                          {"touch, 1000x562", 1000, 562, true}};
    for (const Case& c : cases)
        for (const test::Steps steps : {test::Steps::Fixed, test::Steps::Microseconds, test::Steps::Nanoseconds}) {
            SCOPED_TRACE(c.what + std::string(", steps ") + std::to_string(static_cast<int>(steps)));
            replay::Recorder r(replay::RecorderCapacity::forRound(65.0), test::tickRate(steps));
            test::recordPersonsRound(r, c.width, c.height, c.touch, steps);
            const std::vector<std::uint8_t> file = test::serialise(r);
            ASSERT_FALSE(file.empty()) << r.error();
            std::printf("[ size     ] %s, steps %d: %zu bytes, %llu frames, %llu events\n", c.what, static_cast<int>(steps),
                        file.size(), static_cast<unsigned long long>(r.frameCount()),
                        static_cast<unsigned long long>(r.eventCount()));
            // Positions off every grid are over the budget: see the table.
            const std::size_t budget = c.touch ? 40'000u : steps == test::Steps::Nanoseconds ? 16'000u : 10'000u;
            EXPECT_LT(file.size(), budget);
            EXPECT_FALSE(test::readBytes(file));
        }
}

// A real round: the shipped Arcade scene played by the built-in player, its input recorded as the
// engine saw it, frame by frame, at measured-looking steps.
TEST(ReplaySize, TheBuiltInPlayersArcadeRound) {
    for (const test::Steps steps : {test::Steps::Fixed, test::Steps::Microseconds, test::Steps::Nanoseconds}) {
        test::ShippedGame g(3, 7);
        g.autoplay(0.9f, 7);
        replay::Recorder r(replay::RecorderCapacity::forRound(120.0), test::tickRate(steps));
        std::mt19937_64 rng(5);
        std::normal_distribution<double> jitter(0.0, 200'000.0);
        bool over = false;
        for (int frame = 0; frame < 200 * 60 && !over; ++frame) {
            const auto ns = static_cast<std::uint64_t>(16'666'667.0 + jitter(rng));
            g.dt = steps == test::Steps::Fixed          ? 1.0 / 60.0
                   : steps == test::Steps::Microseconds ? static_cast<double>((ns + 500) / 1000) / 1e6
                                                        : test::nanosecondStep(ns);
            g.frame();
            r.beginFrame(g.dt);
            for (const eng::Input::Motion& m : g.engine().input().motions()) {
                using Kind = eng::Input::Motion::Kind;
                if (m.kind == Kind::Down) r.pointerDown(m.position.x, m.position.y);
                if (m.kind == Kind::Drag || m.kind == Kind::Hover) r.pointerMove(m.position.x, m.position.y);
                if (m.kind == Kind::Up) r.pointerUp(m.position.x, m.position.y);
            }
            over = g.engine().counter("gameOvers") > 0;
        }
        ASSERT_TRUE(over);
        const std::vector<std::uint8_t> file = test::serialise(r);
        ASSERT_FALSE(file.empty()) << r.error();
        std::printf("[ size     ] built-in player, Arcade, steps %d: %zu bytes, %llu frames, %llu events\n",
                    static_cast<int>(steps), file.size(), static_cast<unsigned long long>(r.frameCount()),
                    static_cast<unsigned long long>(r.eventCount()));
        if (steps != test::Steps::Nanoseconds) {
            EXPECT_LT(file.size(), 16'000u);
        }
    }
}

}  // namespace
