// pulpblade_server_load: the server's figures on loopback, bounded in count and time.
//   signed submissions/s of one API process, board reads p50/p99 under N concurrent
//   connections, and the ranking index rebuilt from storage in entries/s.
// The server runs in this process (the load's clients too, so figures are a floor), on a free
// port of 127.0.0.1, with its data in a temporary folder removed at the end.
#include <httplib.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "LeaderboardServer.h"
#include "SignedRequest.h"

namespace {

using Clock = std::chrono::steady_clock;
using json = nlohmann::json;

// Milliseconds since the epoch on the system clock, which sign() puts into each signature. Clock
// is a steady clock with an arbitrary zero, so it serves only for durations.
std::int64_t wallMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Takes the vector by value, so sorting leaves the caller's order alone. The rank is p times the
// count, cut to a whole number: 50 values at p 0.99 give 49.5, so index 49, the largest. The min
// keeps p = 1 inside the vector, and an empty vector gives 0.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

struct Options {
    int players = 1000;     ///< each takes 10 tickets and submits 10 rounds
    int clients = 16;       ///< connections submitting
    int entries = 200'000;  ///< board entries for the reads and the rebuild
    int connections = 256;  ///< concurrent readers
    int readsPerConnection = 200;
    double deadlineSeconds = 120;  ///< every phase stops by then
};

// Port 0 lets the system pick a free port, so clients must read server.port() after start(). Both
// phases use this configuration, each with its own data folder.
pbs::ServerConfig serverConfig(const std::filesystem::path& data) {
    pbs::ServerConfig c;
    c.dataDir = data;
    c.port = 0;
    c.workers = 0;  // an API process: rounds stay queued
    c.perAddress = {1e9, 1e9};
    c.perKey = {1e9, 1e9};
    return c;
}

// The signature covers method, target, body and the current time, so callers must send exactly the
// strings they pass here.
httplib::Headers sign(const pbs::KeyPair& key, const std::string& method, const std::string& target,
                      const std::string& body) {
    httplib::Headers h;
    for (auto& [name, value] : pbs::signRequest(key, method, target, wallMs(), body).headers) h.emplace(name, value);
    return h;
}

// One connection registers players, draws tickets and signs everything; then o.clients threads
// post the finished rounds. A setup failure throws to main, which still removes the data folder.
void submissions(const Options& o, const std::filesystem::path& data) {
    pbs::LeaderboardServer server(serverConfig(data));
    if (!server.start()) throw std::runtime_error("cannot listen");
    // Players and their tickets first, outside the measurement.
    struct Prepared {
        httplib::Headers headers;
        std::string body;
    };
    // Filled before the threads start and only read afterwards, so the clients share it without a
    // lock.
    std::vector<Prepared> rounds;
    // One random replay serves every round. It need not be playable, since no worker takes the
    // rounds off the queue.
    const std::string replay = pbs::toBase64(pbs::randomBytes(2048));
    {
        httplib::Client cli("127.0.0.1", server.port());
        cli.set_keep_alive(true);
        for (int p = 0; p < o.players; ++p) {
            const pbs::KeyPair key = pbs::makeKeyPair();
            const std::string reg = json{{"name", "Load_" + std::to_string(p)}}.dump();
            auto r = cli.Post("/v1/players", sign(key, "POST", "/v1/players", reg), reg, "application/json");
            if (!r || r->status != 201) throw std::runtime_error("register failed");
            const std::string want = json{{"mode", "arcade"}, {"count", 10}}.dump();
            r = cli.Post("/v1/tickets", sign(key, "POST", "/v1/tickets", want), want, "application/json");
            if (!r || r->status != 201) throw std::runtime_error("tickets failed");
            int n = 0;
            // The parsed document needs a name: looping directly over a member of the temporary
            // would leave the loop with a dangling reference.
            const json taken = json::parse(r->body);
            for (const auto& t : taken["tickets"]) {
                const std::string body = json{
                    {"roundId", "r" + std::to_string(n)},
                    {"ticket", t["ticket"]},
                    {"simVersion", "sim-2"},
                    {"claimedScore", 100 + n},
                    {"replay", replay}}.dump();
                // Signed here rather than in the client threads, which keeps signing out of the
                // measured time. The signature therefore carries the time of preparation, not of
                // sending.
                rounds.push_back({sign(key, "POST", "/v1/rounds", body), body});
                ++n;
            }
        }
    }
    std::printf("submissions: %zu rounds signed for %d players\n", rounds.size(), o.players);
    // Hands each round to exactly one client. Every client draws one index past the end before it
    // stops, so 16 clients and 10,000 rounds can leave this at 10,016.
    std::atomic<std::size_t> next{0};
    std::atomic<int> queued{0}, failed{0};
    // Counted from here, so registering and signing do not use it up. It is tested before each
    // request, and one already under way is allowed to finish.
    const auto deadline = Clock::now() + std::chrono::duration<double>(o.deadlineSeconds);
    const auto start = Clock::now();
    std::vector<std::thread> clients;
    for (int c = 0; c < o.clients; ++c)
        clients.emplace_back([&] {
            httplib::Client cli("127.0.0.1", server.port());
            cli.set_keep_alive(true);
            for (std::size_t i; (i = next++) < rounds.size() && Clock::now() < deadline;) {
                auto r = cli.Post("/v1/rounds", rounds[i].headers, rounds[i].body, "application/json");
                (r && r->status == 202 ? queued : failed)++;
            }
        });
    for (auto& t : clients) t.join();
    const double took = seconds(Clock::now() - start);
    // The rate counts only rounds answered with 202.
    std::printf("submissions: %d queued (%d refused or failed) by %d connections in %.2f s: %.0f/s\n", queued.load(),
                failed.load(), o.clients, took, queued.load() / took);
    server.stop();
}

/// Writes `count` players with a best each on arcade's all-time board straight into the file.
void fillBoard(const std::filesystem::path& data, int count) {
    { pbs::LeaderboardServer schema(serverConfig(data)); }
    // The server object above has already been destroyed, leaving the database file with its
    // tables for this connection to fill.
    sqlite3* db = nullptr;
    sqlite3_open((data / "leaderboard.db").c_str(), &db);
    // One transaction for all rows; otherwise SQLite would commit each insert separately, 400,000
    // times for the default 200,000 entries.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* player = nullptr;
    sqlite3_stmt* best = nullptr;
    sqlite3_prepare_v2(
        db, "INSERT INTO players(id, public_id, public_key, name, name_ok, created_ms) VALUES(?1, ?2, ?3, ?4, 1, 0)", -1,
        &player, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO bests(board, period, player_id, score, round_id) VALUES('arcade', 'all', ?1, ?2, ?1)",
                       -1, &best, nullptr);
    // A fixed seed repeats the same scores from run to run.
    std::srand(7);
    for (int i = 1; i <= count; ++i) {
        char id[17];
        // Sixteen hex digits and the terminator fill the 17 bytes: player 255 becomes
        // 00000000000000ff. boards() builds its targets with the same format, so the two must
        // change together.
        std::snprintf(id, sizeof id, "%016x", i);
        const std::string key(32, static_cast<char>(0));
        std::string k = key;
        // Writing the player's number into the first bytes gives each row a different key.
        std::memcpy(k.data(), &i, sizeof i);
        const std::string name = "Player_" + std::to_string(i);
        sqlite3_bind_int(player, 1, i);
        sqlite3_bind_text(player, 2, id, -1, SQLITE_TRANSIENT);
        sqlite3_bind_blob(player, 3, k.data(), 32, SQLITE_TRANSIENT);
        sqlite3_bind_text(player, 4, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(player);
        // A stepped statement must be reset before its parameters can be bound again for the next
        // player.
        sqlite3_reset(player);
        sqlite3_bind_int(best, 1, i);
        sqlite3_bind_int(best, 2, std::rand() % 1'000'000);
        sqlite3_step(best);
        sqlite3_reset(best);
    }
    sqlite3_finalize(player);
    sqlite3_finalize(best);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The order matters: the board is filled before the server opens it, and the rebuild is timed
// before start(), so no requests compete with it.
void boards(const Options& o, const std::filesystem::path& data) {
    fillBoard(data, o.entries);
    pbs::LeaderboardServer server(serverConfig(data));
    // The rebuild: storage read and index filled, best of three.
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto t = Clock::now();
        server.rebuildIndex();
        best = std::min(best, seconds(Clock::now() - t));
    }
    std::printf("rebuild: %zu entries in %.3f s: %.0f entries/s\n", server.index().entries(), best,
                static_cast<double>(server.index().entries()) / best);

    if (!server.start()) throw std::runtime_error("cannot listen");
    // One list per reader, all created up front. Each thread appends only to its own, so no lock
    // disturbs the timings.
    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(o.connections));
    std::atomic<int> failed{0};
    const auto deadline = Clock::now() + std::chrono::duration<double>(o.deadlineSeconds);
    const auto start = Clock::now();
    std::vector<std::thread> readers;
    for (int c = 0; c < o.connections; ++c)
        readers.emplace_back([&, c] {
            httplib::Client cli("127.0.0.1", server.port());
            cli.set_keep_alive(true);
            cli.set_read_timeout(10);
            auto& mine = latencies[static_cast<std::size_t>(c)];
            for (int i = 0; i < o.readsPerConnection && Clock::now() < deadline; ++i) {
                // Top pages, and a player's neighbourhood, as a board screen asks.
                const std::string target = i % 2 ? "/v1/boards/arcade/all?limit=50" : "/v1/boards/arcade/all/around/" + [&] {
                    char id[17];
                    // Spreads the requests over the ids that fillBoard wrote, which start at 1.
                    // With the defaults, reader 1 at i = 2 gets 1 + 217377 % 200000 = 17378, hence
                    // 00000000000043e2.
                    std::snprintf(id, sizeof id, "%016x", 1 + (c * 7919 + i * 104729) % o.entries);
                    return std::string(id);
                }();
                const auto t = Clock::now();
                auto r = cli.Get(target.c_str());
                // A failed read is counted but adds no latency, so the percentiles describe
                // successful reads only.
                if (!r || r->status != 200) {
                    ++failed;
                    continue;
                }
                mine.push_back(seconds(Clock::now() - t) * 1000.0);
            }
        });
    for (auto& t : readers) t.join();
    const double took = seconds(Clock::now() - start);
    std::vector<double> all;
    // Percentiles need the pooled samples; those of single connections could not be combined
    // afterwards.
    for (auto& v : latencies) all.insert(all.end(), v.begin(), v.end());
    std::printf("board reads: %zu (%d failed) on %d connections in %.2f s: %.0f/s, p50 %.2f ms, p99 %.2f ms\n", all.size(),
                failed.load(), o.connections, took, static_cast<double>(all.size()) / took, percentile(all, 0.50),
                percentile(all, 0.99));
    server.stop();
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    // Arguments are read as name and value pairs. Text that is not a number becomes 0 in atoi and
    // is refused with exit code 2, while values above a limit are lowered to it without a message.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const int value = std::atoi(argv[i + 1]);
        if (value <= 0) return std::fprintf(stderr, "%s: a positive number\n", argv[i]), 2;
        if (name == "--players")
            o.players = std::min(value, 100'000);
        else if (name == "--clients")
            o.clients = std::min(value, 1024);
        else if (name == "--entries")
            o.entries = std::min(value, 5'000'000);
        else if (name == "--connections")
            o.connections = std::min(value, 1024);
        else if (name == "--reads")
            o.readsPerConnection = std::min(value, 100'000);
        else
            return std::fprintf(stderr, "unknown option %s\n", argv[i]), 2;
    }
    if (!pbs::cryptoInit()) return 1;
    // A writable array, because mkdtemp replaces the X characters in place with the name it
    // created.
    char pattern[] = "/tmp/pulpblade-load-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const std::filesystem::path root = pattern;
    int status = 0;
    try {
        // Separate folders keep the players registered here apart from the rows fillBoard inserts
        // with its own ids from 1 upwards.
        submissions(o, root / "submit");
        boards(o, root / "boards");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pulpblade_server_load: %s\n", e.what());
        status = 1;
    }
    // Reached after a caught exception too; by then both phases' servers have been destroyed and
    // no longer use the folder.
    std::filesystem::remove_all(root);
    return status;
}
