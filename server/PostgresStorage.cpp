/*
 * Keeps players, tickets, rounds, replays and bests in PostgreSQL through libpq. Methods hand
 * their work as a lambda to withConnection, which lends a pooled connection and runs the lambda
 * again after a retryable error. The lambdas must therefore bear being repeated, and the callbacks
 * of deletePlayer and accept run after the database work has ended. A round goes from submit
 * through claimNext to accept, reject or retry. Its attempts count names the claim, so a worker
 * that finishes after its round was handed out again changes nothing.
 */
#include "PostgresStorage.h"

#include <libpq-fe.h>

#include <algorithm>
#include <thread>

#include "Boards.h"
#include "Names.h"

namespace pbs {

namespace {

// The whole text runs at each start, and IF NOT EXISTS leaves present tables as they are: editing
// a column here does not change a database that already has the table. A client_id is unique per
// player only. The two partial indexes on rounds hold just the queued and the verifying rows, so
// they stay small while finished rounds pile up.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS server_keys(
  name TEXT PRIMARY KEY NOT NULL, public_key BYTEA NOT NULL, secret_key BYTEA NOT NULL);
CREATE TABLE IF NOT EXISTS players(
  id BIGSERIAL PRIMARY KEY, public_id TEXT NOT NULL UNIQUE, public_key BYTEA NOT NULL UNIQUE,
  name TEXT NOT NULL, name_ok BIGINT NOT NULL, created_ms BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS tombstones(key_digest BYTEA PRIMARY KEY NOT NULL, deleted_ms BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS tickets(
  id TEXT PRIMARY KEY NOT NULL, player_id BIGINT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  mode TEXT NOT NULL, seed BIGINT NOT NULL, daily TEXT NOT NULL, issued_ms BIGINT NOT NULL,
  expires_ms BIGINT NOT NULL, used_ms BIGINT);
CREATE INDEX IF NOT EXISTS tickets_by_player ON tickets(player_id, mode, issued_ms);
CREATE TABLE IF NOT EXISTS rounds(
  id BIGSERIAL PRIMARY KEY, player_id BIGINT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  client_id TEXT NOT NULL, ticket_id TEXT NOT NULL, mode TEXT NOT NULL, board TEXT NOT NULL, seed BIGINT NOT NULL,
  sim_version TEXT NOT NULL, claimed_score BIGINT NOT NULL, verified_score BIGINT, state TEXT NOT NULL,
  reason TEXT NOT NULL DEFAULT '', attempts BIGINT NOT NULL DEFAULT 0, replay_digest BYTEA NOT NULL,
  submitted_ms BIGINT NOT NULL, ticket_issued_ms BIGINT NOT NULL, daily TEXT NOT NULL, finished_ms BIGINT,
  claimed_ms BIGINT, UNIQUE(player_id, client_id));
CREATE INDEX IF NOT EXISTS rounds_waiting ON rounds(id) WHERE state = 'queued';
CREATE INDEX IF NOT EXISTS rounds_verifying ON rounds(claimed_ms) WHERE state = 'verifying';
CREATE TABLE IF NOT EXISTS replays(
  round_id BIGINT PRIMARY KEY NOT NULL REFERENCES rounds(id) ON DELETE CASCADE, bytes BYTEA NOT NULL);
CREATE TABLE IF NOT EXISTS bests(
  board TEXT NOT NULL, period TEXT NOT NULL, player_id BIGINT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  score BIGINT NOT NULL, round_id BIGINT NOT NULL REFERENCES rounds(id) ON DELETE CASCADE,
  PRIMARY KEY(board, period, player_id));
CREATE INDEX IF NOT EXISTS bests_by_round ON bests(round_id);
CREATE INDEX IF NOT EXISTS bests_by_player ON bests(player_id);
CREATE INDEX IF NOT EXISTS bests_by_period ON bests(period);
)sql";

// readRound reads these by position, 0 to 16. A column added, removed or moved here must change
// there too.
constexpr const char* kRoundColumns =
    "id, player_id, client_id, ticket_id, mode, board, seed, sim_version, claimed_score, verified_score, state, reason, "
    "attempts, replay_digest, submitted_ms, ticket_issued_ms, daily";
// The same bond by position holds with readPlayer.
constexpr const char* kPlayerColumns = "id, public_id, public_key, name, name_ok, created_ms";

/// The connection is gone (or the statement may be run again): the work is tried afresh.
struct Retryable : DatabaseError {
    using DatabaseError::DatabaseError;
};

// PostgreSQL's BIGINT is signed, so an unsigned seed keeps its bits and changes only its reading:
// 2^64 - 1 is stored as -1, and fromStored turns it back. Large seeds thus look negative in the
// tables.
std::int64_t asStored(std::uint64_t v) { return static_cast<std::int64_t>(v); }
std::uint64_t fromStored(std::int64_t v) { return static_cast<std::uint64_t>(v); }
// deletePlayer writes this digest and tombstoned looks it up, so a change here would hide the
// tombstones already stored.
Bytes keyDigest(const PublicKey& key) { return blake2b(key, 32); }

}  // namespace

/// Bound parameters: text for numbers and texts, binary for bytes; never spliced into SQL.
class PgParams {
public:
    PgParams& add(std::int64_t v) { return push(std::to_string(v), 0, false); }
    PgParams& add(const std::string& v) { return push(v, 0, false); }
    PgParams& add(const char* v) { return push(v, 0, false); }
    // Format 1 marks the value as binary, so the bytes need no escaping and may contain zeros.
    PgParams& add(std::span<const std::uint8_t> v) { return push(std::string(v.begin(), v.end()), 1, false); }
    // A missing value still takes a slot, so the parameters after it keep their $ numbers.
    PgParams& add(const std::optional<std::int64_t>& v) { return v ? add(*v) : push("", 0, true); }

    int size() const { return static_cast<int>(values_.size()); }
    // The pointers lead into values_, so they hold only while this object lives and nothing more
    // is added. libpq reads a null pointer as SQL NULL, which keeps it apart from an empty text.
    std::vector<const char*> pointers() const {
        std::vector<const char*> p;
        for (std::size_t i = 0; i < values_.size(); ++i) p.push_back(nulls_[i] ? nullptr : values_[i].data());
        return p;
    }
    // libpq uses the lengths for binary values only; texts end at their terminating zero.
    std::vector<int> lengths() const {
        std::vector<int> l;
        for (const auto& v : values_) l.push_back(static_cast<int>(v.size()));
        return l;
    }
    const int* formats() const { return formats_.data(); }

private:
    // The three vectors grow together: index i in each describes parameter $i+1.
    PgParams& push(std::string v, int format, bool null) {
        values_.push_back(std::move(v));
        formats_.push_back(format);
        nulls_.push_back(null);
        return *this;
    }
    std::vector<std::string> values_;
    std::vector<int> formats_;
    std::vector<bool> nulls_;
};

/// One result, read as text; bytea comes as its hex form.
class PgResult {
public:
    explicit PgResult(PGresult* r) : r_(r) {}
    ~PgResult() { PQclear(r_); }
    // The source is left with null, which PQclear accepts, so the result is freed once.
    PgResult(PgResult&& o) noexcept : r_(o.r_) { o.r_ = nullptr; }
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;

    int rows() const { return PQntuples(r_); }
    bool isNull(int row, int col) const { return PQgetisnull(r_, row, col) != 0; }
    std::string text(int row, int col) const {
        return std::string(PQgetvalue(r_, row, col), static_cast<std::size_t>(PQgetlength(r_, row, col)));
    }
    // For columns that cannot be NULL: libpq gives NULL as an empty string, on which stoll throws.
    // Nullable columns go through optionalInteger.
    std::int64_t integer(int row, int col) const { return std::stoll(PQgetvalue(r_, row, col)); }
    std::optional<std::int64_t> optionalInteger(int row, int col) const {
        if (isNull(row, col)) return std::nullopt;
        return integer(row, col);
    }
    // NULL gives empty bytes, so a caller that must tell the two apart asks isNull first. The text
    // \x0aff has 6 characters; without the prefix 4 remain, which makes 2 bytes. A server set to
    // the older escape output fails the prefix check.
    Bytes bytes(int row, int col) const {
        if (isNull(row, col)) return {};
        const std::string t = text(row, col);
        if (t.size() < 2 || t[0] != '\\' || t[1] != 'x') throw DatabaseError("bytea not in hex form");
        auto b = fromHex(std::string_view(t).substr(2), (t.size() - 2) / 2);
        if (!b) throw DatabaseError("bytea not in hex form");
        return *b;
    }
    // PQcmdTuples returns an empty string for commands that have no row count, and that is read as
    // 0.
    std::int64_t affected() const {
        const char* n = PQcmdTuples(r_);
        return n && *n ? std::stoll(n) : 0;
    }

private:
    PGresult* r_;
};

// Borrows the connection and never closes it; withConnection decides whether it goes back to the
// pool or is finished.
class PgConnection {
public:
    explicit PgConnection(PGconn* c) : c_(c) {}
    PgResult exec(const char* sql, const PgParams& params = {}) {
        const auto values = params.pointers();
        const auto lengths = params.lengths();
        // No parameter types are given, so the server infers them from the statement. The last 0
        // asks for text results, which the readers in PgResult rely on. This call takes a single
        // statement at a time.
        PGresult* r = PQexecParams(c_, sql, params.size(), nullptr, values.data(), lengths.data(), params.formats(), 0);
        // libpq may return no result at all, for instance when it cannot send the command; that
        // counts as a fatal error.
        const auto status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return PgResult(r);
        // The SQLSTATE belongs to the result and the message to the connection. Both are copied
        // here, before PQclear frees the one and a later ROLLBACK overwrites the other.
        const std::string state = r && PQresultErrorField(r, PG_DIAG_SQLSTATE) ? PQresultErrorField(r, PG_DIAG_SQLSTATE)
                                                                               : "";
        const std::string message = PQerrorMessage(c_);
        PQclear(r);
        // Lost connections, a database shutting down, serialisation failures, deadlocks and a
        // unique row that another process inserted first all succeed when the work runs again.
        if (PQstatus(c_) != CONNECTION_OK || state.starts_with("08") || state.starts_with("57P") || state == "40001" ||
            state == "40P01" || state == "23505")
            throw Retryable(message);
        // Other errors, such as bad SQL or a broken constraint, would fail the same way again, so
        // they go to the caller at once.
        throw DatabaseError(message);
    }
    PgResult one(const char* sql, const PgParams& params = {}) { return exec(sql, params); }
    PGconn* raw() const { return c_; }

private:
    PGconn* c_;
};

namespace {

/// BEGIN now, ROLLBACK unless committed.
class PgTransaction {
public:
    // Work that returns early or throws leaves through the destructor, which also releases its row
    // locks. After a failed statement PostgreSQL refuses further commands until the ROLLBACK, so
    // without it the connection could not serve the next user of the pool.
    explicit PgTransaction(PgConnection& c) : c_(c) { c_.exec("BEGIN"); }
    ~PgTransaction() {
        if (done_) return;
        // An exception that escaped a destructor would end the process. Retryable derives from
        // DatabaseError, so it is caught here as well.
        try {
            c_.exec("ROLLBACK");
        } catch (const DatabaseError&) {
            // A lost connection has rolled back by itself.
        }
    }
    // done_ is set only after COMMIT succeeds. If the connection breaks during COMMIT, the server
    // may or may not have committed, and the work runs again: submit and accept look for their own
    // earlier result for this reason.
    void commit() {
        c_.exec("COMMIT");
        done_ = true;
    }

private:
    PgConnection& c_;
    bool done_ = false;
};

Player readPlayer(const PgResult& q, int row) {
    Player p;
    p.id = q.integer(row, 0);
    p.publicId = q.text(row, 1);
    const Bytes key = q.bytes(row, 2);
    // Copies no more than the array can hold, whatever length the column has.
    std::copy_n(key.begin(), std::min(key.size(), p.key.size()), p.key.begin());
    p.name = q.text(row, 3);
    p.nameOk = q.integer(row, 4) != 0;
    p.createdMs = q.integer(row, 5);
    return p;
}

// verified_score is the only column here read as optional: it stays NULL until accept fills it in.
Round readRound(const PgResult& s, int row) {
    Round r;
    r.id = s.integer(row, 0);
    r.player = s.integer(row, 1);
    r.clientId = s.text(row, 2);
    r.ticketId = s.text(row, 3);
    r.mode = s.text(row, 4);
    r.board = s.text(row, 5);
    r.seed = fromStored(s.integer(row, 6));
    r.simVersion = s.text(row, 7);
    r.claimedScore = s.integer(row, 8);
    r.verifiedScore = s.optionalInteger(row, 9);
    r.state = s.text(row, 10);
    r.reason = s.text(row, 11);
    r.attempts = s.integer(row, 12);
    r.replayDigest = s.bytes(row, 13);
    r.submittedMs = s.integer(row, 14);
    r.ticketIssuedMs = s.integer(row, 15);
    r.daily = s.text(row, 16);
    return r;
}

std::string roundQuery(const char* where) { return std::string("SELECT ") + kRoundColumns + " FROM rounds " + where; }
std::string playerQuery(const char* where) { return std::string("SELECT ") + kPlayerColumns + " FROM players " + where; }

}  // namespace

// Runs the work until it succeeds, fails for good or the time is up. The deadline is checked only
// after a failure, so even a zero retryFor_ allows one full attempt. The work may run several
// times: it must reset what it captured by reference and leave effects outside the database to its
// caller.
template <typename F>
auto PostgresStorage::withConnection(F&& work) -> decltype(work(std::declval<PgConnection&>())) {
    const auto deadline = std::chrono::steady_clock::now() + retryFor_;
    for (int attempt = 0;; ++attempt) {
        PGconn* c = nullptr;
        {
            std::lock_guard lock(poolMutex_);
            if (!idle_.empty()) {
                c = idle_.back();
                idle_.pop_back();
            }
        }
        // Connecting happens outside the lock, so a slow server does not keep other threads from
        // the pool.
        if (!c) c = PQconnectdb(url_.c_str());
        // This is the state libpq last saw. A pooled connection that the server has dropped since
        // can still look good; then the first statement fails, and the Retryable branch below
        // replaces it.
        if (PQstatus(c) != CONNECTION_OK) {
            const std::string message = PQerrorMessage(c);
            PQfinish(c);
            if (std::chrono::steady_clock::now() >= deadline)
                throw DatabaseError("cannot connect to PostgreSQL: " + message);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            continue;
        }
        try {
            PgConnection conn(c);
            auto give = [&] {
                std::lock_guard lock(poolMutex_);
                // After successful work a connection is closed instead of kept once 32 are idle,
                // so a burst of callers does not leave all its connections open.
                if (idle_.size() < 32)
                    idle_.push_back(c);
                else
                    PQfinish(c);
            };
            // A void result cannot be held in a variable, so that case has its own branch. In
            // both, the connection goes back only after the work has finished with it.
            if constexpr (std::is_void_v<decltype(work(conn))>) {
                work(conn);
                give();
                return;
            } else {
                auto out = work(conn);
                give();
                return out;
            }
        } catch (const Retryable& e) {
            // A conflict leaves the connection usable, since the transaction's destructor has
            // already rolled back; only a broken one is closed.
            const bool lost = PQstatus(c) != CONNECTION_OK;
            if (lost)
                PQfinish(c);
            else {
                std::lock_guard lock(poolMutex_);
                idle_.push_back(c);
            }
            // Past the deadline the error leaves as a plain DatabaseError, as Retryable is known
            // only inside this source.
            if (std::chrono::steady_clock::now() >= deadline) throw DatabaseError(e.what());
            // A lost connection waits a steady 100 ms. Conflicts wait longer each time: 5 ms at
            // attempt 0, 20 ms at attempt 3 and 55 ms from attempt 10 on.
            std::this_thread::sleep_for(std::chrono::milliseconds(lost ? 100 : 5 + 5 * std::min(attempt, 10)));
        } catch (...) {
            // Errors that are not worth repeating end up here, including exceptions that do not
            // come from the database. Unwinding has already run the transaction's destructor, so
            // an intact connection returns to the pool without an open transaction.
            if (PQstatus(c) != CONNECTION_OK)
                PQfinish(c);
            else {
                std::lock_guard lock(poolMutex_);
                idle_.push_back(c);
            }
            throw;
        }
    }
}

// Connects, creates missing tables and loads the server's keys before the object can be used; if
// that fails, the constructor throws.
PostgresStorage::PostgresStorage(const std::string& url, std::chrono::milliseconds retryFor)
    : url_(url), retryFor_(retryFor) {
    withConnection([&](PgConnection& c) {
        // Silences the notice that each IF NOT EXISTS gives for a present table. It is set for
        // this connection's session alone, and before BEGIN, so a rollback does not undo it.
        c.exec("SET client_min_messages = warning");
        // Processes starting together make the tables once: the lock orders them.
        PgTransaction t(c);
        // The number has to be the same in every process that shares the database. The lock ends
        // with the transaction, so no unlock is needed.
        c.exec("SELECT pg_advisory_xact_lock(7262017)");
        // PQexec accepts several statements in one string, which the parameterised call in exec
        // does not.
        PGresult* r = PQexec(c.raw(), kSchema);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        if (!ok) throw DatabaseError(std::string("schema: ") + PQerrorMessage(c.raw()));
        for (const char* name : {"tickets", "daily"}) {
            // A new pair is offered at each start, but ON CONFLICT keeps the row that is already
            // there. Reading the row back then gives every process the same pair, also after a
            // restart; using the fresh one directly would let them differ.
            const KeyPair fresh = makeKeyPair();
            c.exec("INSERT INTO server_keys(name, public_key, secret_key) VALUES($1, $2, $3) ON CONFLICT DO NOTHING",
                   PgParams().add(name).add(fresh.publicKey).add(fresh.secretKey));
            auto q = c.exec("SELECT public_key, secret_key FROM server_keys WHERE name = $1", PgParams().add(name));
            KeyPair k;
            const Bytes pub = q.bytes(0, 0), sec = q.bytes(0, 1);
            // The copies below write into arrays of fixed size, so a stored key of another length
            // must stop here.
            if (pub.size() != k.publicKey.size() || sec.size() != k.secretKey.size())
                throw DatabaseError("server key '" + std::string(name) + "' is damaged");
            std::copy(pub.begin(), pub.end(), k.publicKey.begin());
            std::copy(sec.begin(), sec.end(), k.secretKey.begin());
            // The tickets pair is kept whole. Of the daily pair only the first 32 bytes of the
            // secret half are kept, as a plain secret.
            if (std::string_view(name) == "tickets")
                serverKey_ = k;
            else
                dailySecret_ = Bytes(k.secretKey.begin(), k.secretKey.begin() + 32);
        }
        t.commit();
    });
}

// Closes the connections that lie idle. One still lent to a running call is not in the list, so
// calls must have ended before the object is destroyed.
PostgresStorage::~PostgresStorage() {
    for (PGconn* c : idle_) PQfinish(c);
}

// server_keys is left out, so the keys this object loaded still match the database. Ids start from
// 1 again.
void PostgresStorage::truncateAll() {
    withConnection([&](PgConnection& c) {
        c.exec("TRUNCATE bests, replays, rounds, tickets, tombstones, players RESTART IDENTITY CASCADE");
    });
}

// public_key is unique, so there is at most one row, and no row gives nullopt. The two lookups
// below work the same way.
std::optional<Player> PostgresStorage::playerByKey(const PublicKey& key) {
    return withConnection([&](PgConnection& c) -> std::optional<Player> {
        auto q = c.exec(playerQuery("WHERE public_key = $1").c_str(), PgParams().add(key));
        if (q.rows() == 0) return std::nullopt;
        return readPlayer(q, 0);
    });
}

std::optional<Player> PostgresStorage::playerByPublicId(const std::string& publicId) {
    return withConnection([&](PgConnection& c) -> std::optional<Player> {
        auto q = c.exec(playerQuery("WHERE public_id = $1").c_str(), PgParams().add(publicId));
        if (q.rows() == 0) return std::nullopt;
        return readPlayer(q, 0);
    });
}

std::optional<Player> PostgresStorage::playerById(std::int64_t id) {
    return withConnection([&](PgConnection& c) -> std::optional<Player> {
        auto q = c.exec(playerQuery("WHERE id = $1").c_str(), PgParams().add(id));
        if (q.rows() == 0) return std::nullopt;
        return readPlayer(q, 0);
    });
}

// Tells whether a player with this key was deleted. Only the digest is stored, so the key cannot
// be read back from the table.
bool PostgresStorage::tombstoned(const PublicKey& key) {
    return withConnection([&](PgConnection& c) {
        return c.exec("SELECT 1 FROM tombstones WHERE key_digest = $1", PgParams().add(keyDigest(key))).rows() > 0;
    });
}

// May be called again for the same key: a registered player comes back as stored, and the name
// given here is then ignored. When two processes register one key at once, the slower insert hits
// the unique key, the work runs again and finds the other's row. Tombstones are not consulted
// here.
Player PostgresStorage::registerPlayer(const PublicKey& key, const std::string& name, bool nameOk, std::int64_t nowMs) {
    return withConnection([&](PgConnection& c) {
        PgTransaction t(c);
        auto q = c.exec(playerQuery("WHERE public_key = $1").c_str(), PgParams().add(key));
        if (q.rows() > 0) return readPlayer(q, 0);
        Player p;
        // The public id is the first 16 hex characters of a digest of the key, so a key gets the
        // same id each time it is registered.
        p.publicId = toHex(blake2b(key, 16)).substr(0, 16);
        p.key = key;
        p.name = name;
        p.nameOk = nameOk;
        p.createdMs = nowMs;
        auto add = c.exec(
            "INSERT INTO players(public_id, public_key, name, name_ok, created_ms) VALUES($1, $2, $3, $4, $5) RETURNING id",
            PgParams().add(p.publicId).add(key).add(name).add(std::int64_t{nameOk}).add(nowMs));
        p.id = add.integer(0, 0);
        t.commit();
        return p;
    });
}

// An unknown player id changes no row and is not reported.
void PostgresStorage::rename(std::int64_t player, const std::string& name, bool nameOk) {
    withConnection([&](PgConnection& c) {
        c.exec("UPDATE players SET name = $2, name_ok = $3 WHERE id = $1",
               PgParams().add(player).add(name).add(std::int64_t{nameOk}));
    });
}

// Gathers what the tables hold about one player, or gives JSON null when the id is unknown.
// Internal row ids stay out: the player appears under the public id and rounds under the client's
// own id.
nlohmann::json PostgresStorage::exportPlayer(std::int64_t player) {
    return withConnection([&](PgConnection& c) -> nlohmann::json {
        PgTransaction tx(c);
        nlohmann::json out;
        auto p = c.exec(playerQuery("WHERE id = $1").c_str(), PgParams().add(player));
        if (p.rows() == 0) return nullptr;
        const Player me = readPlayer(p, 0);
        out["player"] = {{"id", me.publicId},         {"publicKey", toHex(me.key)},  {"name", me.name},
                         {"nameAccepted", me.nameOk}, {"shownName", me.shownName()}, {"createdMs", me.createdMs}};
        out["tickets"] = nlohmann::json::array();
        auto t = c.exec(
            "SELECT id, mode, seed, daily, issued_ms, expires_ms, used_ms FROM tickets WHERE player_id = $1 ORDER BY "
            "issued_ms, id",
            PgParams().add(player));
        // The seed goes out as a string because many JSON readers hold numbers as doubles, which
        // lose exact integers above 2^53.
        for (int i = 0; i < t.rows(); ++i)
            out["tickets"].push_back(
                {{"ticket", t.text(i, 0)},
                 {"mode", t.text(i, 1)},
                 {"seed", std::to_string(fromStored(t.integer(i, 2)))},
                 {"daily", t.text(i, 3)},
                 {"issuedMs", t.integer(i, 4)},
                 {"expiresMs", t.integer(i, 5)},
                 {"usedMs", t.isNull(i, 6) ? nlohmann::json(nullptr) : nlohmann::json(t.integer(i, 6))}});
        out["rounds"] = nlohmann::json::array();
        // The LEFT JOIN keeps rounds that have no replay row, which is usual: submit stores none
        // for a round that beats nothing, and accept and reject delete them. Such a round is
        // exported with a null replay.
        auto r = c.exec(
            "SELECT r.client_id, r.ticket_id, r.mode, r.board, r.sim_version, r.claimed_score, r.verified_score, r.state, "
            "r.reason, r.replay_digest, r.submitted_ms, p.bytes FROM rounds r LEFT JOIN replays p ON p.round_id = r.id "
            "WHERE r.player_id = $1 ORDER BY r.id",
            PgParams().add(player));
        for (int i = 0; i < r.rows(); ++i)
            out["rounds"].push_back(
                {{"roundId", r.text(i, 0)},
                 {"ticket", r.text(i, 1)},
                 {"mode", r.text(i, 2)},
                 {"board", r.text(i, 3)},
                 {"simVersion", r.text(i, 4)},
                 {"claimedScore", r.integer(i, 5)},
                 {"verifiedScore", r.isNull(i, 6) ? nlohmann::json(nullptr) : nlohmann::json(r.integer(i, 6))},
                 {"state", r.text(i, 7)},
                 {"reason", r.text(i, 8)},
                 {"replayDigest", toHex(r.bytes(i, 9))},
                 {"submittedMs", r.integer(i, 10)},
                 {"replay", r.isNull(i, 11) ? nlohmann::json(nullptr) : nlohmann::json(toBase64(r.bytes(i, 11)))}});
        out["bests"] = nlohmann::json::array();
        auto b = c.exec(
            "SELECT b.board, b.period, b.score, r.client_id FROM bests b JOIN rounds r ON r.id = b.round_id "
            "WHERE b.player_id = $1 ORDER BY b.board, b.period",
            PgParams().add(player));
        for (int i = 0; i < b.rows(); ++i)
            out["bests"].push_back(
                {{"board", b.text(i, 0)}, {"period", b.text(i, 1)}, {"score", b.integer(i, 2)}, {"roundId", b.text(i, 3)}});
        tx.commit();
        return out;
    });
}

// Removes the player and leaves a tombstone in one transaction, so no other connection sees the
// player gone without the tombstone. Running it again after an unclear COMMIT does no harm: the
// deletes find nothing and the first tombstone stays.
void PostgresStorage::deletePlayer(const Player& player, std::int64_t nowMs, const std::function<void()>& removed) {
    withConnection([&](PgConnection& c) {
        PgTransaction t(c);
        // Rows that refer to others go first. The replays are found through the player's rounds,
        // so they are deleted while those rounds still exist.
        for (const char* sql : {"DELETE FROM bests WHERE player_id = $1",
                                "DELETE FROM replays WHERE round_id IN (SELECT id FROM rounds WHERE player_id = $1)",
                                "DELETE FROM rounds WHERE player_id = $1", "DELETE FROM tickets WHERE player_id = $1",
                                "DELETE FROM players WHERE id = $1"})
            c.exec(sql, PgParams().add(player.id));
        c.exec("INSERT INTO tombstones(key_digest, deleted_ms) VALUES($1, $2) ON CONFLICT DO NOTHING",
               PgParams().add(keyDigest(player.key)).add(nowMs));
        t.commit();
    });
    // Called once, after the commit and outside the retry loop. If the deletion throws, it is not
    // called.
    if (removed) removed();
}

// Counts unused ordinary tickets; an empty daily column marks a ticket that belongs to no daily.
// Expiry plays no part, so an unused ticket counts even after expires_ms.
std::int64_t PostgresStorage::openTickets(std::int64_t player, const std::string& mode) {
    return withConnection([&](PgConnection& c) {
        return c
            .exec("SELECT count(*) FROM tickets WHERE player_id = $1 AND mode = $2 AND daily = '' AND used_ms IS NULL",
                  PgParams().add(player).add(mode))
            .integer(0, 0);
    });
}

// Used tickets count here as well, so this measures how many were handed out rather than how many
// are left. A ticket issued exactly at sinceMs is included.
std::int64_t PostgresStorage::ticketsIssuedSince(std::int64_t player, const std::string& mode, std::int64_t sinceMs) {
    return withConnection([&](PgConnection& c) {
        return c
            .exec("SELECT count(*) FROM tickets WHERE player_id = $1 AND mode = $2 AND daily = '' AND issued_ms >= $3",
                  PgParams().add(player).add(mode).add(sinceMs))
            .integer(0, 0);
    });
}

// The tickets are stored together or not at all. used_ms is not given, and the NULL it gets is
// what marks a ticket as unused.
void PostgresStorage::addTickets(const std::vector<Ticket>& tickets) {
    withConnection([&](PgConnection& c) {
        PgTransaction t(c);
        for (const Ticket& k : tickets)
            c.exec(
                "INSERT INTO tickets(id, player_id, mode, seed, daily, issued_ms, expires_ms) VALUES($1, $2, $3, $4, $5, "
                "$6, $7)",
                PgParams()
                    .add(k.id)
                    .add(k.player)
                    .add(k.mode)
                    .add(asStored(k.seed))
                    .add(k.daily)
                    .add(k.issuedMs)
                    .add(k.expiresMs));
        t.commit();
    });
}

// The day must not be empty, since an empty value would match ordinary tickets. A used ticket is
// returned too; its last field then holds the time of use.
std::optional<Ticket> PostgresStorage::dailyTicket(std::int64_t player, const std::string& mode, const std::string& day) {
    return withConnection([&](PgConnection& c) -> std::optional<Ticket> {
        auto q = c.exec(
            "SELECT id, player_id, mode, seed, daily, issued_ms, expires_ms, used_ms FROM tickets "
            "WHERE player_id = $1 AND mode = $2 AND daily = $3",
            PgParams().add(player).add(mode).add(day));
        if (q.rows() == 0) return std::nullopt;
        return Ticket{q.text(0, 0), q.integer(0, 1), q.text(0, 2),    fromStored(q.integer(0, 3)),
                      q.text(0, 4), q.integer(0, 5), q.integer(0, 6), q.optionalInteger(0, 7)};
    });
}

// Turns a ticket into a round. Each early return rolls back, so a refused submission leaves the
// ticket unused.
SubmitOutcome PostgresStorage::submit(const Submission& s, std::int64_t nowMs) {
    // Computed once outside the lambda, as the replay is the same on each run.
    const Bytes digest = blake2b(s.replay);
    return withConnection([&](PgConnection& c) -> SubmitOutcome {
        PgTransaction t(c);
        // The ticket's row is locked first: two copies of one submission wait for each other,
        // and the second finds the first's round.
        auto tq = c.exec(
            "SELECT player_id, mode, seed, daily, issued_ms, expires_ms, used_ms FROM tickets WHERE id = $1 FOR UPDATE",
            PgParams().add(s.ticketId));
        // This comes before the checks on the ticket. A client that sends a round again, or a run
        // repeated after an unclear COMMIT, would otherwise be told that its ticket is used, when
        // its round is already stored.
        auto existing = c.exec(roundQuery("WHERE player_id = $1 AND client_id = $2").c_str(),
                               PgParams().add(s.player).add(s.clientId));
        if (existing.rows() > 0) {
            Round e = readRound(existing, 0);
            // The same id with the same content is a harmless repeat. If the ticket, score,
            // version or replay differs, the id was used for another round. The stored round is
            // returned in both cases.
            const bool same = e.ticketId == s.ticketId && e.claimedScore == s.claimedScore && e.simVersion == s.simVersion &&
                              e.replayDigest == digest;
            return {same ? SubmitResult::Duplicate : SubmitResult::RoundIdReused, std::move(e)};
        }
        if (tq.rows() == 0) return {SubmitResult::UnknownTicket, std::nullopt};
        if (tq.integer(0, 0) != s.player) return {SubmitResult::OtherPlayersTicket, std::nullopt};
        if (!tq.isNull(0, 6)) return {SubmitResult::TicketUsed, std::nullopt};
        // A submission in the very millisecond of expires_ms still counts as in time.
        if (nowMs > tq.integer(0, 5)) return {SubmitResult::TicketExpired, std::nullopt};

        Round r;
        r.player = s.player;
        r.clientId = s.clientId;
        r.ticketId = s.ticketId;
        // Mode, seed, daily and issue time come from the stored ticket, so a submission cannot
        // choose its own seed or board.
        r.mode = tq.text(0, 1);
        r.seed = fromStored(tq.integer(0, 2));
        r.daily = tq.text(0, 3);
        r.ticketIssuedMs = tq.integer(0, 4);
        r.board = boardName(r.mode, !r.daily.empty());
        r.simVersion = s.simVersion;
        r.claimedScore = s.claimedScore;
        r.replayDigest = digest;
        r.submittedMs = nowMs;

        bool better = false;
        // Beating one period is enough. With bests of 900 for all time and 500 for the week, a
        // claim of 600 is queued for the week's sake; a claim of 500 equals the week's best, beats
        // nothing and is stored as not best. Only bests written by accept are compared, so claims
        // still waiting do not count.
        for (const std::string& period : periodsOfRound(r)) {
            auto b = c.exec("SELECT score FROM bests WHERE board = $1 AND period = $2 AND player_id = $3",
                            PgParams().add(r.board).add(period).add(r.player));
            if (b.rows() == 0 || b.integer(0, 0) < r.claimedScore) better = true;
        }
        r.state = better ? state::queued : state::notBest;
        auto add = c.exec(
            "INSERT INTO rounds(player_id, client_id, ticket_id, mode, board, seed, sim_version, claimed_score, state, "
            "replay_digest, submitted_ms, ticket_issued_ms, daily) VALUES($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, "
            "$12, $13) RETURNING id",
            PgParams()
                .add(r.player)
                .add(r.clientId)
                .add(r.ticketId)
                .add(r.mode)
                .add(r.board)
                .add(asStored(r.seed))
                .add(r.simVersion)
                .add(r.claimedScore)
                .add(r.state)
                .add(digest)
                .add(nowMs)
                .add(r.ticketIssuedMs)
                .add(r.daily));
        r.id = add.integer(0, 0);
        // Only a queued round needs its replay, for the worker that claims it.
        if (better) c.exec("INSERT INTO replays(round_id, bytes) VALUES($1, $2)", PgParams().add(r.id).add(s.replay));
        // Shares the transaction with the round, so a ticket cannot yield two rounds or be spent
        // without one. A round that beats nothing spends its ticket too.
        c.exec("UPDATE tickets SET used_ms = $2 WHERE id = $1", PgParams().add(s.ticketId).add(nowMs));
        t.commit();
        return {better ? SubmitResult::Queued : SubmitResult::NotBest, std::move(r)};
    });
}

// Needs the player as well, because two players may use the same client id.
std::optional<Round> PostgresStorage::round(std::int64_t player, const std::string& clientId) {
    return withConnection([&](PgConnection& c) -> std::optional<Round> {
        auto q = c.exec(roundQuery("WHERE player_id = $1 AND client_id = $2").c_str(), PgParams().add(player).add(clientId));
        if (q.rows() == 0) return std::nullopt;
        return readRound(q, 0);
    });
}

std::optional<Round> PostgresStorage::roundById(std::int64_t id) {
    return withConnection([&](PgConnection& c) -> std::optional<Round> {
        auto q = c.exec(roundQuery("WHERE id = $1").c_str(), PgParams().add(id));
        if (q.rows() == 0) return std::nullopt;
        return readRound(q, 0);
    });
}

// Puts back rounds whose worker has not reported since before the given time, and returns how
// many. attempts keeps its value, so the next claim gets a higher one. If claim 1 is put back and
// claimed again as 2, a late accept for attempt 1 matches no row.
std::int64_t PostgresStorage::requeueInterrupted(std::int64_t claimedBeforeMs) {
    return withConnection([&](PgConnection& c) {
        return c
            .exec("UPDATE rounds SET state = 'queued' WHERE state = 'verifying' AND (claimed_ms IS NULL OR claimed_ms < $1)",
                  PgParams().add(claimedBeforeMs))
            .affected();
    });
}

// Takes the queued round with the lowest id above `after`; ids start at 1, so 0 considers all of
// them. Gives nullopt when none is free, which may also mean that other workers hold the remaining
// ones locked.
std::optional<Job> PostgresStorage::claimNext(std::int64_t after, std::int64_t nowMs) {
    return withConnection([&](PgConnection& c) -> std::optional<Job> {
        PgTransaction t(c);
        // SKIP LOCKED: workers that claim at once take different rounds and never wait for each
        // other; the partial index holds the waiting rounds alone, so this stays one probe.
        auto q = c.exec((std::string("UPDATE rounds SET state = 'verifying', attempts = attempts + 1, claimed_ms = $2 "
                                     "WHERE id = (SELECT id FROM rounds WHERE state = 'queued' AND id > $1 ORDER BY id "
                                     "LIMIT 1 FOR UPDATE SKIP LOCKED) RETURNING ") +
                         kRoundColumns)
                            .c_str(),
                        PgParams().add(after).add(nowMs));
        if (q.rows() == 0) return std::nullopt;
        Job job;
        // RETURNING gives the values after the update, so round.attempts already includes this
        // claim. The worker passes that number to accept, reject or retry.
        job.round = readRound(q, 0);
        auto rep = c.exec("SELECT bytes FROM replays WHERE round_id = $1", PgParams().add(job.round.id));
        if (rep.rows() > 0) job.replay = rep.bytes(0, 0);
        t.commit();
        return job;
    });
}

// Returns false, and calls nothing, when the round is no longer held by this attempt. Otherwise
// the round is accepted, the player's bests are raised where the verified score is higher, and
// replays that back no best are dropped.
bool PostgresStorage::accept(std::int64_t roundId, std::int64_t attempt, std::int64_t verifiedScore, std::int64_t nowMs,
                             const std::function<void(const std::vector<IndexUpdate>&)>& applied) {
    std::vector<IndexUpdate> updates;
    const bool done = withConnection([&](PgConnection& c) {
        // An earlier run may have filled the list before its transaction failed; without this its
        // entries would be applied as well.
        updates.clear();
        PgTransaction t(c);
        auto q = c.exec(roundQuery("WHERE id = $1 AND state = 'verifying' AND attempts = $2 FOR UPDATE").c_str(),
                        PgParams().add(roundId).add(attempt));
        if (q.rows() == 0) {
            // A commit whose answer was lost with the connection: the round is this claim's
            // already, and the index still needs its entries.
            auto earlier = c.exec("SELECT 1 FROM rounds WHERE id = $1 AND state = 'accepted' AND attempts = $2",
                                  PgParams().add(roundId).add(attempt));
            if (earlier.rows() == 0) return false;
            // Only bests that still point to this round are listed, so periods it did not win, or
            // has lost since, are left out.
            auto b = c.exec("SELECT board, period, score, player_id FROM bests WHERE round_id = $1",
                            PgParams().add(roundId));
            for (int i = 0; i < b.rows(); ++i)
                updates.push_back({boardKey(b.text(i, 0), b.text(i, 1)), {b.integer(i, 2), roundId, b.integer(i, 3)}});
            return true;
        }
        const Round r = readRound(q, 0);
        // One player's bests change in one transaction at a time.
        c.exec("SELECT 1 FROM players WHERE id = $1 FOR UPDATE", PgParams().add(r.player));
        c.exec("UPDATE rounds SET state = 'accepted', verified_score = $2, reason = '', finished_ms = $3 WHERE id = $1",
               PgParams().add(roundId).add(verifiedScore).add(nowMs));
        std::vector<std::int64_t> superseded;
        for (const std::string& period : periodsOfRound(r)) {
            auto b = c.exec("SELECT score, round_id FROM bests WHERE board = $1 AND period = $2 AND player_id = $3",
                            PgParams().add(r.board).add(period).add(r.player));
            if (b.rows() > 0) {
                // An equal score keeps the older round. The comparison uses the verified score, so
                // a round that was queued for a higher claim may win no period.
                if (b.integer(0, 0) >= verifiedScore) continue;
                superseded.push_back(b.integer(0, 1));
            }
            // The first best of a period is inserted; a later one replaces score and round in the
            // same row, so a player has one row per board and period.
            c.exec(
                "INSERT INTO bests(board, period, player_id, score, round_id) VALUES($1, $2, $3, $4, $5) "
                "ON CONFLICT(board, period, player_id) DO UPDATE SET score = excluded.score, round_id = excluded.round_id",
                PgParams().add(r.board).add(period).add(r.player).add(verifiedScore).add(roundId));
            updates.push_back({boardKey(r.board, period), {verifiedScore, roundId, r.player}});
        }
        // This round is examined too: if it won no period, its own replay is no longer needed.
        superseded.push_back(roundId);
        // A round that lost one period may still hold another. Yesterday's round can lose its
        // all-time best today and remain the best of yesterday, so its replay must stay. A round
        // listed twice is harmless, as the second delete finds nothing.
        for (std::int64_t old : superseded)
            c.exec("DELETE FROM replays WHERE round_id = $1 AND NOT EXISTS (SELECT 1 FROM bests WHERE round_id = $1)",
                   PgParams().add(old));
        t.commit();
        return true;
    });
    // Runs after the commit, so it never announces a score that was rolled back. The list may be
    // empty when the round improved nothing.
    if (done && applied) applied(updates);
    return done;
}

// Changes the round only while this attempt holds it. The replay can go without looking at bests,
// because accept alone writes those and a round still being verified has none.
bool PostgresStorage::reject(std::int64_t roundId, std::int64_t attempt, const std::string& reason, std::int64_t nowMs) {
    return withConnection([&](PgConnection& c) {
        PgTransaction t(c);
        auto upd = c.exec(
            "UPDATE rounds SET state = 'rejected', reason = $2, finished_ms = $3 WHERE id = $1 AND state = 'verifying' "
            "AND attempts = $4",
            PgParams().add(roundId).add(reason).add(nowMs).add(attempt));
        if (upd.affected() == 0) return false;
        c.exec("DELETE FROM replays WHERE round_id = $1", PgParams().add(roundId));
        t.commit();
        return true;
    });
}

// For a round whose check could not be completed. claimNext has already counted this attempt: with
// maxAttempts 3 the second claim goes back to the queue and the third is quarantined. The replay
// is kept either way. One statement is atomic by itself, so there is no explicit transaction.
bool PostgresStorage::retry(std::int64_t roundId, std::int64_t attempt, std::int64_t maxAttempts,
                            const std::string& reason) {
    return withConnection([&](PgConnection& c) {
        return c.exec(
                    "UPDATE rounds SET state = CASE WHEN attempts >= $2 THEN 'quarantined' ELSE 'queued' END, "
                    "reason = $3 WHERE id = $1 AND state = 'verifying' AND attempts = $4",
                    PgParams().add(roundId).add(maxAttempts).add(reason).add(attempt))
                   .affected() > 0;
    });
}

void PostgresStorage::forEachBest(const std::vector<std::string>& periodKeys,
                                  const std::function<void(const std::string& key, const RankKey&)>& each) {
    for (const std::string& period : periodKeys) {
        // Read whole, then handed out: a retried read must not hand an entry out twice.
        auto rows = withConnection([&](PgConnection& c) {
            std::vector<std::pair<std::string, RankKey>> out;
            auto q = c.exec("SELECT board, player_id, score, round_id FROM bests WHERE period = $1", PgParams().add(period));
            out.reserve(static_cast<std::size_t>(q.rows()));
            // RankKey takes score, round and player, while the query returns the player before the
            // score; hence the order 2, 3, 1.
            for (int i = 0; i < q.rows(); ++i)
                out.emplace_back(q.text(i, 0), RankKey{q.integer(i, 2), q.integer(i, 3), q.integer(i, 1)});
            return out;
        });
        // No connection is held while the callback runs, so it may call this storage itself.
        for (const auto& [board, k] : rows) each(boardKey(board, period), k);
    }
}

// Takes the internal round id. nullopt is the normal answer for a round whose replay was dropped
// or never stored.
std::optional<Bytes> PostgresStorage::replay(std::int64_t round) {
    return withConnection([&](PgConnection& c) -> std::optional<Bytes> {
        auto q = c.exec("SELECT bytes FROM replays WHERE round_id = $1", PgParams().add(round));
        if (q.rows() == 0) return std::nullopt;
        return q.bytes(0, 0);
    });
}

// A single statement, so all the numbers come from one snapshot. The queued, accepted and rejected
// counts need not add up to the rounds, since rounds may also be verifying, quarantined or not
// best.
StorageCounts PostgresStorage::counts() {
    return withConnection([&](PgConnection& c) {
        auto q = c.exec(
            "SELECT (SELECT count(*) FROM players), (SELECT count(*) FROM rounds), "
            "(SELECT count(*) FROM rounds WHERE state = 'queued'), (SELECT count(*) FROM rounds WHERE state = 'accepted'), "
            "(SELECT count(*) FROM rounds WHERE state = 'rejected'), (SELECT count(*) FROM bests), "
            "(SELECT count(*) FROM replays), (SELECT count(*) FROM tickets)");
        // The fields are filled by position, so the order of the subqueries must follow that of
        // StorageCounts.
        return StorageCounts{q.integer(0, 0), q.integer(0, 1), q.integer(0, 2), q.integer(0, 3),
                             q.integer(0, 4), q.integer(0, 5), q.integer(0, 6), q.integer(0, 7)};
    });
}

}  // namespace pbs
