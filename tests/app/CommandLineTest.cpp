/*
 * Tests the command line from outside: apart from the InputScript test, which calls the parser
 * directly, each test starts the game as a process and judges its exit status, its two output
 * streams and the files it leaves. A refused command line means status 2, one line on stderr,
 * nothing on stdout and no file written. Each test that needs files works in its own temporary
 * folder, so a file found there afterwards can only come from its own runs.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/InputScript.h"
#include "support/RunGame.h"

namespace {

// Counts newlines, so a message that lacks its closing newline counts as 0 and fails the checks
// for exactly one line.
std::size_t lineCount(const std::string& s) { return static_cast<std::size_t>(std::count(s.begin(), s.end(), '\n')); }

TEST(CommandLine, ABadOptionOrValueIsOneLineAndStatusTwoAndWritesNothing) {
    test::TempDir dir;
    // The fault is on the third line, after a comment, so the expected "bad.input:3:" also shows
    // that comment lines are counted.
    test::writeFile(dir / "bad.input", "0.0 down 10 10\n# fine\n0.5 swipe 3 4\n");
    // Names a data folder, a report and a log that would all be usable, so that their absence at
    // the end shows the arguments were checked before anything was created.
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
    const auto r = test::runGame("--input " + (dir / "bad.input").string() + common);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("bad.input:3:"), std::string::npos) << r.err;
    // Checked once after all eleven runs, as they share the same three paths.
    EXPECT_FALSE(std::filesystem::exists(dir / "data")) << "nothing written";
    EXPECT_FALSE(std::filesystem::exists(dir / "r.json"));
    EXPECT_FALSE(std::filesystem::exists(dir / "log"));
}

// A round played to its end, however long its freezes make it, rather than for a fixed time.
TEST(CommandLine, QuitAtGameOverEndsTheRunWithTheRound) {
    test::TempDir dir;
    const std::string rep = (dir / "r.json").string();
    // The 300 s are only a cap, so that a round that never ended would still stop the run.
    const auto r =
        test::runGame("--headless --scene 4 --autoplay --seed 3 --quit-at-game-over --quit-after 300 --data-dir " +
                      (dir / "d").string() + " --report " + rep);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(test::readFile(rep));
    EXPECT_FALSE(j["gameIsRunning"].get<bool>());
    EXPECT_EQ(j["events"]["gameOvers"].get<int>(), 1);
    // The lower bound shows that the round was played through, the upper one that the run did not
    // go on towards its 300 s cap.
    EXPECT_GT(j["realSeconds"].get<double>(), 90.0);
    EXPECT_LT(j["realSeconds"].get<double>(), 100.0) << "quit in the frame of the game over";
    // The data folder is new, so one finished round leaves exactly 1.
    EXPECT_EQ(j["store"]["over_relax"].get<int>(), 1);
}

TEST(CommandLine, ValuesThatCannotBeMeantAndUnwritableOutputsAreRefusedAtStart) {
    test::TempDir dir;
    const std::string d = dir.path.string();
    // Nothing ever reads from this pipe, so a plain open for writing would block; the game has to
    // look at the kind of file first.
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    // The link's target does not exist: writing through the link would create it, which the check
    // on "elsewhere" would notice.
    std::filesystem::create_symlink(dir / "elsewhere", dir / "link");
    std::filesystem::create_directory(dir / "folder");
    // Terminal escape sequences in both the name and the contents, since an error line may quote
    // either.
    test::writeFile(dir / "bad\x1b[2J.input", "0 \x1b]0;title\x07 1 2\n");
    // 18446744073709551616 is 2^64, one more than an unsigned 64-bit seed can hold; the accepted
    // run at the end of the test uses 2^64 - 1. The words nan and inf matter because the usual
    // float parsers accept them, and a plain range check can let NaN through, as every ordered
    // comparison with it is false.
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
        // Where char is signed, the bytes of non-ASCII text are negative; c >= 0 keeps them from
        // being counted as control bytes. The newline that ends the message is allowed.
        EXPECT_EQ(std::count_if(r.err.begin(), r.err.end(), [](char c) { return c >= 0 && c < 0x20 && c != '\n'; }), 0)
            << "no raw control bytes: " << args;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere")) << "no link followed";
    // The pipe must also not have been replaced by a regular file of the same name.
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "fifo"));
    // The counterpart to the refusals: the largest seed and a report in the same folder, this time
    // under a free name, are accepted.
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
    // rfind from position 0 can match only at the very start, so this reads as "starts with".
    EXPECT_EQ(version.out.rfind("pulpblade ", 0), 0u) << version.out;
}

TEST(CommandLine, AHeadlessRunWritesTheSameReportTwice) {
    test::TempDir dir;
    test::writeFile(dir / "in", "0.1 down 100 600\n0.2 move 700 300\n0.3 up 700 300\n0.4 key Escape\n");
    std::string reports[2];
    // Each run has a data folder of its own; sharing one would let the second start from what the
    // first had stored. As the paths differ, the equality below also shows that the report does
    // not contain them.
    for (int i = 0; i < 2; ++i) {
        const std::string data = (dir / ("data" + std::to_string(i))).string();
        const std::string rep = (dir / ("r" + std::to_string(i) + ".json")).string();
        const auto r = test::runGame("--headless --seed 9 --quit-after 1.5 --input " + (dir / "in").string() +
                                     " --data-dir " + data + " --report " + rep);
        ASSERT_EQ(r.status, 0) << r.err;
        reports[i] = test::readFile(rep);
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(data) / "settings.db"));
    }
    EXPECT_EQ(reports[0], reports[1]);
    const auto j = nlohmann::json::parse(reports[0]);
    // 1.5 s in 90 frames is a step of 1/60 s, the headless default when no --frame-dt is given.
    EXPECT_EQ(j["frames"].get<int>(), 90);
    EXPECT_NEAR(j["realSeconds"].get<double>(), 1.5, 1e-9);
    EXPECT_EQ(j["seed"].get<int>(), 9);
    EXPECT_TRUE(j["store"].is_object());
    for (const char* key : {"scene", "timeScale", "gameMode", "gameIsRunning", "scores", "highest", "experience", "level",
                            "fruitMissed", "events"})
        EXPECT_TRUE(j.contains(key)) << key;
    EXPECT_EQ(j["events"]["sceneLoads"].get<int>(), 2) << "the press at 0.1 s skips the title: the menu at 1.1 s";
}

// Calls the parser without starting the game. The name passed in, "f", is only the prefix for
// error messages.
TEST(InputScript, ParsesEventsAndNamesTheLineOfAFault) {
    app::InputScript s;
    std::string error;
    ASSERT_TRUE(
        app::InputScript::parse("# a swipe\n0 down 1 2\n0.5 move 3.5 4 # mid\n\n1 up 5 6\n1 key Escape\n", "f", s, error))
        << error;
    // Six lines give four events: the comment line and the blank one count for nothing, and the
    // remark after the move is dropped. The last two events share the time 1, so equal times are
    // allowed.
    ASSERT_EQ(s.events().size(), 4u);
    EXPECT_EQ(s.events()[1].position, glm::vec2(3.5f, 4.0f));
    EXPECT_EQ(s.events()[3].key, "Escape");
    struct Bad {
        const char* text;
        const char* where;
    };
    // In turn: a time that is no number, a missing coordinate, an unknown verb, a time that goes
    // back, a key without a name, one coordinate too many, a negative time and NaN. Where there
    // are two lines, the second is the one to be named.
    for (Bad b : {Bad{"x down 1 2", "f:1:"}, Bad{"0 down 1", "f:1:"}, Bad{"0 down 1 2\n1 hop 1 2", "f:2:"},
                  Bad{"1 up 1 2\n0.5 up 1 2", "f:2:"}, Bad{"0 key", "f:1:"}, Bad{"0 up 1 2 3", "f:1:"},
                  Bad{"-1 up 1 2", "f:1:"}, Bad{"nan up 1 2", "f:1:"}}) {
        EXPECT_FALSE(app::InputScript::parse(b.text, "f", s, error)) << b.text;
        // The message has to begin with the file name and line, not merely contain them.
        EXPECT_EQ(error.rfind(b.where, 0), 0u) << b.text << " -> " << error;
    }
}

}  // namespace

namespace {

// Plays the same taps twice, with spots and without, so that each expectation is tested in both
// directions.
TEST(CommandLine, NoSpotsMakesARewardedSpotFailToLoadAndTheReportCountsEachKindOfSpot) {
    for (bool off : {false, true}) {
        test::TempDir dir;
        // Open the store, tap a locked blade, wait out a spot.
        test::writeFile(dir / "in", "1.0 down 280 608\n1.05 up 280 608\n1.5 down 415 290\n1.55 up 415 290\n");
        // The last tap ends at 1.55 s, which leaves almost 5 s of the 6.5 for the spot to run and
        // give its reward.
        const auto r = test::runGame(std::string("--headless --scene 1 --quit-after 6.5 --input ") + (dir / "in").string() +
                                     (off ? " --no-spots" : "") + " --data-dir " + (dir / "d").string() + " --report " +
                                     (dir / "r.json").string() + " --log " + (dir / "log").string());
        ASSERT_EQ(r.status, 0) << r.err;
        const auto report = nlohmann::json::parse(test::readFile(dir / "r.json"));
        const std::string log = test::readFile(dir / "log");
        // One spot counts both under its own kind and in the total, while the interstitial count
        // has to stay at 0.
        EXPECT_EQ(report["events"]["rewardedShown"], off ? 0 : 1) << "off " << off;
        EXPECT_EQ(report["events"]["adsShown"], off ? 0 : 1);
        EXPECT_EQ(report["events"]["interstitialsShown"], 0);
        EXPECT_EQ(report["store"].contains("12"), !off) << "unlocked only by a spot watched to its end";
        // Both messages must appear without spots and be absent with them; comparing with off
        // checks the two cases in one line.
        EXPECT_EQ(log.find("HandleRewardBasedVideoFailedToLoad event received with message: ") != std::string::npos, off);
        EXPECT_EQ(log.find("Reward based video ad is not ready yet") != std::string::npos, off);
    }
}

}  // namespace

namespace {

/// Every refusal is one short line without raw control bytes, status 2, and nothing written.
void expectRefused(const test::GameRun& r, const std::string& args) {
    EXPECT_EQ(r.status, 2) << args << ": " << r.err;
    EXPECT_EQ(lineCount(r.err), 1u) << args << ": " << r.err;
    // Matters for the tests that pass 100000 characters, where an echoed value would still be a
    // single line.
    EXPECT_LT(r.err.size(), 600u) << args << ": a long value is cut, not echoed whole";
    EXPECT_TRUE(r.out.empty()) << args;
}

// The C number parsers skip leading blanks, stop quietly at trailing letters and, for floats or
// with base 0, read 0x as hexadecimal. The values here would get past a check that relied on those
// parsers alone.
TEST(CommandLine, NumbersAreReadWholeAndInDecimalOnly) {
    test::TempDir dir;
    const std::string bad[] = {
        "--scene ' 1'",         "--scene '1 '",       "--scene 0x1",      "--scene 1.0",      "--seed ' 5'",
        "--seed 0x10",          "--frame-dt ' 0.02'", "--frame-dt 0.02s", "--quit-after 1e",  "--quit-after ''",
        "--screenshot-at 0x10", "--autoplay=",        "--autoplay ''",    "--autoplay=0.5.1", "--autoplay=' 0.5'",
        "--width 0x400",        "--height ' 720'",    "--width 800px",    "--scene 5",        "--frame-dt 2",
    };
    // Each run stops at once if it got past the checks (the value under test stands alone).
    auto run = [&](const std::string& args) {
        // Left out when the arguments have their own --quit-after, so that the value under test is
        // the only one given. The arguments also go last, so that nothing follows a bare
        // --autoplay that could be taken for its value.
        const std::string stop = args.find("--quit-after") == std::string::npos ? " --quit-after 0" : "";
        return test::runGame("--headless --data-dir " + (dir / "d").string() + stop + " " + args);
    };
    for (const std::string& args : bad) expectRefused(run(args), args);
    // Has to come before the accepted runs below, which use the same data folder.
    EXPECT_FALSE(std::filesystem::exists(dir / "d"));
    // What a person writes still works, a bare --autoplay at its default skill included.
    const std::string good[] = {"--autoplay", "--autoplay 0.5", "--autoplay=1", "--scene 4 --frame-dt 0.02",
                                "--width 0800 --seed 007 --quit-after 1e-1"};
    // Leading zeros do not mean octal: 0800 is 800 and 007 is 7. A complete exponent is fine too,
    // 1e-1 being 0.1 s, whereas "1e" is refused above.
    for (const std::string& args : good) {
        const auto r = run(args);
        EXPECT_EQ(r.status, 0) << args << ": " << r.err;
    }
}

// Each of these inputs would make a simple reader hang, fill memory or print far too much, so the
// test also fails if a run does not come back.
TEST(CommandLine, InputIsARegularFileOfBoundedSizeAndNeverWaitedOn) {
    test::TempDir dir;
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    // resize_file needs an existing file, so the comma expression first writes an empty one and
    // then gives its path. The size is 16777216 + 1 bytes, one past the limit, without writing
    // that much data.
    std::filesystem::resize_file((test::writeFile(dir / "big", ""), dir / "big"), (std::size_t{16} << 20) + 1);
    test::writeFile(dir / "long-token", "0 " + std::string(100000, 'x') + " 1 2\n");
    const std::string bad[] = {
        "/dev/zero",                    // a device that never ends
        (dir / "fifo").string(),        // a pipe with no writer: refused at once, not waited on
        "/proc/self/environ",           // a kernel file that calls itself regular
        (dir / "big").string(),         // past 16 MiB
        (dir / "long-token").string(),  // a bad line quoted short
    };
    for (const std::string& file : bad) {
        const auto r = test::runGame("--headless --quit-after 1 --data-dir " + (dir / "d").string() + " --log " +
                                     (dir / "log").string() + " --input " + file);
        expectRefused(r, file);
        // Only the first 40 characters are looked for, as a long path may be cut in the message.
        EXPECT_NE(r.err.find(file.substr(0, 40)), std::string::npos) << "names the file: " << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "d"));
    EXPECT_FALSE(std::filesystem::exists(dir / "log"));
}

TEST(CommandLine, OutputsAreNeverKernelFilesDevicesLinksOrTheStoresOwnFiles) {
    test::TempDir dir;
    const std::string data = (dir / "data").string();
    // An ordinary run first, so that there is a real store to protect; its bytes are kept to
    // compare at the end.
    ASSERT_EQ(test::runGame("--headless --quit-after 0.1 --data-dir " + data).status, 0);
    const std::string store = test::readFile(dir / "data" / "settings.db");
    ASSERT_FALSE(store.empty());
    // A hard link shares no part of the store's path, so only comparing the files themselves can
    // show that they are one.
    std::filesystem::create_hard_link(dir / "data" / "settings.db", dir / "alias.db");
    std::filesystem::create_symlink(dir / "elsewhere.png", dir / "link.png");
    ASSERT_EQ(mkfifo((dir / "fifo.png").c_str(), 0600), 0);
    const std::string targets[] = {
        "/proc/self/mem",
        data + "/settings.db",
        data + "/settings.db.bak",
        data + "/settings.db-wal",
        data + "/settings.db-journal",
        data + "/../data/settings.db",  // another spelling of the same path
        (dir / "alias.db").string(),    // another name of the same file
    };
    // Every option that writes a file is tried on every target, 21 runs in all, so a check missing
    // from just one option would show.
    for (const char* option : {"--log", "--report", "--screenshot"})
        for (const std::string& target : targets) {
            // No --headless: a --screenshot that got past the checks would try to open a window.
            const std::string args = std::string(option) + " " + target;
            expectRefused(test::runGame("--quit-after 0.1 --data-dir " + data + " " + args), args);
        }
    // Three places a screenshot cannot go: a link, a pipe, and a folder that does not exist.
    for (const std::filesystem::path& shot : {dir / "link.png", dir / "fifo.png", dir / "no-folder" / "s.png"}) {
        const std::string args = "--screenshot " + shot.string();
        expectRefused(test::runGame("--quit-after 0.1 --data-dir " + data + " " + args), args);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere.png"));
    // The store in the default data folder is found too.
    ::setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
    // Only the folder is made, not the store in it: the path has to be recognised before there is
    // any file to compare with. No --data-dir is given, so the game goes by the variable.
    std::filesystem::create_directories(dir / "xdg" / "pulpblade");
    const std::string args = "--log " + (dir / "xdg" / "pulpblade" / "settings.db").string();
    expectRefused(test::runGame("--headless --quit-after 0.1 " + args), args);
    ::unsetenv("XDG_DATA_HOME");
    // Byte for byte as after the first run, in spite of all the runs that named it as an output.
    EXPECT_EQ(test::readFile(dir / "data" / "settings.db"), store) << "the store was never touched";
    EXPECT_FALSE(std::filesystem::exists(dir / "xdg" / "pulpblade" / "settings.db"));
}

// Covers four places where a value is quoted back: a number, an output path, an unknown option and
// an input path. Only the first 20 characters go into the failure text, which would otherwise
// print the whole value.
TEST(CommandLine, ALongValueIsCutInItsErrorLine) {
    // Still below Linux's limit of 128 KiB for a single argument, so the process can start and
    // refuse the value itself.
    const std::string huge(100000, '7');
    for (const std::string& args :
         {"--scene " + huge, "--log /nowhere/" + huge, "--no-such-" + huge, "--input /nowhere/" + huge})
        expectRefused(test::runGame("--headless --quit-after 0 " + args), args.substr(0, 20));
}

}  // namespace

namespace {

// The game's own trace (a theme's texture, the mode's name) and what a run found (the pose
// digest) go to the log file and, with --verbose, to stderr; a warning shows on stderr always.
TEST(CommandLine, StderrShowsWarningsAndErrorsUnlessVerboseAndTheLogFileKeepsEveryLine) {
    test::TempDir dir;
    // A regular file where the data folder should be: the store cannot open, which brings out a
    // warning while the game still runs and ends with status 0.
    test::writeFile(dir / "not-a-folder", "");
    for (bool verbose : {false, true}) {
        // The flag becomes 0 or 1 in the name, so the second run cannot pass on lines logged by
        // the first.
        const std::string log = (dir / ("log" + std::to_string(verbose))).string();
        const auto r = test::runGame("--headless --scene 4 --quit-after 5 --autoplay --data-dir " +
                                     (dir / "not-a-folder").string() + " --log " + log + (verbose ? " --verbose" : ""));
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string file = test::readFile(log);
        for (const char* line : {"bg/slate\n", "Relax\n", "pose digest "}) {
            EXPECT_NE(file.find(line), std::string::npos) << line << " in the log file";
            // The trace must be on stderr exactly when --verbose is given, so a line that leaks
            // into the quiet run fails as surely as one missing from the verbose run.
            EXPECT_EQ(r.err.find(line) != std::string::npos, verbose) << line << " on stderr, verbose " << verbose;
        }
        const std::string warning = "settings store: cannot open ";
        // Expected in both runs, since a warning does not depend on --verbose.
        EXPECT_NE(r.err.find(warning), std::string::npos) << r.err;
        EXPECT_NE(file.find(warning), std::string::npos);
    }
}

}  // namespace
