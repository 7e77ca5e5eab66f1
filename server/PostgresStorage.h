#pragma once
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "Storage.h"

typedef struct pg_conn PGconn;

/// The back end at scale: PostgreSQL, shared by any number of API and worker processes. The same
/// tables as the SQLite file; statements are fixed texts sent with bound parameters
/// (PQexecParams). A connection lost (a restarted database) is opened again and the whole
/// transaction run again, for up to `retryFor`: every method is safe to run twice.
namespace pbs {

class PgConnection;

class PostgresStorage final : public Storage {
public:
    /// `url`: a libpq connection string or URI. Throws DatabaseError when it cannot connect.
    explicit PostgresStorage(const std::string& url, std::chrono::milliseconds retryFor = std::chrono::seconds(30));
    ~PostgresStorage() override;

    const KeyPair& serverKey() const override { return serverKey_; }
    const Bytes& dailySecret() const override { return dailySecret_; }
    std::optional<Player> playerByKey(const PublicKey& key) override;
    std::optional<Player> playerByPublicId(const std::string& publicId) override;
    std::optional<Player> playerById(std::int64_t id) override;
    bool tombstoned(const PublicKey& key) override;
    Player registerPlayer(const PublicKey& key, const std::string& name, bool nameOk, std::int64_t nowMs) override;
    void rename(std::int64_t player, const std::string& name, bool nameOk) override;
    nlohmann::json exportPlayer(std::int64_t player) override;
    void deletePlayer(const Player& player, std::int64_t nowMs, const std::function<void()>& removed) override;
    std::int64_t openTickets(std::int64_t player, const std::string& mode) override;
    std::int64_t ticketsIssuedSince(std::int64_t player, const std::string& mode, std::int64_t sinceMs) override;
    void addTickets(const std::vector<Ticket>& tickets) override;
    std::optional<Ticket> dailyTicket(std::int64_t player, const std::string& mode, const std::string& day) override;
    SubmitOutcome submit(const Submission& s, std::int64_t nowMs) override;
    std::optional<Round> round(std::int64_t player, const std::string& clientId) override;
    std::optional<Round> roundById(std::int64_t id) override;
    std::int64_t requeueInterrupted(std::int64_t claimedBeforeMs) override;
    std::optional<Job> claimNext(std::int64_t after, std::int64_t nowMs) override;
    bool accept(std::int64_t round, std::int64_t attempt, std::int64_t verifiedScore, std::int64_t nowMs,
                const std::function<void(const std::vector<IndexUpdate>&)>& applied) override;
    bool reject(std::int64_t round, std::int64_t attempt, const std::string& reason, std::int64_t nowMs) override;
    bool retry(std::int64_t round, std::int64_t attempt, std::int64_t maxAttempts, const std::string& reason) override;
    void forEachBest(const std::vector<std::string>& periodKeys,
                     const std::function<void(const std::string& key, const RankKey&)>& each) override;
    std::optional<Bytes> replay(std::int64_t round) override;
    StorageCounts counts() override;

    /// Empties every table but the server's keys (for tests that start afresh on one database).
    void truncateAll();

private:
    /// Runs `work` on a pooled connection, again on a fresh one when the connection was lost.
    template <typename F>
    auto withConnection(F&& work) -> decltype(work(std::declval<PgConnection&>()));

    std::string url_;
    std::chrono::milliseconds retryFor_;
    std::mutex poolMutex_;
    std::vector<PGconn*> idle_;
    KeyPair serverKey_;
    Bytes dailySecret_;
};

}  // namespace pbs
