#pragma once
#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>

#include <atomic>
#include <charconv>
#include <memory>
#include <string>

#include <libpq-fe.h>

#include <cstdlib>

#include "LeaderboardServer.h"
#include "PostgresStorage.h"
#include "SignedRequest.h"
#include "support/TempDir.h"

namespace test {

/// Wednesday 2025-03-12 10:00:00 UTC, in Unix milliseconds.
inline constexpr std::int64_t kWednesdayMs = 1741773600000;
inline constexpr std::int64_t kSecondMs = 1000;
inline constexpr std::int64_t kDayMs = 86400000;

/// TEST SEAM: a stand-in for the game's re-simulation. A "replay" here is the text
/// "seed=S score=N seconds=T": played on seed S it scores N in T game seconds; on any other
/// seed it scores something else, as a real replay would. Anything else is unreadable.
class ScriptedVerifier final : public pbs::Verifier {
public:
    bool ready() const override { return true; }
    bool supports(const std::string& v) const override { return v == "sim-2" || v == "sim-1"; }
    pbs::Verdict verify(const pbs::VerifyRequest& r) override {
        const std::string text(r.replay.begin(), r.replay.end());
        unsigned long long seed = 0;
        long long score = 0;
        double seconds = 0;
        if (std::sscanf(text.c_str(), "seed=%llu score=%lld seconds=%lf", &seed, &score, &seconds) != 3)
            return {pbs::Verdict::Kind::Unreadable, 0, 0, "not a scripted replay"};
        if (seed != r.seed) score = score / 2 + 1;
        return {pbs::Verdict::Kind::Reproduced, score, seconds, ""};
    }
};

inline std::string scriptedReplay(const std::string& seed, std::int64_t score, double seconds = 60.0) {
    return "seed=" + seed + " score=" + std::to_string(score) + " seconds=" + std::to_string(seconds);
}

struct Device {
    pbs::KeyPair key = pbs::makeKeyPair();
    std::string id;  ///< the player id the server gave
};

struct Reply {
    int status = 0;
    nlohmann::json body;
    std::string raw;
};

/// The back ends the scale leg names (./test.sh --server): empty for the embedded default.
inline std::string postgresUnderTest() {
    const char* v = std::getenv("PB_TEST_POSTGRES");
    return v ? v : "";
}
inline std::string redisUnderTest() {
    const char* v = std::getenv("PB_TEST_REDIS");
    return v ? v : "";
}

/// The embedded server on a free loopback port, a clock the test moves, and a client that
/// signs its requests the way the game will. With PB_TEST_POSTGRES and PB_TEST_REDIS set, the
/// same server keeps its data in that PostgreSQL (emptied for each test) and its index in that
/// Redis (keys of the test's own).
class ServerFixture : public ::testing::Test {
protected:
    std::string redisPrefix = "t" + pbs::toHex(pbs::randomBytes(6));
    TempDir dir;
    std::shared_ptr<std::atomic<std::int64_t>> clock = std::make_shared<std::atomic<std::int64_t>>(kWednesdayMs);
    std::shared_ptr<pbs::Verifier> verifier = std::make_shared<ScriptedVerifier>();
    std::unique_ptr<pbs::LeaderboardServer> server;

    void SetUp() override {
        ASSERT_TRUE(pbs::cryptoInit());
        if (!postgresUnderTest().empty()) pbs::PostgresStorage(postgresUnderTest()).truncateAll();
        startServer();
    }
    void TearDown() override { server.reset(); }

    pbs::ServerConfig config() {
        pbs::ServerConfig c;
        c.dataDir = dir.path / "data";
        c.postgres = postgresUnderTest();
        c.redis = redisUnderTest();
        c.redisPrefix = redisPrefix;
        c.port = 0;
        auto shared = clock;
        c.clock = [shared] { return shared->load(); };
        c.verifier = verifier;
        c.perAddress = {1000.0, 1000.0};
        c.perKey = {1000.0, 1000.0};
        return c;
    }
    void startServer() { startServer(config()); }
    void startServer(pbs::ServerConfig c) {
        server.reset();
        server = std::make_unique<pbs::LeaderboardServer>(std::move(c));
        ASSERT_TRUE(server->start());
    }
    void advance(std::int64_t ms) { *clock += ms; }
    std::int64_t now() const { return clock->load(); }

    Reply send(const std::string& method, const std::string& target, const std::string& body,
               const httplib::Headers& headers = {}) {
        httplib::Client cli("127.0.0.1", server->port());
        cli.set_connection_timeout(5);
        cli.set_read_timeout(10);
        httplib::Result r = method == "GET"    ? cli.Get(target.c_str(), headers)
                            : method == "POST" ? cli.Post(target.c_str(), headers, body, "application/json")
                            : method == "PUT"  ? cli.Put(target.c_str(), headers, body, "application/json")
                                               : cli.Delete(target.c_str(), headers, body, "application/json");
        Reply out;
        if (!r) {
            ADD_FAILURE() << method << " " << target << ": no answer (" << httplib::to_string(r.error()) << ")";
            return out;
        }
        out.status = r->status;
        out.raw = r->body;
        out.body = nlohmann::json::parse(r->body, nullptr, false);
        return out;
    }
    static httplib::Headers signedHeaders(const pbs::KeyPair& key, const std::string& method, const std::string& target,
                                          std::int64_t timeMs, const std::string& body) {
        httplib::Headers h;
        for (auto& [name, value] : pbs::signRequest(key, method, target, timeMs, body).headers) h.emplace(name, value);
        return h;
    }
    Reply sendSigned(const Device& d, const std::string& method, const std::string& target, const std::string& body) {
        return send(method, target, body, signedHeaders(d.key, method, target, now(), body));
    }
    Reply get(const std::string& target) { return send("GET", target, ""); }

    Device registered(const std::string& name) {
        Device d;
        const Reply r = sendSigned(d, "POST", "/v1/players", nlohmann::json{{"name", name}}.dump());
        EXPECT_EQ(r.status, 201) << r.raw;
        d.id = r.body.value("id", "");
        return d;
    }
    nlohmann::json tickets(const Device& d, const std::string& mode, int count = 1) {
        const Reply r = sendSigned(d, "POST", "/v1/tickets", nlohmann::json{{"mode", mode}, {"count", count}}.dump());
        EXPECT_EQ(r.status, 201) << r.raw;
        return r.body["tickets"];
    }
    static std::string roundBody(const std::string& roundId, const nlohmann::json& ticket, std::int64_t claimed,
                                 const std::string& replay, const std::string& version = "sim-2") {
        return nlohmann::json{{"roundId", roundId},
                              {"ticket", ticket["ticket"]},
                              {"simVersion", version},
                              {"claimedScore", claimed},
                              {"replay", pbs::toBase64(std::span(reinterpret_cast<const std::uint8_t*>(replay.data()),
                                                                 replay.size()))}}
            .dump();
    }
    /// Takes a ticket, waits out the round's game time and submits an honest round.
    Reply playRound(const Device& d, const std::string& mode, const std::string& roundId, std::int64_t score) {
        const auto t = tickets(d, mode)[0];
        advance(61 * kSecondMs);
        return sendSigned(d, "POST", "/v1/rounds", roundBody(roundId, t, score, scriptedReplay(t["seed"], score)));
    }
    /// Rows that a query over the tables counts for one player, read from the storage itself
    /// (`?1` is the player's number).
    std::int64_t rowsOf(std::string sql, std::int64_t player) {
        if (postgresUnderTest().empty()) {
            sqlite3* h = nullptr;
            sqlite3_open_v2((dir.path / "data" / "leaderboard.db").c_str(), &h, SQLITE_OPEN_READONLY, nullptr);
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(h, sql.c_str(), -1, &s, nullptr);
            sqlite3_bind_int64(s, 1, player);
            std::int64_t n = -1;
            if (sqlite3_step(s) == SQLITE_ROW) n = sqlite3_column_int64(s, 0);
            sqlite3_finalize(s);
            sqlite3_close(h);
            return n;
        }
        for (std::size_t at; (at = sql.find("?1")) != std::string::npos;) sql.replace(at, 2, "$1");
        PGconn* c = PQconnectdb(postgresUnderTest().c_str());
        const std::string value = std::to_string(player);
        const char* values[] = {value.c_str()};
        PGresult* r = PQexecParams(c, sql.c_str(), 1, nullptr, values, nullptr, nullptr, 0);
        const std::int64_t n = PQresultStatus(r) == PGRES_TUPLES_OK ? std::stoll(PQgetvalue(r, 0, 0)) : -1;
        PQclear(r);
        PQfinish(c);
        return n;
    }
    nlohmann::json board(const std::string& board, const std::string& period, const std::string& query = "") {
        const Reply r = get("/v1/boards/" + board + "/" + period + query);
        EXPECT_EQ(r.status, 200) << r.raw;
        return r.body;
    }
    nlohmann::json status(const Device& d, const std::string& roundId) {
        return get("/v1/players/" + d.id + "/rounds/" + roundId).body;
    }
};

}  // namespace test
