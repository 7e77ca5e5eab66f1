// The server's parts on their own: the ranking index, the periods' keys, and the workers that
// verify queued rounds on their own threads.
#include <thread>

#include "Periods.h"
#include "RankingIndex.h"
#include "ServerFixture.h"

namespace test {
namespace {

std::vector<std::int64_t> players(const std::vector<pbs::Ranked>& entries) {
    std::vector<std::int64_t> out;
    for (const auto& e : entries) out.push_back(e.key.player);
    return out;
}

TEST(RankingIndex, OrdersByScoreThenEarlierRoundAndPagesFromACursor) {
    pbs::MemoryRankingIndex index;
    const std::string b = "arcade|all";
    // player, score, round
    index.put(b, {300, 5, 1});
    index.put(b, {500, 7, 2});
    index.put(b, {300, 3, 3});  // the same score as player 1, an earlier round
    index.put(b, {100, 1, 4});
    EXPECT_EQ(players(index.page(b, 10)), (std::vector<std::int64_t>{2, 3, 1, 4}));
    EXPECT_EQ(index.rankOf(b, 1)->rank, 3);

    // A player's new best replaces the old entry.
    index.put(b, {600, 9, 4});
    EXPECT_EQ(players(index.page(b, 10)), (std::vector<std::int64_t>{4, 2, 3, 1}));
    EXPECT_EQ(index.size(b), 4u);

    // A cursor whose entry has gone still continues after its place.
    const auto first = index.page(b, 2);
    index.remove(b, 2);
    const auto rest = index.page(b, 10, first.back().key);
    EXPECT_EQ(players(rest), (std::vector<std::int64_t>{3, 1}));
    EXPECT_EQ(rest.front().rank, 2);

    EXPECT_EQ(players(index.around(b, 4, 1)), (std::vector<std::int64_t>{4, 3}));
    EXPECT_EQ(players(index.around(b, 1, 5)), (std::vector<std::int64_t>{4, 3, 1}));
    EXPECT_TRUE(index.around(b, 99, 1).empty());
    EXPECT_FALSE(index.rankOf("relax|all", 1));

    index.put("relax|all", {10, 11, 1});
    index.removePlayer(1);
    EXPECT_EQ(index.size("relax|all"), 0u);
    EXPECT_FALSE(index.rankOf(b, 1));
    index.retain({"relax|all"});
    EXPECT_EQ(index.entries(), 0u);
}

TEST(Periods, KeysAreUtcDaysAndIsoWeeks) {
    struct Case {
        std::int64_t ms;
        const char* day;
        const char* week;
    };
    const Case cases[] = {
        {kWednesdayMs, "day:2025-03-12", "week:2025-W11"},
        {1735516800000, "day:2024-12-30", "week:2025-W01"},  // a Monday whose week's Thursday is in 2025
        {1609632000000, "day:2021-01-03", "week:2020-W53"},  // a Sunday still in 2020's last week
        {1704067199999, "day:2023-12-31", "week:2023-W52"},  // the last millisecond of a day
        {1704067200000, "day:2024-01-01", "week:2024-W01"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pbs::periodKey(pbs::Period::Today, c.ms), c.day) << c.ms;
        EXPECT_EQ(pbs::periodKey(pbs::Period::Week, c.ms), c.week) << c.ms;
        EXPECT_EQ(pbs::periodKey(pbs::Period::AllTime, c.ms), "all");
    }
}

/// Fails every try, as a crashing re-simulation would.
class FailingVerifier final : public pbs::Verifier {
public:
    bool ready() const override { return true; }
    bool supports(const std::string&) const override { return true; }
    pbs::Verdict verify(const pbs::VerifyRequest&) override { throw std::runtime_error("worker died"); }
};

using Workers = ServerFixture;

TEST_F(Workers, VerifyQueuedRoundsOnTheirOwnThreads) {
    pbs::ServerConfig c = config();
    c.workers = 2;
    startServer(c);
    std::vector<Device> devices;
    for (int i = 0; i < 4; ++i) {
        devices.push_back(registered("Worker_" + std::to_string(i)));
        ASSERT_EQ(playRound(devices.back(), "classic", "w", 10 * (i + 1)).status, 202);
    }
    for (int tries = 0; tries < 500 && server->storage().counts().accepted < 4; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(server->storage().counts().accepted, 4);
    EXPECT_EQ(board("classic", "all")["entries"][0]["score"], 40);
}

TEST_F(Workers, ARoundThatFailsThreeTimesIsQuarantined) {
    verifier = std::make_shared<FailingVerifier>();
    startServer();
    const Device ann = registered("Ann");
    ASSERT_EQ(playRound(ann, "arcade", "a1", 300).status, 202);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(server->verifyQueued(), 1u);
        EXPECT_EQ(status(ann, "a1")["state"], "queued");
    }
    EXPECT_EQ(server->verifyQueued(), 1u);
    EXPECT_EQ(status(ann, "a1")["state"], "quarantined");
    EXPECT_EQ(server->verifyQueued(), 0u);
    EXPECT_TRUE(board("arcade", "all")["entries"].empty());
}

}  // namespace
}  // namespace test
