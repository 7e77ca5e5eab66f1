/*
 * Records Arcade rounds with the built-in player, then feeds the files back through --verify and
 * --replay and checks exit status, output and report. Most tests share one recorded round, made on
 * first use, and write their altered copies beside it under other names, so the original stays
 * intact. The statuses keep the outcomes apart: 0 for a verified round, 1 for a readable file
 * whose claimed score is wrong, and 2 for a file or a set of options that is refused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

#include "replay/Crc32.h"
#include "support/RunGame.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes readBytes(const std::filesystem::path& p) {
    const std::string s = test::readFile(p);
    return Bytes(s.begin(), s.end());
}

void writeBytes(const std::filesystem::path& p, const Bytes& b) { test::writeFile(p, std::string(b.begin(), b.end())); }

/// Puts a little-endian value into the header and seals the file again with a correct checksum,
/// so only what the value says is wrong, not the file.
template <typename T>
Bytes withField(Bytes b, std::size_t offset, T value) {
    // Copying bytes avoids an unaligned write at odd offsets such as 35. The bytes go in host
    // order, so the result is little-endian only on a little-endian machine.
    std::memcpy(b.data() + offset, &value, sizeof value);
    // The checksum fills the last four bytes and covers all that precede them, so it has to be
    // computed after the field is changed.
    const std::uint32_t crc = replay::crc32(b.data(), b.size() - 4);
    std::memcpy(b.data() + b.size() - 4, &crc, 4);
    return b;
}

/// One whole Arcade round by the built-in player, recorded, with its report: shared by the tests.
struct RecordedRound {
    // Must stay declared before file, whose initializer uses it: members are initialized in
    // declaration order.
    test::TempDir dir;
    std::filesystem::path file = dir / "round.replay";
    nlohmann::json report;
    RecordedRound() {
        const auto rep = dir / "live.json";
        const auto r = test::runGame("--headless --scene 3 --seed 11 --quit-after 80 --autoplay --data-dir " +
                                     (dir / "live").string() + " --report " + rep.string() + " --record " + file.string());
        // EXPECT rather than ASSERT, because a fatal assertion returns from the function, which
        // GoogleTest does not support in a constructor.
        EXPECT_EQ(r.status, 0) << r.err;
        report = nlohmann::json::parse(test::readFile(rep));
    }
};

RecordedRound& recorded() {
    // Built on the first call, whichever test makes it, so the tests work alone and in any order.
    // The folder lives until the process ends, which lets later tests add files to it.
    static RecordedRound round;
    return round;
}

TEST(ReplayRun, ARecordedRoundVerifiesAndReplaysToTheSameRound) {
    RecordedRound& round = recorded();
    ASSERT_EQ(round.report["rounds"].size(), 1u);
    const nlohmann::json& live = round.report["rounds"][0];
    EXPECT_EQ(live["mode"], "arcade");
    EXPECT_GT(live["score"].get<int>(), 0);

    const auto v = test::runGame("--verify " + round.file.string() + " --data-dir " + (round.dir / "v").string());
    EXPECT_EQ(v.status, 0) << v.out << v.err;
    EXPECT_NE(v.out.find("verified: the arcade round of seed 11 scores " + std::to_string(live["score"].get<int>())),
              std::string::npos)
        << v.out;
    EXPECT_EQ(std::count(v.out.begin(), v.out.end(), '\n'), 1) << v.out;

    // Every figure of the round, its digest of steps and events too, comes out the same.
    const auto rep = round.dir / "replayed.json";
    const auto p = test::runGame("--replay " + round.file.string() + " --headless --data-dir " + (round.dir / "p").string() +
                                 " --report " + rep.string());
    ASSERT_EQ(p.status, 0) << p.err;
    const auto replayed = nlohmann::json::parse(test::readFile(rep));
    ASSERT_EQ(replayed["rounds"].size(), 1u);
    // Compares the whole JSON object, so a figure added to the report's rounds later is covered
    // without a change here.
    EXPECT_EQ(replayed["rounds"][0], live);
}

// A round reached through the title and the menus begins with the clocks well past zero, and
// timed waits compare against them: each of these verifies only if its file carries them.
TEST(ReplayRun, RoundsBegunFromTheMenusVerify) {
    test::TempDir dir;
    for (const int seed : {5, 13}) {
        const auto file = dir / ("menu" + std::to_string(seed) + ".replay");
        // Both seeds record with the same data folder, so the second recording starts from what
        // the first one stored, while each verification gets a fresh folder. A file therefore has
        // to verify without the store it was recorded with.
        const auto r = test::runGame("--headless --scene 0 --seed " + std::to_string(seed) +
                                     " --autoplay=0.7 --quit-at-game-over --quit-after 200 --data-dir " +
                                     (dir / "live").string() + " --record " + file.string());
        ASSERT_EQ(r.status, 0) << r.err;
        const auto v =
            test::runGame("--verify " + file.string() + " --data-dir " + (dir / ("v" + std::to_string(seed))).string());
        EXPECT_EQ(v.status, 0) << "seed " << seed << ": " << v.out << v.err;
    }
}

TEST(ReplayRun, ARoundThatScoresOtherwiseThanItsFileClaimsIsNotVerified) {
    RecordedRound& round = recorded();
    const int score = round.report["rounds"][0]["score"].get<int>();
    const auto edited = round.dir / "edited.replay";
    // The claimed score is the signed 32-bit value at byte 35. Since the file is sealed again, it
    // reads as intact and the replayed round itself has to expose the claim, hence status 1 and
    // not 2.
    writeBytes(edited, withField<std::int32_t>(readBytes(round.file), 35, score + 1));
    const auto v = test::runGame("--verify " + edited.string() + " --data-dir " + (round.dir / "e").string());
    EXPECT_EQ(v.status, 1) << v.out << v.err;
    EXPECT_NE(v.out.find("scores " + std::to_string(score) + ", not the claimed " + std::to_string(score + 1)),
              std::string::npos)
        << v.out;
}

TEST(ReplayRun, DamagedAndHostileFilesGetOneLineAndStatusTwo) {
    RecordedRound& round = recorded();
    const Bytes good = readBytes(round.file);
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        // An empty string is found at position 0 of any text, so such cases leave the wording open
        // and still check status, line count and file name.
        const char* says;  // a piece of the line
    };
    const Case cases[] = {
        {"missing", [](const auto&) {}, ""},
        {"empty", [](const auto& p) { writeBytes(p, {}); }, ""},
        {"a folder", [](const auto& p) { std::filesystem::create_directory(p); }, ""},
        {"truncated",
         [&](const auto& p) {
             writeBytes(p, Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)));
         },
         ""},
        {"a byte flipped",
         [&](const auto& p) {
             // Not sealed again, unlike the cases made with withField, so the stored checksum no
             // longer fits the contents.
             Bytes b = good;
             b[b.size() / 2] ^= 0x5a;
             writeBytes(p, b);
         },
         ""},
        {"not a replay", [](const auto& p) { test::writeFile(p, "1.0 down 640 507\n"); }, ""},
        {"other gameplay", [&](const auto& p) { writeBytes(p, withField<std::uint64_t>(good, 10, 12345)); }, ""},
        {"a mode that is not there", [&](const auto& p) { writeBytes(p, withField<std::uint8_t>(good, 18, 9)); }, "mode"},
        {"four billion frames", [&](const auto& p) { writeBytes(p, withField<std::uint32_t>(good, 47, 0xffffffffu)); }, ""},
        {"a huge stream size", [&](const auto& p) { writeBytes(p, withField<std::uint32_t>(good, 55, 0xfffffff0u)); }, ""},
        {"too large",
         [&](const auto& p) {
             // Pads the recording with zeros to 5 MiB (5 * 1,048,576 = 5,242,880 bytes).
             Bytes b = good;
             b.resize(5u << 20, 0);
             writeBytes(p, b);
         },
         ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        const auto file = round.dir / ("bad" + std::to_string(n++));
        // The "missing" case creates nothing here, so its path really does not exist. The numbered
        // names keep one case's file from serving another.
        c.make(file);
        const auto v = test::runGame("--verify " + file.string() + " --data-dir " + (round.dir / "bad").string());
        EXPECT_EQ(v.status, 2) << c.name << ": " << v.out << v.err;
        EXPECT_EQ(v.out, "") << c.name;
        EXPECT_EQ(std::count(v.err.begin(), v.err.end(), '\n'), 1) << c.name << ": " << v.err;
        EXPECT_NE(v.err.find(file.filename().string() + ": "), std::string::npos) << c.name << ": " << v.err;
        EXPECT_NE(v.err.find(c.says), std::string::npos) << c.name << ": " << v.err;
    }
}

TEST(ReplayRun, OptionsThatWouldChangeTheRoundAreRefused) {
    RecordedRound& round = recorded();
    const std::string f = round.file.string();
    // --replay worked with --headless above, so the first set is refused for lacking it. The
    // others add a second source of play, a seed of their own, or a second mode.
    for (const std::string& args : {"--replay " + f, "--replay " + f + " --headless --autoplay",
                                    "--verify " + f + " --seed 3", "--verify " + f + " --replay " + f}) {
        const auto r = test::runGame(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << ": " << r.err;
    }
}

}  // namespace
