#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Crypto.h"
#include "Database.h"
#include "RankingIndex.h"

/// The source of truth: players, tickets, rounds, bests per board and period, the replays of
/// current bests, tombstones of deleted players.
namespace pbs {

struct Player {
    std::int64_t id = 0;
    std::string publicId;  ///< 16 hex characters from the key's digest: what the API shows
    PublicKey key{};
    std::string name;  ///< as the player asked for it
    bool nameOk = false;
    std::int64_t createdMs = 0;
    std::string shownName() const;
};

struct Ticket {
    std::string id;
    std::int64_t player = 0;
    std::string mode;
    std::uint64_t seed = 0;
    std::string daily;  ///< the day of a daily challenge ticket ("2025-01-15"), else empty
    std::int64_t issuedMs = 0;
    std::int64_t expiresMs = 0;
    std::optional<std::int64_t> usedMs;
};

/// The round's states, as stored and as the API says them.
namespace state {
inline constexpr const char* queued = "queued";
inline constexpr const char* verifying = "verifying";
inline constexpr const char* accepted = "accepted";
inline constexpr const char* rejected = "rejected";
inline constexpr const char* notBest = "not a new best";
inline constexpr const char* quarantined = "quarantined";
}  // namespace state

struct Round {
    std::int64_t id = 0;  ///< the server's sequence: an earlier round has a smaller one
    std::int64_t player = 0;
    std::string clientId;
    std::string ticketId;
    std::string mode;
    std::string board;
    std::uint64_t seed = 0;
    std::string simVersion;
    std::int64_t claimedScore = 0;
    std::optional<std::int64_t> verifiedScore;
    std::string state;
    std::string reason;
    std::int64_t attempts = 0;
    Bytes replayDigest;
    std::int64_t submittedMs = 0;
    std::int64_t ticketIssuedMs = 0;
    std::string daily;
};

struct Submission {
    std::int64_t player = 0;
    std::string clientId;
    std::string ticketId;
    std::string simVersion;
    std::int64_t claimedScore = 0;
    Bytes replay;
};

enum class SubmitResult {
    Queued,
    Duplicate,
    NotBest,
    RoundIdReused,
    UnknownTicket,
    OtherPlayersTicket,
    TicketExpired,
    TicketUsed
};

struct SubmitOutcome {
    SubmitResult result;
    std::optional<Round> round;
};

/// A round claimed for verification, with what the verifier needs.
struct Job {
    Round round;
    Bytes replay;
};

/// One entry the index must take after an accepted round.
struct IndexUpdate {
    std::string key;  ///< boardKey(board, periodKey)
    RankKey entry;
};

struct StorageCounts {
    std::int64_t players = 0, rounds = 0, queued = 0, accepted = 0, rejected = 0, bests = 0, replays = 0, tickets = 0;
};

/// The source of truth, behind one interface with two back ends: one SQLite file (the embedded
/// default) and PostgreSQL (shared by any number of API and worker processes). Every method is
/// one transaction and safe to call from any thread; each throws DatabaseError when storage fails.
class Storage {
public:
    virtual ~Storage() = default;

    /// The server's own signing key for tickets, made at the first start.
    virtual const KeyPair& serverKey() const = 0;
    /// The secret behind the published daily seeds: unguessable before their day.
    virtual const Bytes& dailySecret() const = 0;

    virtual std::optional<Player> playerByKey(const PublicKey& key) = 0;
    virtual std::optional<Player> playerByPublicId(const std::string& publicId) = 0;
    virtual std::optional<Player> playerById(std::int64_t id) = 0;
    virtual bool tombstoned(const PublicKey& key) = 0;
    /// Registers `key`; an already registered key keeps its player as it is.
    virtual Player registerPlayer(const PublicKey& key, const std::string& name, bool nameOk, std::int64_t nowMs) = 0;
    virtual void rename(std::int64_t player, const std::string& name, bool nameOk) = 0;
    virtual nlohmann::json exportPlayer(std::int64_t player) = 0;
    /// Deletes every row of the player and leaves a tombstone of the key. `removed` runs after
    /// the commit (to drop the index entries).
    virtual void deletePlayer(const Player& player, std::int64_t nowMs, const std::function<void()>& removed) = 0;

    virtual std::int64_t openTickets(std::int64_t player, const std::string& mode) = 0;
    virtual std::int64_t ticketsIssuedSince(std::int64_t player, const std::string& mode, std::int64_t sinceMs) = 0;
    virtual void addTickets(const std::vector<Ticket>& tickets) = 0;
    virtual std::optional<Ticket> dailyTicket(std::int64_t player, const std::string& mode, const std::string& day) = 0;

    virtual SubmitOutcome submit(const Submission& s, std::int64_t nowMs) = 0;
    virtual std::optional<Round> round(std::int64_t player, const std::string& clientId) = 0;
    virtual std::optional<Round> roundById(std::int64_t id) = 0;

    /// Rounds left verifying since before `claimedBeforeMs` (by a stopped server or a worker
    /// that died) go back to the queue; returns how many.
    virtual std::int64_t requeueInterrupted(std::int64_t claimedBeforeMs) = 0;
    /// The oldest queued round after round `after`, marked verifying at `nowMs`. A claim is
    /// the round's id and its attempt number: the verdict counts only for that claim.
    virtual std::optional<Job> claimNext(std::int64_t after, std::int64_t nowMs) = 0;
    /// Records the verified score and updates the round's bests in one transaction; `applied`
    /// gets the index's updates after the commit. False (and nothing changed) when the claim
    /// is no longer the round's (requeued and claimed again, or already decided).
    virtual bool accept(std::int64_t round, std::int64_t attempt, std::int64_t verifiedScore, std::int64_t nowMs,
                        const std::function<void(const std::vector<IndexUpdate>&)>& applied) = 0;
    virtual bool reject(std::int64_t round, std::int64_t attempt, const std::string& reason, std::int64_t nowMs) = 0;
    /// Back to the queue after a failed try; quarantined after `maxAttempts`.
    virtual bool retry(std::int64_t round, std::int64_t attempt, std::int64_t maxAttempts, const std::string& reason) = 0;

    /// Every best of the given period keys, for rebuilding the index.
    virtual void forEachBest(const std::vector<std::string>& periodKeys,
                             const std::function<void(const std::string& key, const RankKey&)>& each) = 0;
    virtual std::optional<Bytes> replay(std::int64_t round) = 0;
    virtual StorageCounts counts() = 0;
};

/// The embedded back end: one SQLite file, one connection behind a lock.
class SqliteStorage final : public Storage {
public:
    /// Opens or creates `file`. Throws DatabaseError when it cannot.
    explicit SqliteStorage(const std::filesystem::path& file);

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

private:
    Round readRound(Statement& s);
    void dropReplayUnlessBest(std::int64_t round);

    std::mutex mutex_;
    Database db_;
    KeyPair serverKey_;
    Bytes dailySecret_;
};

/// The period keys a round's bests go under: all three for a mode's board, only the ticket's
/// day for a daily board.
std::vector<std::string> periodsOfRound(const Round& r);

}  // namespace pbs
