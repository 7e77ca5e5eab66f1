/*
 * Plays the game headless from a written input script and holds its JSON report and the last pose
 * digest in its log to fixed expectations. One test makes the same run twice and compares the two
 * before comparing them with pinned values; the next plays the same input under sixteen
 * combinations of settings and window size and demands a single outcome. The last test presses
 * menu buttons after a game over. Each run gets a data folder of its own, so nothing stored by one
 * run reaches another.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/BuildChoices.h"
#include "gameplay/StoredRecords.h"
#include "replay/SimulationVersion.h"
#include "support/RunGame.h"

namespace {

/// A recorded Arcade round: press Continue, then sweep back and forth through the field.
std::string recordedInput() {
    // Fourteen swipes start half a second apart from 5.0, so the last begins at 11.5 and lifts at
    // 11.72, shortly before the runs quit at 12. More swipes would need a longer --quit-after to
    // be played at all.
    std::ostringstream s;
    s << "# continue\n1.0 down 640 507\n1.05 up 640 507\n";
    double t = 5.0;
    for (int swipe = 0; swipe < 14; ++swipe) {
        // The rows cycle through 260, 320, 380 and 440. A stroke goes down at x = 120 and its
        // tenth move reaches 120 + 10 * 104 = 1160, where it lifts 0.02 s later. Moves of odd
        // swipes are at y + 40, those of even swipes at y - 40.
        const int y = 260 + (swipe % 4) * 60;
        s << t << " down 120 " << y << "\n";
        for (int i = 1; i <= 10; ++i)
            s << t + i * 0.02 << " move " << 120 + i * 104 << " " << y + (swipe % 2 ? 40 : -40) << "\n";
        s << t + 0.22 << " up 1160 " << y << "\n";
        t += 0.5;
    }
    return s.str();
}

std::uint64_t fnv1a(const std::string& bytes) {
    std::uint64_t h = 1469598103934665603ull;
    // The cast keeps a byte above 127 from being sign-extended over the upper bits of h where char
    // is signed. The product wraps modulo 2^64, which is well defined for unsigned types. The
    // result is compared with a stored version, so neither constant can change on its own.
    for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

TEST(GoldenRun, AFixedSeedAndInputGiveTheSameReportEveryTime) {
    test::TempDir dir;
    test::writeFile(dir / "arcade.input", recordedInput());
    std::string reports[2], poses[2];
    for (int i = 0; i < 2; ++i) {
        const std::string rep = (dir / ("r" + std::to_string(i))).string();
        const std::string log = (dir / ("l" + std::to_string(i))).string();
        const auto r = test::runGame("--headless --scene 3 --seed 11 --quit-after 12 --input " +
                                     (dir / "arcade.input").string() + " --data-dir " +
                                     (dir / ("d" + std::to_string(i))).string() + " --report " + rep + " --log " + log);
        ASSERT_EQ(r.status, 0) << r.err;
        reports[i] = test::readFile(rep);
        // The last log line: every rigid body's pose at exit.
        const std::string lines = test::readFile(log);
        const auto at = lines.rfind("pose digest ");
        ASSERT_NE(at, std::string::npos) << lines;
        // Takes the text from the digest up to the end of its line. If no newline follows, npos -
        // at is still a huge count and substr stops at the end of the log.
        poses[i] = lines.substr(at, lines.find('\n', at) - at);
    }
    // Comparing the runs with each other first separates two failures: a difference here means the
    // game is not repeatable, while a mismatch with the pinned values below means it repeats but
    // plays differently from before.
    ASSERT_EQ(reports[0], reports[1]);
    ASSERT_EQ(poses[0], poses[1]);
    EXPECT_NE(reports[0].find("\"cut\""), std::string::npos);
    // Pinned: a change here means the simulation changed. If that was meant, put the new value in
    // replay::kSimulationVersion, which names the gameplay in every replay file.
    EXPECT_EQ(fnv1a(reports[0]), replay::kSimulationVersion) << reports[0];
    EXPECT_EQ(poses[0], "pose digest 3e4bea1171ce6b72") << "the physics drifted";
}

// Settings a player changes between rounds, and the window: none of them may change what happens
// in a round. The report's stored keys hold the settings themselves, so those are left out.
TEST(GoldenRun, SoundMusicReduceMotionAndWindowSizeChangeNothingInARound) {
    test::TempDir dir;
    test::writeFile(dir / "arcade.input", recordedInput());
    std::string first, firstName;
    int n = 0;
    for (const bool sound : {true, false})
        for (const bool music : {true, false})
            for (const bool reduce : {false, true})
                for (const char* size : {"--width 1280 --height 720", "--width 1920 --height 1080"}) {
                    const std::string name = std::string("sound ") + (sound ? "on" : "off") + ", music " +
                                             (music ? "on" : "off") + ", reduce motion " + (reduce ? "on" : "off") + ", " +
                                             size;
                    const auto data = dir / ("d" + std::to_string(n));
                    const auto rep = dir / ("r" + std::to_string(n));
                    const auto log = dir / ("l" + std::to_string(n));
                    ++n;
                    {
                        // The inner block destroys the store before the game opens the same
                        // folder, and the flush has the settings written by then. Without both,
                        // the run might start with defaults and the comparison would prove
                        // nothing.
                        auto store = app::openStore(data);
                        store->setString(game::keys::soundTap, sound ? "true" : "false");
                        store->setString(game::keys::musicTap, music ? "true" : "false");
                        store->setInt(game::keys::reduceMotion, reduce ? 1 : 0);
                        store->flushBeforeExit();
                    }
                    const auto r = test::runGame("--headless --scene 3 --seed 11 --quit-after 12 " + std::string(size) +
                                                 " --input " + (dir / "arcade.input").string() + " --data-dir " +
                                                 data.string() + " --report " + rep.string() + " --log " + log.string());
                    ASSERT_EQ(r.status, 0) << name << ": " << r.err;
                    auto report = nlohmann::ordered_json::parse(test::readFile(rep));
                    report.erase("store");
                    const std::string lines = test::readFile(log);
                    const auto at = lines.rfind("pose digest ");
                    ASSERT_NE(at, std::string::npos) << lines;
                    const std::string outcome = report.dump(1) + "\n" + lines.substr(at, lines.find('\n', at) - at);
                    // The first combination (sound and music on, reduce motion off, 1280 by 720)
                    // becomes the reference for the other fifteen. An empty string can mark "none
                    // yet" because an outcome holds at least its digest line.
                    if (first.empty()) {
                        first = outcome;
                        firstName = name;
                        // Guards against an idle round: if the swipes hit nothing, all sixteen
                        // outcomes could agree without testing the settings.
                        EXPECT_GT(report["events"]["cut"].get<int>(), 0);
                        EXPECT_GT(report["events"]["bombsCut"].get<int>(), 0) << "a bomb shakes the camera";
                    } else {
                        EXPECT_EQ(outcome, first) << name << " against " << firstName;
                    }
                }
}

}  // namespace

namespace {

TEST(GameFlow, ReplayAndHomeFromTheInGameMenuAfterAGameOver) {
    struct Case {
        int x;
        int scene;
        const char* counter;
    };
    // The same press differs only in x: 500 hits the button that loads scene 3 again, 640 the one
    // that leads to scene 1. Each case also expects its own counter, so a press on the wrong
    // button fails twice.
    for (Case c : {Case{500, 3, "\"realoadlevel\": 1"}, Case{640, 1, "\"realoadlevelhome\": 1"}}) {
        test::TempDir dir;
        // Continue, let the round run out untouched, wait out the full-screen spot, then press a
        // button of the menu that slid in.
        test::writeFile(dir / "in", "1.0 down 640 507\n1.05 up 640 507\n71.0 down " + std::to_string(c.x) +
                                        " 520\n71.05 up " + std::to_string(c.x) + " 520\n");
        const auto r = test::runGame("--headless --scene 3 --seed 5 --quit-after 75 --input " + (dir / "in").string() +
                                     " --data-dir " + (dir / "d").string() + " --report " + (dir / "r").string());
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string report = test::readFile(dir / "r");
        EXPECT_NE(report.find("\"scene\": " + std::to_string(c.scene)), std::string::npos) << report;
        // One load is the start in scene 3, the second is the one the button caused. In the replay
        // case the scene number alone could not tell a reload from a press that missed.
        EXPECT_NE(report.find("\"sceneLoads\": 2"), std::string::npos);
        EXPECT_NE(report.find(c.counter), std::string::npos);
        EXPECT_NE(report.find("\"over_arcade\": 1"), std::string::npos);
    }
}

}  // namespace
