/*
 * Stores players, tickets, rounds, replays and best scores in SQLite and moves each round through
 * its states. submit() trades a ticket for a queued round, claimNext() hands that round to a
 * verifier, and accept(), reject() or retry() ends the attempt; accept() alone writes bests. The
 * public storage methods take mutex_ for their whole run, callbacks included, while readRound()
 * and dropReplayUnlessBest() rely on the caller holding it. Changes that belong together share one
 * Transaction, and callbacks that report a change run after its commit.
 */
#include "Storage.h"

#include <algorithm>

#include "Boards.h"
#include "Names.h"
#include "Periods.h"

namespace pbs {

namespace {

// UNIQUE(player_id, client_id) gives a player one round per client id, which submit() uses to
// recognise a retry. The partial index rounds_waiting holds queued rounds only, so claimNext()
// need not pass over finished ones. bests has one row per board, period and player, and accept()
// updates it through that primary key. CREATE TABLE IF NOT EXISTS leaves an existing table as it
// is, so a new column also needs a step in the constructor.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS server_keys(
  name TEXT PRIMARY KEY NOT NULL, public_key BLOB NOT NULL, secret_key BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS players(
  id INTEGER PRIMARY KEY, public_id TEXT NOT NULL UNIQUE, public_key BLOB NOT NULL UNIQUE,
  name TEXT NOT NULL, name_ok INTEGER NOT NULL, created_ms INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS tombstones(key_digest BLOB PRIMARY KEY NOT NULL, deleted_ms INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS tickets(
  id TEXT PRIMARY KEY NOT NULL, player_id INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  mode TEXT NOT NULL, seed INTEGER NOT NULL, daily TEXT NOT NULL, issued_ms INTEGER NOT NULL,
  expires_ms INTEGER NOT NULL, used_ms INTEGER);
CREATE INDEX IF NOT EXISTS tickets_by_player ON tickets(player_id, mode, issued_ms);
CREATE TABLE IF NOT EXISTS rounds(
  id INTEGER PRIMARY KEY, player_id INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  client_id TEXT NOT NULL, ticket_id TEXT NOT NULL, mode TEXT NOT NULL, board TEXT NOT NULL, seed INTEGER NOT NULL,
  sim_version TEXT NOT NULL, claimed_score INTEGER NOT NULL, verified_score INTEGER, state TEXT NOT NULL,
  reason TEXT NOT NULL DEFAULT '', attempts INTEGER NOT NULL DEFAULT 0, replay_digest BLOB NOT NULL,
  submitted_ms INTEGER NOT NULL, ticket_issued_ms INTEGER NOT NULL, daily TEXT NOT NULL, finished_ms INTEGER,
  claimed_ms INTEGER, UNIQUE(player_id, client_id));
CREATE INDEX IF NOT EXISTS rounds_waiting ON rounds(id) WHERE state = 'queued';
CREATE TABLE IF NOT EXISTS replays(
  round_id INTEGER PRIMARY KEY NOT NULL REFERENCES rounds(id) ON DELETE CASCADE, bytes BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS bests(
  board TEXT NOT NULL, period TEXT NOT NULL, player_id INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  score INTEGER NOT NULL, round_id INTEGER NOT NULL REFERENCES rounds(id) ON DELETE CASCADE,
  PRIMARY KEY(board, period, player_id));
CREATE INDEX IF NOT EXISTS bests_by_round ON bests(round_id);
CREATE INDEX IF NOT EXISTS bests_by_player ON bests(player_id);
)sql";

// readRound() reads these by position, 0 to 16, so a change in their order or number has to be
// made there too.
constexpr const char* kRoundColumns =
    "id, player_id, client_id, ticket_id, mode, board, seed, sim_version, claimed_score, verified_score, state, reason, "
    "attempts, replay_digest, submitted_ms, ticket_issued_ms, daily";

// SQLite integers are signed, so a seed of 2^63 or more is stored as a negative number:
// 18446744073709551615 becomes -1, and fromStored() turns it back. Comparing or sorting seeds in
// SQL would therefore go wrong.
std::int64_t asStored(std::uint64_t v) { return static_cast<std::int64_t>(v); }
std::uint64_t fromStored(std::int64_t v) { return static_cast<std::uint64_t>(v); }

// Tombstones hold this digest instead of the key, so deletePlayer() and tombstoned() must both
// derive it here.
Bytes keyDigest(const PublicKey& key) { return blake2b(key, 32); }

// Expects the columns id, public_id, public_key, name, name_ok, created_ms in that order, as every
// query that feeds it selects them.
Player readPlayer(Statement& s) {
    Player p;
    p.id = s.integer(0);
    p.publicId = s.text(1);
    const Bytes key = s.blob(2);
    // The smaller of the two sizes bounds the copy, so a blob of another length neither overruns
    // the key nor is read past its end.
    std::copy_n(key.begin(), std::min(key.size(), p.key.size()), p.key.begin());
    p.name = s.text(3);
    p.nameOk = s.integer(4) != 0;
    p.createdMs = s.integer(5);
    return p;
}

}  // namespace

// A daily round counts for its own day only, even when it is sent in later. Other rounds take
// their periods from the submission time, not from the current time, so submit() and accept() get
// the same list even if verification ends in the next day or week.
std::vector<std::string> periodsOfRound(const Round& r) {
    if (!r.daily.empty()) return {"day:" + r.daily};
    const auto keys = periodKeys(r.submittedMs);
    return {keys.begin(), keys.end()};
}

// A name that was not accepted stays stored, and exportPlayer() still gives it to its owner; only
// the shown name is replaced.
std::string Player::shownName() const { return nameOk ? name : placeholderName(publicId); }

SqliteStorage::SqliteStorage(const std::filesystem::path& file) : db_(file) {
    // These settings come before the Transaction below because SQLite cannot switch to WAL inside
    // a transaction and ignores a change of foreign_keys there. Foreign keys are set per
    // connection, so the ON DELETE CASCADE clauses need this on every open.
    db_.exec("PRAGMA journal_mode=WAL");
    db_.exec("PRAGMA synchronous=NORMAL");
    db_.exec("PRAGMA foreign_keys=ON");
    db_.exec(kSchema);
    {
        // A file made before claims were timed gains the column.
        auto q = db_.prepare("SELECT 1 FROM pragma_table_info('rounds') WHERE name = 'claimed_ms'");
        // Rows that were there before get NULL in the new column, which requeueInterrupted()
        // counts as claimed long ago.
        if (!q.step()) db_.exec("ALTER TABLE rounds ADD COLUMN claimed_ms INTEGER");
    }
    // Both server keys are read or made in one transaction, so a first start that fails halfway
    // does not leave one without the other. Later starts read the same keys back, which is what
    // keeps them stable across restarts.
    Transaction t(db_);
    for (const char* name : {"tickets", "daily"}) {
        auto q = db_.prepare("SELECT public_key, secret_key FROM server_keys WHERE name = ?1");
        q.bind(1, name);
        KeyPair k;
        if (q.step()) {
            const Bytes pub = q.blob(0), sec = q.blob(1);
            // The sizes are checked before the copies because the key arrays are fixed and a
            // longer blob would be written past their end. A wrong size throws rather than making
            // a new key in place of the stored one.
            if (pub.size() != k.publicKey.size() || sec.size() != k.secretKey.size())
                throw DatabaseError("server key '" + std::string(name) + "' is damaged");
            std::copy(pub.begin(), pub.end(), k.publicKey.begin());
            std::copy(sec.begin(), sec.end(), k.secretKey.begin());
        } else {
            k = makeKeyPair();
            auto add = db_.prepare("INSERT INTO server_keys(name, public_key, secret_key) VALUES(?1, ?2, ?3)");
            add.bind(1, name).bind(2, k.publicKey).bind(3, k.secretKey).run();
        }
        if (std::string_view(name) == "tickets")
            serverKey_ = k;
        else
            dailySecret_ = Bytes(k.secretKey.begin(), k.secretKey.begin() + 32);
    }
    t.commit();
}

std::optional<Player> SqliteStorage::playerByKey(const PublicKey& key) {
    std::lock_guard lock(mutex_);
    auto q = db_.prepare("SELECT id, public_id, public_key, name, name_ok, created_ms FROM players WHERE public_key = ?1");
    q.bind(1, key);
    if (!q.step()) return std::nullopt;
    return readPlayer(q);
}

std::optional<Player> SqliteStorage::playerByPublicId(const std::string& publicId) {
    std::lock_guard lock(mutex_);
    auto q = db_.prepare("SELECT id, public_id, public_key, name, name_ok, created_ms FROM players WHERE public_id = ?1");
    q.bind(1, publicId);
    if (!q.step()) return std::nullopt;
    return readPlayer(q);
}

std::optional<Player> SqliteStorage::playerById(std::int64_t id) {
    std::lock_guard lock(mutex_);
    auto q = db_.prepare("SELECT id, public_id, public_key, name, name_ok, created_ms FROM players WHERE id = ?1");
    q.bind(1, id);
    if (!q.step()) return std::nullopt;
    return readPlayer(q);
}

bool SqliteStorage::tombstoned(const PublicKey& key) {
    std::lock_guard lock(mutex_);
    auto q = db_.prepare("SELECT 1 FROM tombstones WHERE key_digest = ?1");
    q.bind(1, keyDigest(key));
    return q.step();
}

// Registering a known key again returns the stored player unchanged: the name passed in is
// ignored, and rename() is the way to change it. The lookup and the insert share one lock and
// transaction, so two calls with the same key cannot both insert.
Player SqliteStorage::registerPlayer(const PublicKey& key, const std::string& name, bool nameOk, std::int64_t nowMs) {
    std::lock_guard lock(mutex_);
    Transaction t(db_);
    auto q = db_.prepare("SELECT id, public_id, public_key, name, name_ok, created_ms FROM players WHERE public_key = ?1");
    q.bind(1, key);
    if (q.step()) return readPlayer(q);
    Player p;
    // The public id is a function of the key: a 16-byte digest gives 32 hex digits, of which the
    // first 16, or 8 bytes, are kept. The same key therefore gets the same id each time.
    p.publicId = toHex(blake2b(key, 16)).substr(0, 16);
    p.key = key;
    p.name = name;
    p.nameOk = nameOk;
    p.createdMs = nowMs;
    auto add =
        db_.prepare("INSERT INTO players(public_id, public_key, name, name_ok, created_ms) VALUES(?1, ?2, ?3, ?4, ?5)");
    add.bind(1, p.publicId).bind(2, key).bind(3, name).bind(4, std::int64_t{nameOk}).bind(5, nowMs).run();
    p.id = db_.lastInsertId();
    t.commit();
    return p;
}

void SqliteStorage::rename(std::int64_t player, const std::string& name, bool nameOk) {
    std::lock_guard lock(mutex_);
    auto q = db_.prepare("UPDATE players SET name = ?2, name_ok = ?3 WHERE id = ?1");
    q.bind(1, player).bind(2, name).bind(3, std::int64_t{nameOk}).run();
}

// Returns JSON null for an unknown player. The lock is held across all four queries, so no other
// call on this object can change the data between one section and the next. Rounds go out under
// their client id and the player under the public id; the internal row numbers stay inside.
nlohmann::json SqliteStorage::exportPlayer(std::int64_t player) {
    std::lock_guard lock(mutex_);
    nlohmann::json out;
    auto p = db_.prepare("SELECT id, public_id, public_key, name, name_ok, created_ms FROM players WHERE id = ?1");
    p.bind(1, player);
    if (!p.step()) return nullptr;
    const Player me = readPlayer(p);
    out["player"] = {{"id", me.publicId},         {"publicKey", toHex(me.key)},  {"name", me.name},
                     {"nameAccepted", me.nameOk}, {"shownName", me.shownName()}, {"createdMs", me.createdMs}};
    out["tickets"] = nlohmann::json::array();
    auto t = db_.prepare(
        "SELECT id, mode, seed, daily, issued_ms, expires_ms, used_ms FROM tickets WHERE player_id = ?1 ORDER BY issued_ms");
    t.bind(1, player);
    // The seed is written as text because many JSON readers keep numbers as doubles, which are
    // exact only up to 2^53.
    while (t.step()) {
        out["tickets"].push_back({{"ticket", t.text(0)},
                                  {"mode", t.text(1)},
                                  {"seed", std::to_string(fromStored(t.integer(2)))},
                                  {"daily", t.text(3)},
                                  {"issuedMs", t.integer(4)},
                                  {"expiresMs", t.integer(5)},
                                  {"usedMs", t.isNull(6) ? nlohmann::json(nullptr) : nlohmann::json(t.integer(6))}});
    }
    out["rounds"] = nlohmann::json::array();
    // LEFT JOIN keeps the rounds whose replay is no longer stored; they appear with a null replay,
    // while the digest is still given.
    auto r = db_.prepare(
        "SELECT r.client_id, r.ticket_id, r.mode, r.board, r.sim_version, r.claimed_score, r.verified_score, r.state, "
        "r.reason, r.replay_digest, r.submitted_ms, p.bytes FROM rounds r LEFT JOIN replays p ON p.round_id = r.id "
        "WHERE r.player_id = ?1 ORDER BY r.id");
    r.bind(1, player);
    while (r.step()) {
        out["rounds"].push_back({{"roundId", r.text(0)},
                                 {"ticket", r.text(1)},
                                 {"mode", r.text(2)},
                                 {"board", r.text(3)},
                                 {"simVersion", r.text(4)},
                                 {"claimedScore", r.integer(5)},
                                 {"verifiedScore", r.isNull(6) ? nlohmann::json(nullptr) : nlohmann::json(r.integer(6))},
                                 {"state", r.text(7)},
                                 {"reason", r.text(8)},
                                 {"replayDigest", toHex(r.blob(9))},
                                 {"submittedMs", r.integer(10)},
                                 {"replay", r.isNull(11) ? nlohmann::json(nullptr) : nlohmann::json(toBase64(r.blob(11)))}});
    }
    out["bests"] = nlohmann::json::array();
    auto b = db_.prepare(
        "SELECT b.board, b.period, b.score, r.client_id FROM bests b JOIN rounds r ON r.id = b.round_id "
        "WHERE b.player_id = ?1 ORDER BY b.board, b.period");
    b.bind(1, player);
    while (b.step())
        out["bests"].push_back(
            {{"board", b.text(0)}, {"period", b.text(1)}, {"score", b.integer(2)}, {"roundId", b.text(3)}});
    return out;
}

// Everything goes in one transaction, together with the tombstone that lets tombstoned() recognise
// the key later. `removed` runs after the commit but still under the lock, so no accept() on this
// object can report a score of this player in between.
void SqliteStorage::deletePlayer(const Player& player, std::int64_t nowMs, const std::function<void()>& removed) {
    std::lock_guard lock(mutex_);
    Transaction t(db_);
    // Children first, so the rows go whatever the foreign-key setting of the connection.
    for (const char* sql : {"DELETE FROM bests WHERE player_id = ?1",
                            "DELETE FROM replays WHERE round_id IN (SELECT id FROM rounds WHERE player_id = ?1)",
                            "DELETE FROM rounds WHERE player_id = ?1", "DELETE FROM tickets WHERE player_id = ?1",
                            "DELETE FROM players WHERE id = ?1"}) {
        auto q = db_.prepare(sql);
        q.bind(1, player.id).run();
    }
    // OR IGNORE keeps the time of the first deletion if the key already has a tombstone.
    auto tomb = db_.prepare("INSERT OR IGNORE INTO tombstones(key_digest, deleted_ms) VALUES(?1, ?2)");
    tomb.bind(1, keyDigest(player.key)).bind(2, nowMs).run();
    t.commit();
    if (removed) removed();
}

// Expiry is not looked at: a ticket that ran out unused still counts as open. Daily tickets are
// left out.
std::int64_t SqliteStorage::openTickets(std::int64_t player, const std::string& mode) {
    std::lock_guard lock(mutex_);
    auto q =
        db_.prepare("SELECT count(*) FROM tickets WHERE player_id = ?1 AND mode = ?2 AND daily = '' AND used_ms IS NULL");
    q.bind(1, player).bind(2, mode);
    // count(*) without GROUP BY yields one row even when nothing matches, so the result of step()
    // needs no check.
    q.step();
    return q.integer(0);
}

// Counts used and unused tickets alike, and one issued exactly at `sinceMs` is included.
std::int64_t SqliteStorage::ticketsIssuedSince(std::int64_t player, const std::string& mode, std::int64_t sinceMs) {
    std::lock_guard lock(mutex_);
    auto q =
        db_.prepare("SELECT count(*) FROM tickets WHERE player_id = ?1 AND mode = ?2 AND daily = '' AND issued_ms >= ?3");
    q.bind(1, player).bind(2, mode).bind(3, sinceMs);
    q.step();
    return q.integer(0);
}

// All tickets are stored or none: an id that already exists breaks the primary key and stops the
// batch before commit(). used_ms is not set, and its NULL is what marks a ticket as unused.
void SqliteStorage::addTickets(const std::vector<Ticket>& tickets) {
    std::lock_guard lock(mutex_);
    Transaction t(db_);
    for (const Ticket& k : tickets) {
        auto q = db_.prepare(
            "INSERT INTO tickets(id, player_id, mode, seed, daily, issued_ms, expires_ms) VALUES(?1, ?2, ?3, ?4, ?5, ?6, "
            "?7)");
        q.bind(1, k.id)
            .bind(2, k.player)
            .bind(3, k.mode)
            .bind(4, asStored(k.seed))
            .bind(5, k.daily)
            .bind(6, k.issuedMs)
            .bind(7, k.expiresMs)
            .run();
    }
    t.commit();
}

// The ticket is returned even if it is used or expired, so the caller has to look at its times.
std::optional<Ticket> SqliteStorage::dailyTicket(std::int64_t player, const std::string& mode, const std::string& day) {
    std::lock_guard lock(mutex_);
    auto q = db_.prepare(
        "SELECT id, player_id, mode, seed, daily, issued_ms, expires_ms, used_ms FROM tickets "
        "WHERE player_id = ?1 AND mode = ?2 AND daily = ?3");
    q.bind(1, player).bind(2, mode).bind(3, day);
    if (!q.step()) return std::nullopt;
    return Ticket{q.text(0), q.integer(1), q.text(2),    fromStored(q.integer(3)),
                  q.text(4), q.integer(5), q.integer(6), q.optionalInteger(7)};
}

Round SqliteStorage::readRound(Statement& s) {
    Round r;
    r.id = s.integer(0);
    r.player = s.integer(1);
    r.clientId = s.text(2);
    r.ticketId = s.text(3);
    r.mode = s.text(4);
    r.board = s.text(5);
    r.seed = fromStored(s.integer(6));
    r.simVersion = s.text(7);
    r.claimedScore = s.integer(8);
    r.verifiedScore = s.optionalInteger(9);
    r.state = s.text(10);
    r.reason = s.text(11);
    r.attempts = s.integer(12);
    r.replayDigest = s.blob(13);
    r.submittedMs = s.integer(14);
    r.ticketIssuedMs = s.integer(15);
    r.daily = s.text(16);
    return r;
}

// Checks run from the cheapest answer to the full insert, and each refusal returns before anything
// is written. Mode, seed and day are taken from the ticket and not from the submission, so a
// client cannot choose them. The round, its replay and the used mark on the ticket are committed
// together, so a ticket pays for one round only.
SubmitOutcome SqliteStorage::submit(const Submission& s, std::int64_t nowMs) {
    std::lock_guard lock(mutex_);
    Transaction t(db_);
    const Bytes digest = blake2b(s.replay);
    {
        // This comes before the ticket checks: a retry carries a ticket that its first try has
        // already used, and would otherwise be answered with TicketUsed.
        auto q = db_.prepare(
            (std::string("SELECT ") + kRoundColumns + " FROM rounds WHERE player_id = ?1 AND client_id = ?2").c_str());
        q.bind(1, s.player).bind(2, s.clientId);
        if (q.step()) {
            Round existing = readRound(q);
            // A retry sends the same round again; anything else under its id is another round.
            const bool same = existing.ticketId == s.ticketId && existing.claimedScore == s.claimedScore &&
                              existing.simVersion == s.simVersion && existing.replayDigest == digest;
            return {same ? SubmitResult::Duplicate : SubmitResult::RoundIdReused, std::move(existing)};
        }
    }
    auto tq = db_.prepare("SELECT player_id, mode, seed, daily, issued_ms, expires_ms, used_ms FROM tickets WHERE id = ?1");
    tq.bind(1, s.ticketId);
    if (!tq.step()) return {SubmitResult::UnknownTicket, std::nullopt};
    if (tq.integer(0) != s.player) return {SubmitResult::OtherPlayersTicket, std::nullopt};
    if (!tq.isNull(6)) return {SubmitResult::TicketUsed, std::nullopt};
    // The last millisecond still counts: a ticket that expires at 1000 is good at 1000 and refused
    // at 1001.
    if (nowMs > tq.integer(5)) return {SubmitResult::TicketExpired, std::nullopt};

    Round r;
    r.player = s.player;
    r.clientId = s.clientId;
    r.ticketId = s.ticketId;
    r.mode = tq.text(1);
    r.seed = fromStored(tq.integer(2));
    r.daily = tq.text(3);
    r.ticketIssuedMs = tq.integer(4);
    r.board = boardName(r.mode, !r.daily.empty());
    r.simVersion = s.simVersion;
    r.claimedScore = s.claimedScore;
    r.replayDigest = digest;
    r.submittedMs = nowMs;

    // A claim that beats none of the player's current bests needs no verification.
    bool better = false;
    // One period is enough. With bests of 700, 450 and 300 in three periods, a claim of 500 beats
    // the last two and is queued; a claim of 300 beats none, since an equal score does not count.
    // A period without a best counts as beaten.
    for (const std::string& period : periodsOfRound(r)) {
        auto b = db_.prepare("SELECT score FROM bests WHERE board = ?1 AND period = ?2 AND player_id = ?3");
        b.bind(1, r.board).bind(2, period).bind(3, r.player);
        if (!b.step() || b.integer(0) < r.claimedScore) better = true;
    }
    // The SQL in claimNext() looks for the literal 'queued', so the constant has to spell the same
    // word.
    r.state = better ? state::queued : state::notBest;

    auto add = db_.prepare(
        "INSERT INTO rounds(player_id, client_id, ticket_id, mode, board, seed, sim_version, claimed_score, state, "
        "replay_digest, submitted_ms, ticket_issued_ms, daily) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, "
        "?13)");
    add.bind(1, r.player)
        .bind(2, r.clientId)
        .bind(3, r.ticketId)
        .bind(4, r.mode)
        .bind(5, r.board)
        .bind(6, asStored(r.seed))
        .bind(7, r.simVersion)
        .bind(8, r.claimedScore)
        .bind(9, r.state)
        .bind(10, digest)
        .bind(11, nowMs)
        .bind(12, r.ticketIssuedMs)
        .bind(13, r.daily)
        .run();
    r.id = db_.lastInsertId();
    // A round that is not queued is never verified, so its replay is not stored; the digest in the
    // round is enough to recognise a retry.
    if (better) {
        auto rep = db_.prepare("INSERT INTO replays(round_id, bytes) VALUES(?1, ?2)");
        rep.bind(1, r.id).bind(2, s.replay).run();
    }
    auto use = db_.prepare("UPDATE tickets SET used_ms = ?2 WHERE id = ?1");
    use.bind(1, s.ticketId).bind(2, nowMs).run();
    t.commit();
    return {better ? SubmitResult::Queued : SubmitResult::NotBest, std::move(r)};
}

// A client id is unique only within one player, so both are needed to find the round.
std::optional<Round> SqliteStorage::round(std::int64_t player, const std::string& clientId) {
    std::lock_guard lock(mutex_);
    auto q = db_.prepare(
        (std::string("SELECT ") + kRoundColumns + " FROM rounds WHERE player_id = ?1 AND client_id = ?2").c_str());
    q.bind(1, player).bind(2, clientId);
    if (!q.step()) return std::nullopt;
    return readRound(q);
}

std::optional<Round> SqliteStorage::roundById(std::int64_t id) {
    std::lock_guard lock(mutex_);
    auto q = db_.prepare((std::string("SELECT ") + kRoundColumns + " FROM rounds WHERE id = ?1").c_str());
    q.bind(1, id);
    if (!q.step()) return std::nullopt;
    return readRound(q);
}

// Returns rounds to the queue whose verifier has not reported since the given time, and gives
// their number. attempts is left alone, so the lost try still counts towards the limit in retry().
std::int64_t SqliteStorage::requeueInterrupted(std::int64_t claimedBeforeMs) {
    std::lock_guard lock(mutex_);
    auto q = db_.prepare(
        "UPDATE rounds SET state = 'queued' WHERE state = 'verifying' AND (claimed_ms IS NULL OR claimed_ms < ?1)");
    q.bind(1, claimedBeforeMs).run();
    return db_.changes();
}

// Takes the oldest queued round with an id above `after`; 0 starts from the front, and a higher
// value lets the caller pass over rounds. The raised attempts number identifies this claim, and
// accept(), reject() and retry() want it back.
std::optional<Job> SqliteStorage::claimNext(std::int64_t after, std::int64_t nowMs) {
    std::lock_guard lock(mutex_);
    Transaction t(db_);
    auto q = db_.prepare(
        (std::string("SELECT ") + kRoundColumns + " FROM rounds WHERE state = 'queued' AND id > ?1 ORDER BY id LIMIT 1")
            .c_str());
    q.bind(1, after);
    if (!q.step()) return std::nullopt;
    Job job;
    job.round = readRound(q);
    auto upd = db_.prepare("UPDATE rounds SET state = 'verifying', attempts = attempts + 1, claimed_ms = ?2 WHERE id = ?1");
    upd.bind(1, job.round.id).bind(2, nowMs).run();
    auto rep = db_.prepare("SELECT bytes FROM replays WHERE round_id = ?1");
    rep.bind(1, job.round.id);
    if (rep.step()) job.replay = rep.blob(0);
    t.commit();
    // The row was read before the UPDATE, so the copy is brought up to date by hand; without this
    // the caller would report with the previous attempt number and be turned away.
    job.round.state = state::verifying;
    ++job.round.attempts;
    return job;
}

// Has to run after the bests are updated, within the same lock and transaction. One row in bests,
// for whichever period, is enough to keep the replay.
void SqliteStorage::dropReplayUnlessBest(std::int64_t round) {
    auto q = db_.prepare("DELETE FROM replays WHERE round_id = ?1 AND NOT EXISTS (SELECT 1 FROM bests WHERE round_id = ?1)");
    q.bind(1, round).run();
}

// Returns false when the claim is no longer current. If a round claimed as attempt 1 is requeued
// and claimed again as attempt 2, a late accept() with 1 finds no row and changes nothing. The
// verified score is what enters bests, not the claimed one.
bool SqliteStorage::accept(std::int64_t roundId, std::int64_t attempt, std::int64_t verifiedScore, std::int64_t nowMs,
                           const std::function<void(const std::vector<IndexUpdate>&)>& applied) {
    std::lock_guard lock(mutex_);
    Transaction t(db_);
    auto q = db_.prepare(
        (std::string("SELECT ") + kRoundColumns + " FROM rounds WHERE id = ?1 AND state = 'verifying' AND attempts = ?2")
            .c_str());
    q.bind(1, roundId).bind(2, attempt);
    if (!q.step()) return false;
    const Round r = readRound(q);
    auto upd = db_.prepare(
        "UPDATE rounds SET state = 'accepted', verified_score = ?2, reason = '', finished_ms = ?3 WHERE id = ?1");
    upd.bind(1, roundId).bind(2, verifiedScore).bind(3, nowMs).run();

    std::vector<IndexUpdate> updates;
    std::vector<std::int64_t> superseded;
    for (const std::string& period : periodsOfRound(r)) {
        auto b = db_.prepare("SELECT score, round_id FROM bests WHERE board = ?1 AND period = ?2 AND player_id = ?3");
        b.bind(1, r.board).bind(2, period).bind(3, r.player);
        // Strictly higher: on a tie the earlier round keeps its place.
        if (b.step()) {
            // A period that is not improved is skipped, but the round is still accepted. If none
            // improves, `updates` stays empty and the round's own replay is dropped below.
            if (b.integer(0) >= verifiedScore) continue;
            superseded.push_back(b.integer(1));
        }
        auto put = db_.prepare(
            "INSERT INTO bests(board, period, player_id, score, round_id) VALUES(?1, ?2, ?3, ?4, ?5) "
            "ON CONFLICT(board, period, player_id) DO UPDATE SET score = excluded.score, round_id = excluded.round_id");
        put.bind(1, r.board).bind(2, period).bind(3, r.player).bind(4, verifiedScore).bind(5, roundId).run();
        updates.push_back({boardKey(r.board, period), {verifiedScore, roundId, r.player}});
    }
    // Replays are kept for current bests only.
    for (std::int64_t old : superseded) dropReplayUnlessBest(old);
    dropReplayUnlessBest(roundId);
    t.commit();
    // Called after the commit, so a failed write never reaches the index, and still under the
    // lock, so updates from this object arrive in the order in which they were committed.
    if (applied) applied(updates);
    return true;
}

bool SqliteStorage::reject(std::int64_t roundId, std::int64_t attempt, const std::string& reason, std::int64_t nowMs) {
    std::lock_guard lock(mutex_);
    Transaction t(db_);
    auto upd = db_.prepare(
        "UPDATE rounds SET state = 'rejected', reason = ?2, finished_ms = ?3 WHERE id = ?1 AND state = 'verifying' "
        "AND attempts = ?4");
    upd.bind(1, roundId).bind(2, reason).bind(3, nowMs).bind(4, attempt).run();
    // Read before the next statement, since changes() tells of the latest one. Returning here also
    // keeps a late verifier from deleting the replay that a newer attempt is working on.
    if (db_.changes() == 0) return false;
    auto rep = db_.prepare("DELETE FROM replays WHERE round_id = ?1");
    rep.bind(1, roundId).run();
    t.commit();
    return true;
}

// claimNext() has already counted the running attempt. With maxAttempts = 3, failures of attempts
// 1 and 2 go back to the queue and the third is quarantined, where claimNext() no longer finds it.
// The replay is kept in both cases.
bool SqliteStorage::retry(std::int64_t roundId, std::int64_t attempt, std::int64_t maxAttempts, const std::string& reason) {
    std::lock_guard lock(mutex_);
    auto q = db_.prepare(
        "UPDATE rounds SET state = CASE WHEN attempts >= ?2 THEN 'quarantined' ELSE 'queued' END, reason = ?3 "
        "WHERE id = ?1 AND state = 'verifying' AND attempts = ?4");
    q.bind(1, roundId).bind(2, maxAttempts).bind(3, reason).bind(4, attempt).run();
    return db_.changes() > 0;
}

// Passes each best straight from the query, without collecting them first, so the lock is held
// until the last callback returns. The RankKey is filled in the order score, round, player, which
// differs from the column order.
void SqliteStorage::forEachBest(const std::vector<std::string>& periodKeys,
                                const std::function<void(const std::string& key, const RankKey&)>& each) {
    std::lock_guard lock(mutex_);
    for (const std::string& period : periodKeys) {
        auto q = db_.prepare("SELECT board, player_id, score, round_id FROM bests WHERE period = ?1");
        q.bind(1, period);
        while (q.step()) each(boardKey(q.text(0), period), {q.integer(2), q.integer(3), q.integer(1)});
    }
}

// Rounds that are neither waiting, being verified, quarantined nor a current best usually have no
// replay left, and give nullopt.
std::optional<Bytes> SqliteStorage::replay(std::int64_t round) {
    std::lock_guard lock(mutex_);
    auto q = db_.prepare("SELECT bytes FROM replays WHERE round_id = ?1");
    q.bind(1, round);
    if (!q.step()) return std::nullopt;
    return q.blob(0);
}

// One lock spans all the queries, so calls on this object cannot shift the numbers between them.
// Queued, accepted and rejected need not add up to rounds: those being verified, quarantined or
// not a best are in the total only.
StorageCounts SqliteStorage::counts() {
    std::lock_guard lock(mutex_);
    auto one = [&](const char* sql) {
        auto q = db_.prepare(sql);
        q.step();
        return q.integer(0);
    };
    StorageCounts c;
    c.players = one("SELECT count(*) FROM players");
    c.rounds = one("SELECT count(*) FROM rounds");
    c.queued = one("SELECT count(*) FROM rounds WHERE state = 'queued'");
    c.accepted = one("SELECT count(*) FROM rounds WHERE state = 'accepted'");
    c.rejected = one("SELECT count(*) FROM rounds WHERE state = 'rejected'");
    c.bests = one("SELECT count(*) FROM bests");
    c.replays = one("SELECT count(*) FROM replays");
    c.tickets = one("SELECT count(*) FROM tickets");
    return c;
}

}  // namespace pbs
