// The embedded leaderboard server through its HTTP API on loopback: a player registers, takes
// tickets, submits rounds; the verifier's test seam accepts them; the boards rank them.
#include "ServerFixture.h"

namespace test {
namespace {

using nlohmann::json;

std::vector<std::pair<std::string, std::int64_t>> namesAndScores(const json& board) {
    std::vector<std::pair<std::string, std::int64_t>> out;
    for (const auto& e : board["entries"]) out.emplace_back(e["name"], e["score"]);
    return out;
}

using ServerFlow = ServerFixture;

TEST_F(ServerFlow, AcceptedRoundsAreRankedOnEveryPeriodAndAnEarlierRoundWinsATie) {
    const Device ann = registered("Ann"), bob = registered("Bob"), cid = registered("Cid");
    ASSERT_EQ(playRound(ann, "arcade", "a1", 300).status, 202);
    ASSERT_EQ(playRound(bob, "arcade", "b1", 500).status, 202);
    ASSERT_EQ(playRound(cid, "arcade", "c1", 300).status, 202);  // ties Ann, later
    EXPECT_EQ(status(ann, "a1")["state"], "queued");
    EXPECT_EQ(server->verifyQueued(), 3u);

    using Table = std::vector<std::pair<std::string, std::int64_t>>;
    const Table expected = {{"Bob", 500}, {"Ann", 300}, {"Cid", 300}};
    for (const char* period : {"all", "week", "today"}) {
        EXPECT_EQ(namesAndScores(board("arcade", period)), expected) << period;
        EXPECT_EQ(namesAndScores(board("classic", period)), Table{}) << period;
    }
    const json s = status(cid, "c1");
    EXPECT_EQ(s["state"], "accepted");
    EXPECT_EQ(s["verifiedScore"], 300);
    EXPECT_EQ(s["ranks"], (json{{"all", 3}, {"week", 3}, {"today", 3}}));

    // Tomorrow (still this week) Cid plays better; Ann's round of yesterday is not today's.
    advance(kDayMs);
    ASSERT_EQ(playRound(cid, "arcade", "c2", 400).status, 202);
    server->verifyQueued();
    EXPECT_EQ(namesAndScores(board("arcade", "all")), (Table{{"Bob", 500}, {"Cid", 400}, {"Ann", 300}}));
    EXPECT_EQ(namesAndScores(board("arcade", "week")), (Table{{"Bob", 500}, {"Cid", 400}, {"Ann", 300}}));
    EXPECT_EQ(namesAndScores(board("arcade", "today")), (Table{{"Cid", 400}}));
    EXPECT_EQ(status(cid, "c2")["ranks"], (json{{"all", 2}, {"week", 2}, {"today", 1}}));
    // The older round is nobody's best any more: no ranks, and its replay is gone.
    EXPECT_EQ(status(cid, "c1")["ranks"], json::object());
    EXPECT_EQ(get("/v1/replays/" + cid.id + "/c1").status, 404);

    // Next Monday: a new week and day, all time unchanged.
    advance(5 * kDayMs);
    EXPECT_EQ(namesAndScores(board("arcade", "week")), Table{});
    EXPECT_EQ(namesAndScores(board("arcade", "today")), Table{});
    EXPECT_EQ(namesAndScores(board("arcade", "all")), (Table{{"Bob", 500}, {"Cid", 400}, {"Ann", 300}}));

    // Anyone can watch a top entry: the replay's bytes as they were sent.
    const Reply replay = get("/v1/replays/" + bob.id + "/b1");
    EXPECT_EQ(replay.status, 200);
    EXPECT_NE(replay.raw.find("score=500"), std::string::npos);

    // A restart rebuilds the index from storage: the same ranks.
    startServer();
    EXPECT_EQ(namesAndScores(board("arcade", "all")), (Table{{"Bob", 500}, {"Cid", 400}, {"Ann", 300}}));
    EXPECT_EQ(status(ann, "a1")["ranks"], (json{{"all", 3}}));
}

TEST_F(ServerFlow, TopPagesFollowTheCursorAndAroundAndPlayersAnswerRanks) {
    std::vector<Device> players;
    for (int i = 0; i < 7; ++i) {
        players.push_back(registered("Player_" + std::to_string(i)));
        ASSERT_EQ(playRound(players.back(), "relax", "r", 100 + i * 10).status, 202);
    }
    server->verifyQueued();
    std::vector<std::int64_t> scores;
    std::string query = "?limit=3";
    for (int page = 0; page < 5; ++page) {
        const json b = board("relax", "all", query);
        for (const auto& e : b["entries"]) {
            EXPECT_EQ(e["rank"], static_cast<std::int64_t>(scores.size()) + 1);
            scores.push_back(e["score"]);
        }
        if (b["next"].is_null()) break;
        query = "?limit=3&after=" + b["next"].get<std::string>();
    }
    EXPECT_EQ(scores, (std::vector<std::int64_t>{160, 150, 140, 130, 120, 110, 100}));

    const json around = board("relax", "week", "/around/" + players[3].id + "?radius=1");
    std::vector<std::int64_t> ranks;
    for (const auto& e : around["entries"]) ranks.push_back(e["rank"]);
    EXPECT_EQ(ranks, (std::vector<std::int64_t>{3, 4, 5}));
    EXPECT_EQ(board("relax", "today", "/around/" + players[6].id + "?radius=2")["entries"].size(), 3u);

    const Device absent = registered("Nobody");
    const json list = board("relax", "all", "/players?ids=" + players[0].id + "," + absent.id);
    ASSERT_EQ(list["entries"].size(), 2u);
    EXPECT_EQ(list["entries"][0]["rank"], 7);
    EXPECT_EQ(list["entries"][0]["score"], 100);
    EXPECT_TRUE(list["entries"][1]["rank"].is_null());

    for (const char* bad : {"?limit=0", "?limit=101", "?after=x", "?after=1.", "?limit=-1"})
        EXPECT_EQ(get(std::string("/v1/boards/relax/all") + bad).status, 400) << bad;
    for (const char* bad : {"/v1/boards/speed/all", "/v1/boards/relax/month", "/v1/boards/daily-relax/week"})
        EXPECT_EQ(get(bad).status, 404) << bad;
}

TEST_F(ServerFlow, SubmittingIsIdempotentAndAClaimBelowEveryBestIsNotVerified) {
    const Device ann = registered("Ann");
    const auto ts = tickets(ann, "classic", 3);
    advance(61 * kSecondMs);
    const std::string body = roundBody("round-1", ts[0], 200, scriptedReplay(ts[0]["seed"], 200));
    EXPECT_EQ(sendSigned(ann, "POST", "/v1/rounds", body).status, 202);
    advance(kSecondMs);
    const Reply again = sendSigned(ann, "POST", "/v1/rounds", body);
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.body["status"], "duplicate");
    // Another round under a used id is refused, not taken for the first.
    const Reply other = sendSigned(ann, "POST", "/v1/rounds",
                                   roundBody("round-1", ts[1], 250, scriptedReplay(ts[1]["seed"], 250)));
    EXPECT_EQ(other.status, 409);
    EXPECT_EQ(server->verifyQueued(), 1u);
    EXPECT_EQ(server->storage().counts().accepted, 1);

    const Reply lower = sendSigned(ann, "POST", "/v1/rounds",
                                   roundBody("round-2", ts[2], 150, scriptedReplay(ts[2]["seed"], 150)));
    EXPECT_EQ(lower.status, 200);
    EXPECT_EQ(lower.body["status"], "not a new best");
    EXPECT_EQ(server->verifyQueued(), 0u);
    EXPECT_EQ(server->storage().counts().replays, 1);  // the best's only
}

/// Each refused at the door: its status, and not a row more in storage.
TEST_F(ServerFlow, RefusedRequestsAnswerTheirStatusAndStoreNothing) {
    const Device ann = registered("Ann"), bob = registered("Bob");
    auto annTickets = tickets(ann, "arcade", 4);
    advance(61 * kSecondMs);
    const json used = annTickets[3];
    ASSERT_EQ(sendSigned(ann, "POST", "/v1/rounds", roundBody("first", used, 10, scriptedReplay(used["seed"], 10))).status,
              202);
    const json t = annTickets[0];
    const std::string good = roundBody("r", t, 100, scriptedReplay(t["seed"], 100));
    auto signedBy = [&](const pbs::KeyPair& key, const std::string& method, const std::string& target,
                        const std::string& body, std::int64_t at) { return signedHeaders(key, method, target, at, body); };

    struct Case {
        const char* name;
        int status;
        std::function<Reply()> request;
    };
    const Case cases[] = {
        {"unsigned", 401, [&] { return send("POST", "/v1/rounds", good); }},
        {"bad signature", 401,
         [&] {
             auto h = signedBy(ann.key, "POST", "/v1/rounds", good, now());
             auto it = h.find(pbs::kSignatureHeader);
             it->second[0] = it->second[0] == '0' ? '1' : '0';
             return send("POST", "/v1/rounds", good, h);
         }},
        {"signed for another body", 401,
         [&] { return send("POST", "/v1/rounds", good, signedBy(ann.key, "POST", "/v1/rounds", good + " ", now())); }},
        {"signed for another path", 401,
         [&] { return send("POST", "/v1/rounds", good, signedBy(ann.key, "POST", "/v1/tickets", good, now())); }},
        {"stale time", 401,
         [&] { return send("POST", "/v1/rounds", good, signedBy(ann.key, "POST", "/v1/rounds", good, now() - 6 * 60000)); }},
        {"another player's key", 403,
         [&] { return sendSigned(bob, "PUT", "/v1/players/" + ann.id + "/name", R"({"name":"Hijack"})"); }},
        {"another player's ticket", 403, [&] { return sendSigned(bob, "POST", "/v1/rounds", good); }},
        {"unregistered key", 403, [&] { return sendSigned(Device{}, "POST", "/v1/rounds", good); }},
        {"ticket not issued", 403,
         [&] {
             return sendSigned(ann, "POST", "/v1/rounds", roundBody("r", json{{"ticket", std::string(32, 'a')}}, 1, "x"));
         }},
        {"reused ticket", 409,
         [&] {
             return sendSigned(ann, "POST", "/v1/rounds", roundBody("r2", used, 100, scriptedReplay(used["seed"], 100)));
         }},
        {"wrong version", 409,
         [&] {
             return sendSigned(ann, "POST", "/v1/rounds", roundBody("r", t, 100, scriptedReplay(t["seed"], 100), "sim-9"));
         }},
        {"oversize body", 413,
         [&] { return sendSigned(ann, "POST", "/v1/rounds", roundBody("r", t, 100, std::string(70 * 1024, 'x'))); }},
        {"oversize replay", 413,
         [&] { return sendSigned(ann, "POST", "/v1/rounds", roundBody("r", t, 100, std::string(40 * 1024, 'x'))); }},
        {"malformed JSON", 400, [&] { return sendSigned(ann, "POST", "/v1/rounds", R"({"roundId": "r", )"); }},
        {"JSON not an object", 400, [&] { return sendSigned(ann, "POST", "/v1/rounds", "[1,2]"); }},
        {"negative score", 400,
         [&] { return sendSigned(ann, "POST", "/v1/rounds", roundBody("r", t, -5, scriptedReplay(t["seed"], -5))); }},
        {"round id with a quote", 400,
         [&] { return sendSigned(ann, "POST", "/v1/rounds", roundBody("r'; DROP TABLE rounds;--", t, 1, "x")); }},
        {"replay not base64", 400,
         [&] {
             json b = json::parse(good);
             b["replay"] = "!!!!";
             return sendSigned(ann, "POST", "/v1/rounds", b.dump());
         }},
        {"compressed body", 415,
         [&] {
             auto h = signedBy(ann.key, "POST", "/v1/rounds", good, now());
             h.emplace("Content-Encoding", "gzip");
             return send("POST", "/v1/rounds", good, h);
         }},
        {"too many headers", 431,
         [&] {
             auto h = signedBy(ann.key, "POST", "/v1/rounds", good, now());
             for (int i = 0; i < 50; ++i) h.emplace("X-Filler-" + std::to_string(i), "x");
             return send("POST", "/v1/rounds", good, h);
         }},
        {"too many tickets at once", 400,
         [&] { return sendSigned(ann, "POST", "/v1/tickets", R"({"mode":"arcade","count":11})"); }},
        {"too many unused tickets", 429,
         [&] { return sendSigned(ann, "POST", "/v1/tickets", R"({"mode":"arcade","count":8})"); }},
        {"unknown mode", 400, [&] { return sendSigned(ann, "POST", "/v1/tickets", R"({"mode":"zen"})"); }},
    };
    const pbs::StorageCounts before = server->storage().counts();
    for (const Case& c : cases) {
        advance(1);  // each request signed at its own time
        const Reply r = c.request();
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.raw;
        EXPECT_TRUE(r.body.contains("error")) << c.name;
        const pbs::StorageCounts after = server->storage().counts();
        EXPECT_EQ(after.rounds, before.rounds) << c.name;
        EXPECT_EQ(after.tickets, before.tickets) << c.name;
        EXPECT_EQ(after.replays, before.replays) << c.name;
        EXPECT_EQ(after.players, before.players) << c.name;
    }
    EXPECT_EQ(server->storage().playerByPublicId(ann.id)->name, "Ann");

    // The same signed request sent twice: the copy is refused.
    advance(1);
    const std::string rename = R"({"name":"Annie"})";
    const auto h = signedBy(ann.key, "PUT", "/v1/players/" + ann.id + "/name", rename, now());
    EXPECT_EQ(send("PUT", "/v1/players/" + ann.id + "/name", rename, h).status, 200);
    EXPECT_EQ(send("PUT", "/v1/players/" + ann.id + "/name", rename, h).status, 401);

    // An expired ticket.
    advance(8 * kDayMs);
    const Reply expired = sendSigned(ann, "POST", "/v1/rounds", good);
    EXPECT_EQ(expired.status, 403);
    EXPECT_EQ(expired.body["error"], "ticket expired");
    EXPECT_EQ(server->storage().counts().rounds, before.rounds);
}

/// Refused when re-simulated: the round is rejected with its reason, on no board, its replay dropped.
TEST_F(ServerFlow, RoundsTheReplayDoesNotReproduceAreRejected) {
    const Device ann = registered("Ann");
    struct Case {
        const char* name;
        std::function<std::string(const json& ticket)> replay;
        std::int64_t claimed;
        std::int64_t waitMs;
        const char* reason;
    };
    const Case cases[] = {
        {"edited score", [](const json& t) { return scriptedReplay(t["seed"], 100); }, 900, 61000, "not the claimed"},
        {"edited replay", [](const json&) { return std::string("seed=1 scor=100"); }, 100, 61000, "unreadable"},
        {"another seed", [](const json& t) { return scriptedReplay(t["seed"].get<std::string>() + "1", 100); }, 100, 61000,
         "not the claimed"},
        {"too fast", [](const json& t) { return scriptedReplay(t["seed"], 100, 60.0); }, 100, 30000, "sooner"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const json t = tickets(ann, "arcade")[0];
        advance(c.waitMs);
        const std::string id = "r" + std::to_string(n++);
        ASSERT_EQ(sendSigned(ann, "POST", "/v1/rounds", roundBody(id, t, c.claimed, c.replay(t))).status, 202) << c.name;
        EXPECT_EQ(server->verifyQueued(), 1u) << c.name;
        const json s = status(ann, id);
        EXPECT_EQ(s["state"], "rejected") << c.name;
        EXPECT_NE(s.value("reason", "").find(c.reason), std::string::npos) << c.name << ": " << s.dump();
    }
    const pbs::StorageCounts counts = server->storage().counts();
    EXPECT_EQ(counts.bests, 0);
    EXPECT_EQ(counts.replays, 0);
    EXPECT_TRUE(board("arcade", "all")["entries"].empty());
}

TEST_F(ServerFlow, DeletingAPlayerRemovesEveryRowAndEntryAndKeepsThemOut) {
    const Device ann = registered("Ann"), bob = registered("Bob");
    ASSERT_EQ(playRound(ann, "arcade", "a1", 300).status, 202);
    ASSERT_EQ(playRound(bob, "arcade", "b1", 200).status, 202);
    server->verifyQueued();
    const json outbox = tickets(ann, "arcade", 2);
    const json exported = sendSigned(ann, "GET", "/v1/players/" + ann.id + "/export", "").body;
    EXPECT_EQ(exported["player"]["name"], "Ann");
    EXPECT_EQ(exported["rounds"].size(), 1u);
    EXPECT_EQ(exported["tickets"].size(), 3u);
    EXPECT_EQ(exported["bests"].size(), 3u);
    EXPECT_FALSE(exported["rounds"][0]["replay"].is_null());

    const std::int64_t internal = server->storage().playerByPublicId(ann.id)->id;
    EXPECT_EQ(sendSigned(bob, "DELETE", "/v1/players/" + ann.id, "").status, 403);
    EXPECT_EQ(sendSigned(ann, "DELETE", "/v1/players/" + ann.id, "").status, 200);

    for (const char* sql :
         {"SELECT count(*) FROM players WHERE id = ?1", "SELECT count(*) FROM tickets WHERE player_id = ?1",
          "SELECT count(*) FROM rounds WHERE player_id = ?1", "SELECT count(*) FROM bests WHERE player_id = ?1",
          "SELECT count(*) FROM replays r JOIN rounds o ON o.id = r.round_id WHERE o.player_id = ?1"})
        EXPECT_EQ(rowsOf(sql, internal), 0) << sql;
    EXPECT_EQ(server->storage().counts().replays, 1);  // Bob's
    for (const char* period : {"all", "week", "today"})
        EXPECT_EQ(namesAndScores(board("arcade", period)),
                  (std::vector<std::pair<std::string, std::int64_t>>{{"Bob", 200}}));
    EXPECT_EQ(get("/v1/players/" + ann.id + "/rounds/a1").status, 404);

    // The tombstone: an old outbox, a new registration, an export: all gone.
    advance(61 * kSecondMs);
    EXPECT_EQ(sendSigned(ann, "POST", "/v1/rounds", roundBody("a2", outbox[0], 400, scriptedReplay(outbox[0]["seed"], 400)))
                  .status,
              410);
    EXPECT_EQ(sendSigned(ann, "POST", "/v1/players", R"({"name":"Ann"})").status, 410);
    EXPECT_EQ(sendSigned(ann, "GET", "/v1/players/" + ann.id + "/export", "").status, 410);
    EXPECT_EQ(server->storage().counts().players, 1);
    startServer();
    EXPECT_EQ(board("arcade", "all")["entries"].size(), 1u);
}

TEST_F(ServerFlow, NamesFollowTheRulesAndABlockedNameShowsThePlaceholder) {
    struct Case {
        std::string name;
        int status;
        bool accepted;
    };
    const Case cases[] = {
        {"Ann", 201, true},
        {"Mary-Jane_2.0", 201, true},
        {"Sixteen chars ok", 201, true},
        {"Al", 400, false},
        {"Seventeen chars!!", 400, false},
        {"Ann<script>", 400, false},
        {" Ann", 400, false},
        {"An  n", 400, false},
        {"Zoë", 400, false},
        {"TheAdmin", 201, false},
        {"sh1t happens", 201, false},
        {"Player 1a2b", 201, false},
    };
    for (const Case& c : cases) {
        Device d;
        const Reply r = sendSigned(d, "POST", "/v1/players", json{{"name", c.name}}.dump());
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.raw;
        if (r.status != 201) continue;
        EXPECT_EQ(r.body["nameAccepted"], c.accepted) << c.name;
        const std::string id = r.body["id"];
        EXPECT_EQ(r.body["name"], c.accepted ? c.name : "Player " + id.substr(0, 4)) << c.name;
    }

    // A rename that passes replaces the placeholder; registering again changes nothing.
    Device d;
    d.id = sendSigned(d, "POST", "/v1/players", R"({"name":"admin"})").body["id"];
    advance(1);
    const Reply renamed = sendSigned(d, "PUT", "/v1/players/" + d.id + "/name", R"({"name":"Dee"})");
    EXPECT_EQ(renamed.status, 200);
    EXPECT_EQ(renamed.body["name"], "Dee");
    advance(1);
    const Reply again = sendSigned(d, "POST", "/v1/players", R"({"name":"Other"})");
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.body["name"], "Dee");
}

TEST_F(ServerFlow, TicketsAreSignedAndTheDailySeedIsOneForEveryone) {
    const Device ann = registered("Ann"), bob = registered("Bob");
    const json ts = tickets(ann, "classic", 3);
    ASSERT_EQ(ts.size(), 3u);
    const auto key = pbs::fixedFromHex<32>(get("/v1/health").body["ticketKey"].get<std::string>());
    ASSERT_TRUE(key);
    for (const auto& t : ts) {
        EXPECT_EQ(t["expiresMs"].get<std::int64_t>() - t["issuedMs"].get<std::int64_t>(), 7 * kDayMs);
        const std::string message = "pulpblade-ticket-1\n" + t["ticket"].get<std::string>() + "\n" + ann.id + "\nclassic\n" +
                                    t["seed"].get<std::string>() + "\n\n" +
                                    std::to_string(t["issuedMs"].get<std::int64_t>()) + "\n" +
                                    std::to_string(t["expiresMs"].get<std::int64_t>());
        const auto sig = pbs::fixedFromHex<64>(t["signature"].get<std::string>());
        ASSERT_TRUE(sig);
        EXPECT_TRUE(pbs::verify(*key, message, *sig));
    }
    EXPECT_NE(ts[0]["seed"], ts[1]["seed"]);

    const json published = get("/v1/daily/arcade").body;
    auto daily = [&](const Device& d) {
        const Reply r = sendSigned(d, "POST", "/v1/tickets", R"({"mode":"arcade","daily":true})");
        EXPECT_EQ(r.status, 201) << r.raw;
        return r.body["tickets"][0];
    };
    const json annDaily = daily(ann), bobDaily = daily(bob);
    EXPECT_EQ(annDaily["seed"], published["seed"]);
    EXPECT_EQ(bobDaily["seed"], published["seed"]);
    EXPECT_EQ(annDaily["daily"], published["day"]);
    advance(1);
    EXPECT_EQ(daily(ann)["ticket"], annDaily["ticket"]);  // the same until it is used

    // One ranked try: on the daily board only, and a second daily ticket is refused.
    advance(61 * kSecondMs);
    ASSERT_EQ(
        sendSigned(ann, "POST", "/v1/rounds", roundBody("d1", annDaily, 70, scriptedReplay(annDaily["seed"], 70))).status,
        202);
    server->verifyQueued();
    EXPECT_EQ(namesAndScores(board("daily-arcade", "today")),
              (std::vector<std::pair<std::string, std::int64_t>>{{"Ann", 70}}));
    EXPECT_TRUE(board("arcade", "today")["entries"].empty());
    EXPECT_EQ(status(ann, "d1")["ranks"], (json{{"today", 1}}));
    advance(1);
    EXPECT_EQ(sendSigned(ann, "POST", "/v1/tickets", R"({"mode":"arcade","daily":true})").status, 409);
    advance(kDayMs);
    EXPECT_NE(get("/v1/daily/arcade").body["seed"], published["seed"]);
    EXPECT_TRUE(board("daily-arcade", "today")["entries"].empty());
}

TEST_F(ServerFlow, HealthAndMetricsSayWhatTheServerDid) {
    const Device ann = registered("Ann");
    ASSERT_EQ(playRound(ann, "arcade", "a1", 300).status, 202);
    server->verifyQueued();
    const json h = get("/v1/health").body;
    EXPECT_EQ(h["status"], "ok");
    EXPECT_EQ(h["verifier"], "ready");
    const std::string m = get("/v1/metrics").raw;
    for (const char* line :
         {"# TYPE pulpblade_rounds_submitted_total counter", "pulpblade_rounds_submitted_total{result=\"queued\"} 1",
          "pulpblade_rounds_verified_total{outcome=\"accepted\"} 1", "pulpblade_players 1", "pulpblade_index_entries 3",
          "pulpblade_rounds_queued 0", "pulpblade_http_responses_total{status=\"201\"} 2"})
        EXPECT_NE(m.find(line), std::string::npos) << line << "\n" << m;
}

using PendingServer = ServerFixture;

TEST_F(PendingServer, WithoutAVerifierRoundsStayQueued) {
    verifier = std::make_shared<pbs::PendingVerifier>();
    startServer();
    const Device ann = registered("Ann");
    EXPECT_EQ(playRound(ann, "arcade", "a1", 300).status, 202);
    EXPECT_EQ(server->verifyQueued(), 0u);
    EXPECT_EQ(status(ann, "a1")["state"], "queued");
    EXPECT_EQ(get("/v1/health").body["verifier"], "pending");
    EXPECT_TRUE(board("arcade", "all")["entries"].empty());
}

using Limits = ServerFixture;

TEST_F(Limits, RequestsBeyondTheRatesAreRefusedWith429) {
    pbs::ServerConfig c = config();
    c.perKey = {0.001, 3.0};
    startServer(c);
    const Device ann = registered("Ann");  // one of three
    for (int i = 0; i < 2; ++i) {
        advance(1);
        EXPECT_EQ(sendSigned(ann, "POST", "/v1/tickets", R"({"mode":"arcade"})").status, 201);
    }
    advance(1);
    const Reply limited = sendSigned(ann, "POST", "/v1/tickets", R"({"mode":"arcade"})");
    EXPECT_EQ(limited.status, 429);
    EXPECT_EQ(server->storage().counts().tickets, 2);
    // Another key is not held back by Ann's.
    registered("Bob");

    c = config();
    c.perAddress = {0.001, 5.0};
    startServer(c);
    int refused = 0;
    for (int i = 0; i < 8; ++i) refused += get("/v1/health").status == 429;
    EXPECT_EQ(refused, 3);
}

}  // namespace
}  // namespace test
