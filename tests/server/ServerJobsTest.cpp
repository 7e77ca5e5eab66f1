// Verification jobs in child processes: a replay that crashes, spins, sleeps or eats memory
// costs its own round and never the server or the other rounds.
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <thread>
#include <vector>

#include "JobProcess.h"
#include "ServerFixture.h"

namespace test {
namespace {

/// TEST SEAM: the scripted re-simulation, except that the replays "abort", "spin", "sleep" and
/// "eat" do what a crafted replay could make a real one do.
class HostileVerifier final : public pbs::Verifier {
public:
    bool ready() const override { return true; }
    bool supports(const std::string& v) const override { return honest_.supports(v); }
    pbs::Verdict verify(const pbs::VerifyRequest& r) override {
        const std::string text(r.replay.begin(), r.replay.end());
        if (text == "abort") std::abort();
        if (text == "spin") {
            volatile std::uint64_t turns = 0;
            for (;;) turns = turns + 1;
        }
        if (text == "sleep")
            for (;;) pause();
        if (text == "eat") {
            // Bounded even without a limit: 4 GiB in 16 MiB blocks, every page touched.
            std::vector<std::vector<char>> blocks;
            for (int i = 0; i < 256; ++i) blocks.emplace_back(16u << 20, 'x');
            return {pbs::Verdict::Kind::Reproduced, static_cast<std::int64_t>(blocks.size()), 0.0, ""};
        }
        return honest_.verify(r);
    }

private:
    ScriptedVerifier honest_;
};

pbs::VerifyRequest request(const std::string& replay) {
    static std::vector<std::uint8_t> bytes;
    bytes.assign(replay.begin(), replay.end());
    return {"arcade", 7, "sim-2", 120, bytes};
}

TEST(ChildProcessJobs, AHostileJobIsEndedAndTheNextOneRunsAsUsual) {
    pbs::JobLimits limits;
    limits.cpuSeconds = 1;
    limits.memoryBytes = 256u << 20;
    limits.timeout = std::chrono::milliseconds(1500);
    pbs::ChildProcessVerifier jobs(std::make_shared<HostileVerifier>(), limits);
    struct Case {
        const char* replay;
        const char* reason;  ///< in the verdict's reason; empty: any
    };
    const Case cases[] = {
        {"abort", "crashed"},
        {"spin", "killed"},
        {"sleep", "killed after 1500 ms"},
        {"eat", ""},
    };
    for (const Case& c : cases) {
        const pbs::Verdict v = jobs.verify(request(c.replay));
        EXPECT_EQ(v.kind, pbs::Verdict::Kind::Unavailable) << c.replay;
        EXPECT_NE(v.reason.find(c.reason), std::string::npos) << c.replay << ": " << v.reason;
        // The worker's own state is untouched, and the next job runs as usual.
        const pbs::Verdict honest = jobs.verify(request(scriptedReplay("7", 120, 30.0)));
        EXPECT_EQ(honest.kind, pbs::Verdict::Kind::Reproduced) << "after " << c.replay;
        EXPECT_EQ(honest.score, 120);
        EXPECT_DOUBLE_EQ(honest.gameSeconds, 30.0);
    }
    const pbs::Verdict unreadable = jobs.verify(request("garbage"));
    EXPECT_EQ(unreadable.kind, pbs::Verdict::Kind::Unreadable);
    EXPECT_EQ(unreadable.reason, "not a scripted replay");
}

using HostileRounds = ServerFixture;

TEST_F(HostileRounds, ACrashingRoundIsQuarantinedWhileTheWorkersGoOn) {
    verifier = std::make_shared<HostileVerifier>();
    pbs::ServerConfig c = config();
    c.workers = 2;
    startServer(c);
    const Device mallory = registered("Mallory");
    const Device ann = registered("Ann");
    const auto t = tickets(mallory, "arcade")[0];
    advance(61 * kSecondMs);
    ASSERT_EQ(sendSigned(mallory, "POST", "/v1/rounds", roundBody("m1", t, 999, "abort")).status, 202);
    ASSERT_EQ(playRound(ann, "arcade", "a1", 300).status, 202);
    for (int i = 0; i < 500 && (status(mallory, "m1")["state"] != "quarantined" || status(ann, "a1")["state"] != "accepted");
         ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(status(mallory, "m1")["state"], "quarantined");
    EXPECT_EQ(status(ann, "a1")["state"], "accepted");
    const auto top = board("arcade", "all")["entries"];
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0]["player"], ann.id);
    EXPECT_EQ(get("/v1/health").status, 200);
}

}  // namespace
}  // namespace test
