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
/// current bests, tombstones of deleted players. One SQLite file; every method is one
/// transaction and safe to call from any thread.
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

class Storage {
public:
    /// Opens or creates `file`. Throws DatabaseError when it cannot.
    explicit Storage(const std::filesystem::path& file);

    /// The server's own signing key for tickets, made at the first start.
    const KeyPair& serverKey() const { return serverKey_; }
    /// The secret behind the published daily seeds: unguessable before their day.
    const Bytes& dailySecret() const { return dailySecret_; }

    std::optional<Player> playerByKey(const PublicKey& key);
    std::optional<Player> playerByPublicId(const std::string& publicId);
    std::optional<Player> playerById(std::int64_t id);
    bool tombstoned(const PublicKey& key);
    /// Registers `key`; an already registered key keeps its player as it is.
    Player registerPlayer(const PublicKey& key, const std::string& name, bool nameOk, std::int64_t nowMs);
    void rename(std::int64_t player, const std::string& name, bool nameOk);
    nlohmann::json exportPlayer(std::int64_t player);
    /// Deletes every row of the player and leaves a tombstone of the key. `removed` runs under
    /// the same lock after the commit (to drop the index entries in the same order).
    void deletePlayer(const Player& player, std::int64_t nowMs, const std::function<void()>& removed);

    std::int64_t openTickets(std::int64_t player, const std::string& mode);
    std::int64_t ticketsIssuedSince(std::int64_t player, const std::string& mode, std::int64_t sinceMs);
    void addTickets(const std::vector<Ticket>& tickets);
    std::optional<Ticket> dailyTicket(std::int64_t player, const std::string& mode, const std::string& day);

    SubmitOutcome submit(const Submission& s, std::int64_t nowMs);
    std::optional<Round> round(std::int64_t player, const std::string& clientId);
    std::optional<Round> roundById(std::int64_t id);

    /// Rounds left verifying by a stopped server go back to the queue.
    void requeueInterrupted();
    /// The oldest queued round after round `after`, marked verifying.
    std::optional<Job> claimNext(std::int64_t after = 0);
    /// Records the verified score and updates the round's bests; `applied` gets the index's
    /// updates under the same lock, after the commit.
    void accept(std::int64_t round, std::int64_t verifiedScore, std::int64_t nowMs,
                const std::function<void(const std::vector<IndexUpdate>&)>& applied);
    void reject(std::int64_t round, const std::string& reason, std::int64_t nowMs);
    /// Back to the queue after a failed try; quarantined after `maxAttempts`.
    void retry(std::int64_t round, std::int64_t maxAttempts, const std::string& reason);

    /// Every best of the given period keys, for rebuilding the index.
    void forEachBest(const std::vector<std::string>& periodKeys,
                     const std::function<void(const std::string& key, const RankKey&)>& each);
    std::optional<Bytes> replay(std::int64_t round);
    StorageCounts counts();

private:
    Round readRound(Statement& s);
    void dropReplayUnlessBest(std::int64_t round);

    std::mutex mutex_;
    Database db_;
    KeyPair serverKey_;
    Bytes dailySecret_;
};

}  // namespace pbs
