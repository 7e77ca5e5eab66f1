/*
 * Starts the game with good and bad command lines and checks its exit status, its error output and
 * the files it leaves behind. Tests that need files make their own temporary directory, so none
 * depends on another's leftovers. What happened inside a run is read from its JSON report or its
 * log. The input script parser is also called directly, without starting the game, to check its
 * events and the positions it gives for faults.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/InputScript.h"
#include "support/RunGame.h"

namespace {

// Counts line ends, so an expected count of 1 also demands that the message ends with a newline.
std::size_t lineCount(const std::string& s) { return static_cast<std::size_t>(std::count(s.begin(), s.end(), '\n')); }

TEST(CommandLine, ABadOptionOrValueIsOneLineAndStatusTwoAndWritesNothing) {
    test::TempDir dir;
    // The fault is on the third line, and the comment before it must count as a line for the
    // message to say 3.
    test::writeFile(dir / "bad.input", "0.0 down 10 10\n# fine\n0.5 swipe 3 4\n");
    // Valid places for the data, report and log go with every bad option, so the checks at the end
    // can tell whether any was created before the refusal.
    const std::string common = " --headless --data-dir " + (dir / "data").string() + " --report " +
                               (dir / "r.json").string() + " --log " + (dir / "log").string();
    const char* bad[] = {"--no-such-flag",       "--scene 7",     "--scene x",
                         "--frame-dt 0",         "--autoplay=2",  "--width 10",
                         "--quit-after -1",      "--seed banana", "--screenshot s.png",
                         "--input /no/such/file"};
    for (const char* args : bad) {
        const auto r = test::runGame(std::string(args) + common);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(lineCount(r.err), 1u) << args << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << args;
    }
    // Kept apart from the list because its message must also name the script and the line.
    const auto r = test::runGame("--input " + (dir / "bad.input").string() + common);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("bad.input:3:"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "data")) << "nothing written";
    EXPECT_FALSE(std::filesystem::exists(dir / "r.json"));
    EXPECT_FALSE(std::filesystem::exists(dir / "log"));
}

// A round played to its end, however long its freezes make it, rather than for a fixed time.
TEST(CommandLine, QuitAtGameOverEndsTheRunWithTheRound) {
    test::TempDir dir;
    const std::string rep = (dir / "r.json").string();
    const auto r =
        test::runGame("--headless --scene 4 --autoplay --seed 3 --quit-at-game-over --quit-after 300 --data-dir " +
                      (dir / "d").string() + " --report " + rep);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(test::readFile(rep));
    EXPECT_FALSE(j["gameIsRunning"].get<bool>());
    EXPECT_EQ(j["events"]["gameOvers"].get<int>(), 1);
    // Both bounds matter: the round must run past 90 seconds, and ending before 100 shows that the
    // game over stopped it and not the 300-second limit.
    EXPECT_GT(j["realSeconds"].get<double>(), 90.0);
    EXPECT_LT(j["realSeconds"].get<double>(), 100.0) << "quit in the frame of the game over";
    EXPECT_EQ(j["store"]["over_relax"].get<int>(), 1);
}

TEST(CommandLine, ValuesThatCannotBeMeantAndUnwritableOutputsAreRefusedAtStart) {
    test::TempDir dir;
    const std::string d = dir.path.string();
    // Opening a FIFO for writing normally blocks until somebody reads, so the game has to refuse
    // it without such an open.
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    // The link's target does not exist. Writing through the link would create it, which is what
    // the check for "elsewhere" looks for.
    std::filesystem::create_symlink(dir / "elsewhere", dir / "link");
    std::filesystem::create_directory(dir / "folder");
    // Escape sequences sit in both the file's name and its text, so an error that quotes either
    // one raw would send them to the terminal.
    test::writeFile(dir / "bad\x1b[2J.input", "0 \x1b]0;title\x07 1 2\n");
    // The large seed is 2^64, one more than 64 bits can hold; the run at the end of the test takes
    // 2^64 - 1 and must succeed.
    const std::string bad[] = {
        "--frame-dt nan",
        "--quit-after nan",
        "--autoplay=nan",
        "--screenshot-at nan",
        "--frame-dt inf",
        "--seed -1",
        "--seed 18446744073709551616",
        "--seed ''",
        "--data-dir ''",
        "--input ''",
        "--report ''",
        "--log ''",
        "--report " + d + "/folder",
        "--report " + d + "/missing/r.json",
        "--report " + d + "/fifo",
        "--report " + d + "/link",
        "--log " + d + "/link",
        "--log " + d + "/folder",
        "--input '" + d + "/bad\x1b[2J.input'",
        "--input '" + d + "/none\x1b[2J'",
    };
    for (const std::string& args : bad) {
        const auto r = test::runGame("--headless --quit-after 1 " + args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(lineCount(r.err), 1u) << args << ": " << r.err;
        // Where char is signed, bytes from 0x80 up are negative; the test for c >= 0 keeps UTF-8
        // text from being counted as control characters.
        EXPECT_EQ(std::count_if(r.err.begin(), r.err.end(), [](char c) { return c >= 0 && c < 0x20 && c != '\n'; }), 0)
            << "no raw control bytes: " << args;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere")) << "no link followed";
    // The FIFO must also not have been replaced by an ordinary file.
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "fifo"));
    // A good run into the same directory shows that the refusals came from the bad values and not
    // from the setup.
    const auto ok = test::runGame("--headless --quit-after 0.1 --seed 18446744073709551615 --data-dir " + d +
                                  "/data --report " + d + "/r.json");
    EXPECT_EQ(ok.status, 0) << ok.err;
}

TEST(CommandLine, HelpAndVersion) {
    const auto help = test::runGame("--help");
    EXPECT_EQ(help.status, 0);
    for (const char* opt : {"--headless", "--scene", "--seed", "--autoplay", "--report", "--quit-after", "--input"})
        EXPECT_NE(help.out.find(opt), std::string::npos) << opt;
    const auto version = test::runGame("--version");
    EXPECT_EQ(version.status, 0);
    // rfind with position 0 can match only at the start, so this is a test for a prefix.
    EXPECT_EQ(version.out.rfind("pulpblade ", 0), 0u) << version.out;
}

TEST(CommandLine, AHeadlessRunWritesTheSameReportTwice) {
    test::TempDir dir;
    test::writeFile(dir / "in", "0.1 down 100 600\n0.2 move 700 300\n0.3 up 700 300\n0.4 key Escape\n");
    std::string reports[2];
    // Each run has its own data directory; with a shared one, the second would start from what the
    // first had saved.
    for (int i = 0; i < 2; ++i) {
        const std::string data = (dir / ("data" + std::to_string(i))).string();
        const std::string rep = (dir / ("r" + std::to_string(i) + ".json")).string();
        const auto r = test::runGame("--headless --seed 9 --quit-after 1.5 --input " + (dir / "in").string() +
                                     " --data-dir " + data + " --report " + rep);
        ASSERT_EQ(r.status, 0) << r.err;
        reports[i] = test::readFile(rep);
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(data) / "settings.db"));
    }
    // Compares the whole text, so the report must hold nothing that varies between runs, such as
    // the clock or the paths given here.
    EXPECT_EQ(reports[0], reports[1]);
    const auto j = nlohmann::json::parse(reports[0]);
    // 1.5 seconds in 90 frames means a default step of 1/60 second.
    EXPECT_EQ(j["frames"].get<int>(), 90);
    EXPECT_NEAR(j["realSeconds"].get<double>(), 1.5, 1e-9);
    EXPECT_EQ(j["seed"].get<int>(), 9);
    EXPECT_TRUE(j["store"].is_object());
    for (const char* key : {"scene", "timeScale", "gameMode", "gameIsRunning", "scores", "highest", "experience", "level",
                            "fruitMissed", "events"})
        EXPECT_TRUE(j.contains(key)) << key;
    EXPECT_EQ(j["events"]["sceneLoads"].get<int>(), 1);
}

// Covers what the parser skips (comments, blank lines, the tail after #) and what it refuses. Two
// events at the same time are allowed, as the last two of the good script show.
TEST(InputScript, ParsesEventsAndNamesTheLineOfAFault) {
    app::InputScript s;
    std::string error;
    ASSERT_TRUE(
        app::InputScript::parse("# a swipe\n0 down 1 2\n0.5 move 3.5 4 # mid\n\n1 up 5 6\n1 key Escape\n", "f", s, error))
        << error;
    // An ASSERT, because the lines below index into the list and would read past its end if events
    // were missing.
    ASSERT_EQ(s.events().size(), 4u);
    EXPECT_EQ(s.events()[1].position, glm::vec2(3.5f, 4.0f));
    EXPECT_EQ(s.events()[3].key, "Escape");
    struct Bad {
        const char* text;
        const char* where;
    };
    // The faults are a time that is no number, too few or too many fields, an unknown verb, a
    // missing key name, and times that are negative, NaN or earlier than the line before. For
    // times that run backwards, the later line is blamed.
    for (Bad b : {Bad{"x down 1 2", "f:1:"}, Bad{"0 down 1", "f:1:"}, Bad{"0 down 1 2\n1 hop 1 2", "f:2:"},
                  Bad{"1 up 1 2\n0.5 up 1 2", "f:2:"}, Bad{"0 key", "f:1:"}, Bad{"0 up 1 2 3", "f:1:"},
                  Bad{"-1 up 1 2", "f:1:"}, Bad{"nan up 1 2", "f:1:"}}) {
        // The same script and error objects serve every case, so parse must cope with what earlier
        // calls left in them.
        EXPECT_FALSE(app::InputScript::parse(b.text, "f", s, error)) << b.text;
        EXPECT_EQ(error.rfind(b.where, 0), 0u) << b.text << " -> " << error;
    }
}

}  // namespace

namespace {

TEST(CommandLine, NoSpotsMakesARewardedSpotFailToLoadAndTheReportCountsEachKindOfSpot) {
    // The same taps are played twice with only --no-spots differing, so any difference in the
    // results comes from that option.
    for (bool off : {false, true}) {
        test::TempDir dir;
        // Open the store, tap a locked blade, wait out a spot.
        test::writeFile(dir / "in", "1.0 down 280 608\n1.05 up 280 608\n1.5 down 415 290\n1.55 up 415 290\n");
        const auto r = test::runGame(std::string("--headless --scene 1 --quit-after 6.5 --input ") + (dir / "in").string() +
                                     (off ? " --no-spots" : "") + " --data-dir " + (dir / "d").string() + " --report " +
                                     (dir / "r.json").string() + " --log " + (dir / "log").string());
        ASSERT_EQ(r.status, 0) << r.err;
        const auto report = nlohmann::json::parse(test::readFile(dir / "r.json"));
        const std::string log = test::readFile(dir / "log");
        EXPECT_EQ(report["events"]["rewardedShown"], off ? 0 : 1) << "off " << off;
        // A rewarded spot counts in both its own counter and the overall one, while the
        // interstitial counter stays at 0.
        EXPECT_EQ(report["events"]["adsShown"], off ? 0 : 1);
        EXPECT_EQ(report["events"]["interstitialsShown"], 0);
        // The key "12" may be in the store only if the spot was shown; with spots off, the tap
        // must not unlock the blade.
        EXPECT_EQ(report["store"].contains("12"), !off) << "unlocked only by a spot watched to its end";
        // Comparing "found" with off checks both directions: the message must be logged with spots
        // off and absent with them on.
        EXPECT_EQ(log.find("HandleRewardBasedVideoFailedToLoad event received with message: ") != std::string::npos, off);
        EXPECT_EQ(log.find("Reward based video ad is not ready yet") != std::string::npos, off);
    }
}

}  // namespace
