/*
 * Records rounds through the game's command line and reads the resulting file back with the replay
 * library. The run's JSON report is the reference for what the file must claim.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "replay/Replay.h"
#include "replay/SimulationVersion.h"
#include "support/RunGame.h"

namespace {

// A whole Arcade round by the built-in player, recorded: the file reads back as this build's
// gameplay, the round's mode and seed, and claims the score the round ended on.
TEST(RecordRun, ARoundIsSavedAsAReplayThatClaimsItsScore) {
    test::TempDir dir;
    const auto rep = dir / "r.json", file = dir / "round.replay";
    const auto r = test::runGame("--headless --scene 3 --seed 11 --quit-after 80 --autoplay --data-dir " +
                                 (dir / "d").string() + " --report " + rep.string() + " --record " + file.string());
    ASSERT_EQ(r.status, 0) << r.err;
    const auto report = nlohmann::json::parse(test::readFile(rep));
    replay::Replay replay;
    // The returned error is empty on success. Passing this build's simulation version makes the
    // read a check that the file was recorded with the same gameplay.
    const auto error = replay::Replay::readFile(file.string(),
                                                {.simulationVersion = replay::kSimulationVersion, .limits = {}}, replay);
    ASSERT_FALSE(error) << error->message;
    EXPECT_EQ(replay.info().mode, 1);
    EXPECT_EQ(replay.info().seed, 11u);
    EXPECT_EQ(replay.info().claimedScore, report["highest"]["arcade"].get<int>());
    EXPECT_GT(replay.info().claimedScore, 0);
    // A low bound that rules out a file with a valid header but hardly any recorded play.
    EXPECT_GT(replay.eventCount(), 100u);
    EXPECT_LT(replay.frameCount(), report["frames"].get<std::uint32_t>()) << "the round ends at its game over";
}

// Scene 1 for one second never starts a round. The run must then fail with status 1 and leave no
// file that could be mistaken for a recording.
TEST(RecordRun, ARunWithNoRoundSaysSoAndWritesNothing) {
    test::TempDir dir;
    const auto file = dir / "round.replay";
    const auto r = test::runGame("--headless --scene 1 --quit-after 1 --data-dir " + (dir / "d").string() + " --record " +
                                 file.string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no round to record"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
