// The failure drills of the scale leg (./test.sh --server): the server on PostgreSQL and a Redis
// Cluster while a Redis master is killed, Redis is flushed, PostgreSQL restarts and a worker
// process dies mid-job. Skipped without that leg's back ends.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

#include "RedisRankingIndex.h"
#include "ServerFixture.h"

namespace test {
namespace {

using nlohmann::json;

std::string control(const std::string& args) {
    const char* base = std::getenv("PB_SCALE_CONTROL");
    std::string out;
    if (!base) return out;
    FILE* p = popen((std::string(base) + " " + args).c_str(), "r");
    char buf[256];
    while (p && std::fgets(buf, sizeof buf, p)) out += buf;
    EXPECT_EQ(p ? pclose(p) : -1, 0) << args;
    return out;
}

class ScaleDrill : public ServerFixture {
protected:
    void SetUp() override {
        if (postgresUnderTest().empty() || redisUnderTest().empty() || !std::getenv("PB_SCALE_CONTROL"))
            GTEST_SKIP() << "runs in ./test.sh --server";
        ServerFixture::SetUp();
    }
    /// Submits until answered: a retry signs again, as the game's outbox does. Bounded.
    Reply submitUntilAnswered(const Device& d, const std::string& body) {
        for (int i = 0; i < 60; ++i) {
            advance(1);  // a signed request is good once: each try signs anew
            httplib::Client cli("127.0.0.1", server->port());
            cli.set_read_timeout(40);
            auto r = cli.Post("/v1/rounds", signedHeaders(d.key, "POST", "/v1/rounds", now(), body), body,
                              "application/json");
            if (r && r->status < 500) return {r->status, json::parse(r->body, nullptr, false), r->body};
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        ADD_FAILURE() << "no answer to a submission";
        return {};
    }
    /// Every player's best on a board as the index has it, by player id.
    std::map<std::string, std::pair<std::int64_t, std::int64_t>> ranks(const std::string& b) {
        std::map<std::string, std::pair<std::int64_t, std::int64_t>> out;
        const json top = board(b, "all", "?limit=100");
        for (const auto& e : top["entries"])
            out[e["player"].get<std::string>()] = {e["rank"].get<std::int64_t>(), e["score"].get<std::int64_t>()};
        return out;
    }
};

TEST_F(ScaleDrill, AKilledRedisMasterLosesNothingAcceptedAndOtherBoardsKeepAnswering) {
    pbs::ServerConfig c = config();
    c.workers = 2;
    startServer(c);
    const std::vector<std::string> modes = {"classic", "arcade", "relax"};
    std::vector<Device> players;
    for (int i = 0; i < 18; ++i) players.push_back(registered("Load_" + std::to_string(i)));
    // The master of the arcade board goes mid-load; the others must answer throughout.
    const pbs::RedisRankingIndex probe(redisUnderTest(), redisPrefix);
    const std::string victim = probe.keyOf("arcade|all");
    std::string killed;
    for (std::size_t i = 0; i < players.size(); ++i) {
        const std::string mode = modes[i % 3];
        const auto t = tickets(players[i], mode)[0];
        advance(61 * kSecondMs);
        const auto score = static_cast<std::int64_t>(100 + i);
        EXPECT_EQ(submitUntilAnswered(players[i], roundBody("r", t, score, scriptedReplay(t["seed"], score))).status, 202);
        if (i == 8) killed = control("kill-master-of '" + victim + "'");
        if (i > 8 && i < 12) {
            const auto started = std::chrono::steady_clock::now();
            // The cluster was made with three even slot ranges: a board in another range is on another master.
            for (const char* other : {"classic", "relax"}) {
                if (pbs::RedisClient::slotOf(probe.keyOf(std::string(other) + "|all")) / 5462 !=
                    pbs::RedisClient::slotOf(victim) / 5462) {
                    EXPECT_EQ(get("/v1/boards/" + std::string(other) + "/all").status, 200);
                }
            }
            EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
        }
    }
    ASSERT_FALSE(killed.empty());
    for (int i = 0; i < 400 && server->storage().counts().accepted < 18; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(server->storage().counts().accepted, 18);
    // Every accepted round is on its board once the slots are served again.
    std::size_t onBoards = 0;
    for (int i = 0; i < 200; ++i) {
        onBoards = 0;
        for (const auto& m : modes) onBoards += ranks(m).size();
        if (onBoards == 18) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(onBoards, 18u);
    EXPECT_EQ(board("arcade", "all")["entries"][0]["score"], 116);
}

TEST_F(ScaleDrill, AFlushedIndexIsRebuiltWithTheSameRanks) {
    std::vector<Device> players;
    for (int i = 0; i < 6; ++i) {
        players.push_back(registered("Flush_" + std::to_string(i)));
        ASSERT_EQ(playRound(players.back(), "arcade", "f", 300 - 20 * (i % 3)).status, 202);  // ties: earlier first
    }
    server->verifyQueued();
    const auto before = ranks("arcade");
    ASSERT_EQ(before.size(), 6u);
    control("flush");
    EXPECT_TRUE(ranks("arcade").empty());
    server->rebuildIndex();
    EXPECT_EQ(ranks("arcade"), before);
}

TEST_F(ScaleDrill, APostgresRestartMidLoadLosesAndDoublesNothing) {
    std::vector<Device> players;
    std::vector<std::string> bodies;
    for (int i = 0; i < 12; ++i) {
        players.push_back(registered("Pg_" + std::to_string(i)));
        const auto t = tickets(players.back(), "classic")[0];
        bodies.push_back(roundBody("p", t, 50 + i, scriptedReplay(t["seed"], 50 + i)));
    }
    advance(61 * kSecondMs);
    std::thread restart;
    for (std::size_t i = 0; i < players.size(); ++i) {
        if (i == 4) restart = std::thread([] { control("restart-postgres 1"); });
        const Reply r = submitUntilAnswered(players[i], bodies[i]);
        EXPECT_TRUE(r.status == 202 || (r.status == 200 && r.body["status"] == "duplicate")) << r.raw;
        // The same round again is never a second one.
        EXPECT_EQ(submitUntilAnswered(players[i], bodies[i]).body["status"], "duplicate");
    }
    restart.join();
    server->verifyQueued();
    const pbs::StorageCounts n = server->storage().counts();
    EXPECT_EQ(n.rounds, 12);
    EXPECT_EQ(n.accepted, 12);
    EXPECT_EQ(ranks("classic").size(), 12u);
}

/// A verifier that reports it has the job and then never finishes: the worker is killed in it.
class StuckVerifier final : public pbs::Verifier {
public:
    explicit StuckVerifier(int fd) : fd_(fd) {}
    bool ready() const override { return true; }
    bool supports(const std::string&) const override { return true; }
    pbs::Verdict verify(const pbs::VerifyRequest&) override {
        [[maybe_unused]] auto n = write(fd_, "x", 1);
        for (;;) pause();
    }

private:
    int fd_;
};

/// Counts what it verifies.
class CountingVerifier final : public pbs::Verifier {
public:
    std::atomic<int> calls{0};
    bool ready() const override { return true; }
    bool supports(const std::string& v) const override { return inner_.supports(v); }
    pbs::Verdict verify(const pbs::VerifyRequest& r) override {
        ++calls;
        return inner_.verify(r);
    }

private:
    ScriptedVerifier inner_;
};

TEST_F(ScaleDrill, AWorkerKilledMidJobCostsNothingAndTheRoundIsVerifiedOnce) {
    const Device ann = registered("Ann");
    ASSERT_EQ(playRound(ann, "relax", "k1", 77).status, 202);
    server.reset();  // an API process only from here: nothing else verifies

    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t worker = fork();
    if (worker == 0) {
        close(ready[0]);
        pbs::ServerConfig w = config();
        w.serveHttp = false;
        w.workers = 1;
        w.verifier = std::make_shared<StuckVerifier>(ready[1]);
        pbs::LeaderboardServer stuck(w);
        stuck.start();
        for (;;) pause();
    }
    close(ready[1]);
    char got = 0;
    ASSERT_EQ(read(ready[0], &got, 1), 1);  // the worker holds the job
    close(ready[0]);
    kill(worker, SIGKILL);
    waitpid(worker, nullptr, 0);

    auto counting = std::make_shared<CountingVerifier>();
    pbs::ServerConfig c = config();
    c.verifier = counting;
    c.jobsInChildProcesses = false;  // the count is kept in this process
    c.workers = 1;
    c.claimLeaseMs = 400;
    startServer(c);
    for (int i = 0; i < 200 && status(ann, "k1")["state"] != "accepted"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    advance(kSecondMs);
    // The test's clock moves the lease on: the round was claimed at the killed worker's time.
    for (int i = 0; i < 200 && status(ann, "k1")["state"] != "accepted"; ++i) {
        advance(kSecondMs);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(status(ann, "k1")["state"], "accepted");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(counting->calls.load(), 1);
    EXPECT_EQ(server->storage().counts().accepted, 1);
    EXPECT_EQ(board("relax", "all")["entries"].size(), 1u);
}

}  // namespace
}  // namespace test
