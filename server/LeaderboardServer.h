#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "JobProcess.h"
#include "Metrics.h"
#include "RankingIndex.h"
#include "RateLimiter.h"
#include "Storage.h"
#include "Verifier.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace pbs {

struct ServerConfig {
    std::filesystem::path dataDir;   ///< holds leaderboard.db
    std::string postgres;            ///< a PostgreSQL URL: the source of truth there instead of leaderboard.db
    std::string redis;               ///< "HOST:PORT[,…]": the ranking index on Redis instead of in memory
    std::string redisPrefix = "pb";  ///< the index's keys start with it: servers of one prefix share boards
    bool serveHttp = true;           ///< false for a worker process: verification only
    /// A round claimed longer ago than this by a worker that went quiet is queued again.
    std::int64_t claimLeaseMs = 60 * 1000;
    std::string host = "127.0.0.1";
    int port = 8787;  ///< 0: any free port (see `port()`)
    /// Unix time in milliseconds; tests pass a clock of their own.
    std::function<std::int64_t()> clock;
    std::shared_ptr<Verifier> verifier;  ///< none: PendingVerifier
    int workers = 0;                     ///< verification threads; 0: only `verifyQueued` verifies
    /// Each verification in a child process under `jobLimits` (off only where a test needs the
    /// verifier's own state in this process).
    bool jobsInChildProcesses = true;
    JobLimits jobLimits;
    /// Origins a browser may call the API from (CORS); none by default.
    std::vector<std::string> corsOrigins;

    std::size_t maxBodyBytes = 64 * 1024;
    std::size_t maxReplayBytes = 32 * 1024;
    std::int64_t signatureWindowMs = 5 * 60 * 1000;  ///< how far a request's time may be from ours
    RateRule perAddress{50.0, 100.0};
    RateRule perKey{10.0, 30.0};  ///< signed requests of one device key
    int maxTicketsPerRequest = 10;
    int maxOpenTicketsPerMode = 10;
    int maxTicketsPerModePerDay = 50;
    std::int64_t ticketLifetimeMs = 7LL * 24 * 3600 * 1000;
    std::int64_t maxAttempts = 3;  ///< tries before a round is quarantined
};

/// The leaderboard server: the HTTP API under /v1, storage, the ranking index and the
/// verification queue, in one process.
class LeaderboardServer {
public:
    explicit LeaderboardServer(ServerConfig config);
    ~LeaderboardServer();
    LeaderboardServer(const LeaderboardServer&) = delete;
    LeaderboardServer& operator=(const LeaderboardServer&) = delete;

    /// Binds and starts serving on a thread of its own; false when the address cannot be bound.
    bool start();
    /// Serves on the calling thread until `stop`.
    bool run();
    void stop();
    int port() const { return port_; }

    /// Verifies up to `max` queued rounds on the calling thread; returns how many it took.
    std::size_t verifyQueued(std::size_t max = SIZE_MAX);
    /// Drops the ranking index and reads it again from storage.
    void rebuildIndex();

    Storage& storage() { return *storage_; }
    RankingIndex& index() { return *index_; }
    /// Adds back what the index may have lost (a Redis node failed over) from storage.
    void mergeIndex();

private:
    struct Caller;
    bool bind();
    void routes();
    std::int64_t now() const { return config_.clock(); }
    /// Checks the request's signature, freshness and the key's rate; answers and returns nothing when it fails.
    std::optional<Caller> authenticate(const httplib::Request& req, httplib::Response& res, bool mustBeRegistered);
    void verifyOne(const Job& job);
    void workerLoop();
    std::vector<std::string> currentPeriodKeys(std::int64_t nowMs) const;
    void pruneOldPeriods(std::int64_t nowMs);

    void registerPlayer(const httplib::Request& req, httplib::Response& res);
    void renamePlayer(const httplib::Request& req, httplib::Response& res);
    void exportPlayer(const httplib::Request& req, httplib::Response& res);
    void deletePlayer(const httplib::Request& req, httplib::Response& res);
    void issueTickets(const httplib::Request& req, httplib::Response& res);
    void daily(const httplib::Request& req, httplib::Response& res);
    void submitRound(const httplib::Request& req, httplib::Response& res);
    void roundStatus(const httplib::Request& req, httplib::Response& res);
    void boardTop(const httplib::Request& req, httplib::Response& res);
    void boardAround(const httplib::Request& req, httplib::Response& res);
    void boardPlayers(const httplib::Request& req, httplib::Response& res);
    void replay(const httplib::Request& req, httplib::Response& res);
    void health(const httplib::Request& req, httplib::Response& res);
    void metrics(const httplib::Request& req, httplib::Response& res);

    ServerConfig config_;
    std::unique_ptr<Storage> storage_;
    std::unique_ptr<RankingIndex> index_;
    BoardEntries currentBests(std::int64_t nowMs);
    void watchIndex();
    std::atomic<std::uint64_t> indexDisruptions_{0};
    std::atomic<bool> indexStale_{false};
    std::mutex mergeMutex_;
    std::int64_t maxClaimedScore_ = 1'000'000'000;
    Metrics metrics_;
    RateLimiter addressLimiter_;
    RateLimiter keyLimiter_;
    std::unique_ptr<httplib::Server> http_;
    int port_ = 0;
    std::thread serving_;
    std::atomic<bool> listenEnded_{false};

    std::mutex seenMutex_;
    std::unordered_set<std::string> seenSignatures_;         ///< signatures inside the window
    std::multimap<std::int64_t, std::string> seenByExpiry_;  ///< when each may be forgotten
    std::mutex periodMutex_;
    std::string indexedDay_;

    std::mutex queueMutex_;
    std::condition_variable queueWake_;
    std::uint64_t submitted_ = 0;  ///< rounds queued so far, under queueMutex_
    std::atomic<bool> stopping_{false};
    std::vector<std::thread> workers_;
};

}  // namespace pbs
