/*
 * Serves a leaderboard over HTTP and verifies submitted rounds on background threads. A player
 * registers a key, signs requests with it, takes tickets that carry seeds and submits a replay,
 * which storage queues. Workers claim queued rounds, run the verifier and, when the score holds,
 * have storage accept the round and put it in the ranking index that the board handlers read.
 * Storage is the lasting record; the index covers the current periods and is refilled from
 * storage. The constructor opens both, then start() or run() serves, and stop() joins the threads.
 * Separate mutexes guard the submission counter, the indexed day, index merges and the signatures
 * already seen.
 */
#include "LeaderboardServer.h"

#include <httplib.h>

#include <charconv>
#include <chrono>
#include <regex>

#include "Boards.h"
#include "Names.h"
#include "Periods.h"
#include "PostgresStorage.h"
#include "RedisRankingIndex.h"
#include "SignedRequest.h"

namespace pbs {

using nlohmann::json;

namespace {

constexpr std::size_t kMaxHeaders = 40;
constexpr std::size_t kTopLimit = 100;  ///< most entries per page; replays are shown for this many
constexpr const char* kPlayerId = "([0-9a-f]{16})";
constexpr const char* kClientRoundId = "([A-Za-z0-9_-]{1,64})";
// The groups in these patterns become req.matches in the handlers, counted from 1. This one has
// two, so a player id that follows it is matches[3]; adding a group here shifts the indexes the
// board handlers use.
constexpr const char* kBoardPeriod = "/v1/boards/([a-z-]{1,20})/([a-z]{1,8})";

std::int64_t systemNowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void reply(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void refuse(httplib::Response& res, int status, const std::string& error) { reply(res, status, {{"error", error}}); }

template <typename T>
std::optional<T> parseNumber(std::string_view text) {
    // from_chars takes no leading space or plus sign and reports overflow as an error. Comparing
    // `end` with the end of the text refuses trailing characters, so "12" parses while "12x", "
    // 12" and an empty text give nothing.
    T v{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}

// The whole text has to match, so patterns need no anchors: 33 hex digits fail "[0-9a-f]{32}".
bool matches(const std::string& text, const char* pattern) { return std::regex_match(text, std::regex(pattern)); }

/// The request's body as a JSON object; answers 400 and returns nothing when it is not one.
std::optional<json> bodyObject(const httplib::Request& req, httplib::Response& res) {
    // The false turns off parse exceptions; a failure comes back as a discarded value, which the
    // next test turns into a 400.
    json body = json::parse(req.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
        refuse(res, 400, "malformed JSON");
        return std::nullopt;
    }
    return body;
}

std::optional<std::string> stringField(const json& body, const char* name) {
    auto it = body.find(name);
    if (it == body.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

/// A display name from a body, with whether it passed the blocklist; a missing or malformed name
/// is refused (and nullopt returned), as registering and renaming both need.
std::optional<std::pair<std::string, bool>> nameField(const json& body, httplib::Response& res) {
    const auto name = stringField(body, "name");
    if (!name) return refuse(res, 400, "name missing"), std::nullopt;
    const NameCheck check = checkName(*name);
    if (check == NameCheck::BadLength) return refuse(res, 400, "name must be 3 to 16 characters"), std::nullopt;
    if (check == NameCheck::BadCharacters)
        return refuse(res, 400, "name may hold letters, digits, single spaces, '-', '_' and '.'"), std::nullopt;
    // A name the blocklist stops is not refused here: it goes on with false beside it, storage
    // receives both, and the answer reports the outcome as nameAccepted.
    return std::pair{*name, check == NameCheck::Ok};
}

// The cursor is the last entry's score and round, such as "4200.17". It names a place in the
// order, not an offset, so entries added above it do not shift the next page.
std::string cursorOf(const RankKey& k) { return std::to_string(k.score) + "." + std::to_string(k.round); }

// Reads back what cursorOf wrote: "4200.17" gives score 4200 and round 17. A missing half or a
// second dot gives nothing, because parseNumber must use up each piece.
std::optional<RankKey> parseCursor(const std::string& text) {
    const auto dot = text.find('.');
    if (dot == std::string::npos) return std::nullopt;
    auto score = parseNumber<std::int64_t>(std::string_view(text).substr(0, dot));
    auto round = parseNumber<std::int64_t>(std::string_view(text).substr(dot + 1));
    if (!score || !round) return std::nullopt;
    // After every player of that score and round: the key sorts players last.
    return RankKey{*score, *round, INT64_MAX};
}

// The exact text the server signs for a ticket. A client checking the signature has to rebuild the
// same bytes, so the order of the fields and the line breaks are part of the protocol. The
// player's id is in it, which ties the ticket to that player, and an ordinary ticket has an empty
// line where a daily one has its day.
std::string ticketMessage(const Ticket& t, const std::string& playerId) {
    return "pulpblade-ticket-1\n" + t.id + "\n" + playerId + "\n" + t.mode + "\n" + std::to_string(t.seed) + "\n" + t.daily +
           "\n" + std::to_string(t.issuedMs) + "\n" + std::to_string(t.expiresMs);
}

/// The day's published seed of a mode: the same for everyone, unknown before its day.
std::uint64_t dailySeed(const Bytes& secret, const std::string& mode, const std::string& day) {
    // The secret keys the hash, so mode and day alone do not give the seed away. 16 is the
    // shortest digest blake2b returns; the first 8 bytes of it are used.
    const Bytes digest = blake2b("daily\n" + mode + "\n" + day, 16, secret);
    std::uint64_t s = 0;
    // The first byte ends up highest, whatever the machine's byte order, so processes sharing one
    // secret derive the same seed: bytes 01 02 and six zeros give 0x0102000000000000.
    for (std::size_t i = 0; i < 8; ++i) s = (s << 8) | digest[i];
    return s;
}

}  // namespace

// Who signed a request: the key whose signature was checked, and its player, which is empty when
// the key has not registered.
struct LeaderboardServer::Caller {
    PublicKey key{};
    std::optional<Player> player;
};

// Sets up everything but the socket and the threads. The limiters are built from config_, because
// `config` has already been moved from by then.
LeaderboardServer::LeaderboardServer(ServerConfig config)
    : config_(std::move(config)), addressLimiter_(config_.perAddress), keyLimiter_(config_.perKey) {
    if (!config_.clock) config_.clock = systemNowMs;
    if (!config_.verifier) config_.verifier = std::make_shared<PendingVerifier>();
    // Comes after the default above, so whichever verifier was chosen is the one that gets
    // wrapped.
    if (config_.jobsInChildProcesses)
        config_.verifier = std::make_shared<ChildProcessVerifier>(config_.verifier, config_.jobLimits);
    if (!cryptoInit()) throw std::runtime_error("libsodium cannot start");
    if (config_.postgres.empty()) {
        // The file holds the server's signing key: a folder made here is the owner's alone, and
        // the file is, wherever it is (an existing folder keeps its own permissions).
        if (std::filesystem::create_directories(config_.dataDir))
            std::filesystem::permissions(config_.dataDir, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::replace);
        const auto file = config_.dataDir / "leaderboard.db";
        storage_ = std::make_unique<SqliteStorage>(file);
        std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::replace);
        // One process owns the file: whatever it left verifying was cut short.
        storage_->requeueInterrupted(INT64_MAX);
    } else {
        storage_ = std::make_unique<PostgresStorage>(config_.postgres);
        // Other processes may be verifying right now: only claims past their lease go back.
        storage_->requeueInterrupted(now() - config_.claimLeaseMs);
    }
    if (config_.redis.empty()) {
        index_ = std::make_unique<MemoryRankingIndex>();
    } else {
        index_ = std::make_unique<RedisRankingIndex>(config_.redis, config_.redisPrefix);
        // submitRound refuses claims above this with a 400, so they are turned away before storage
        // or the Redis index sees them.
        maxClaimedScore_ = kRedisMaxScore;
    }
    indexDisruptions_ = index_->disruptions();
    // The index is filled before any route exists, so the first request already finds the ranks
    // that storage knows.
    rebuildIndex();
    http_ = std::make_unique<httplib::Server>();
    routes();
}

LeaderboardServer::~LeaderboardServer() { stop(); }

// Port 0 lets the system pick a free port, and port_ then holds the one it picked. httplib reports
// failure there with a negative number, hence the test for a positive one.
bool LeaderboardServer::bind() {
    if (config_.port == 0) {
        port_ = http_->bind_to_any_port(config_.host);
        return port_ > 0;
    }
    port_ = config_.port;
    return http_->bind_to_port(config_.host, config_.port);
}

// Serves from a thread of its own and returns, unlike run(), which serves on the caller's thread
// until listening ends. Without serveHttp no socket is opened and the process just verifies
// rounds. False means the address could not be bound, and no thread has been started then.
bool LeaderboardServer::start() {
    if (!config_.serveHttp) {
        for (int i = 0; i < config_.workers; ++i) workers_.emplace_back([this] { workerLoop(); });
        return true;
    }
    if (!bind()) return false;
    listenEnded_ = false;
    serving_ = std::thread([this] {
        http_->listen_after_bind();
        // Also reached when listening fails at once; is_running() would then stay false, and this
        // flag is what ends the wait below.
        listenEnded_ = true;
    });
    // A stop before the loop runs would be missed by httplib, and the join would wait forever.
    while (!http_->is_running() && !listenEnded_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (int i = 0; i < config_.workers; ++i) workers_.emplace_back([this] { workerLoop(); });
    return true;
}

bool LeaderboardServer::run() {
    if (!bind()) return false;
    for (int i = 0; i < config_.workers; ++i) workers_.emplace_back([this] { workerLoop(); });
    return http_->listen_after_bind();
}

// May be called more than once, as the destructor does after an explicit stop: the joinable()
// tests and the cleared list make the second call pass through. The flag is set before the wake,
// so a woken worker sees it. A worker in the middle of a job finishes that job first, so the join
// can last as long as a verification.
void LeaderboardServer::stop() {
    stopping_ = true;
    queueWake_.notify_all();
    if (http_) http_->stop();
    if (serving_.joinable()) serving_.join();
    for (auto& w : workers_)
        if (w.joinable()) w.join();
    workers_.clear();
}

void LeaderboardServer::routes() {
    auto& s = *http_;
    // Every request waits ~40 ms for the peer's delayed ACK without this.
    s.set_tcp_nodelay(true);
    s.set_payload_max_length(config_.maxBodyBytes);
    s.set_read_timeout(5, 0);
    s.set_write_timeout(5, 0);
    s.set_keep_alive_max_count(100);
    // Runs before any route, and the order counts. The origin headers are set first, so a page on
    // an allowed origin can read the refusals below as well, and a preflight is answered before
    // the limiter, so it uses none of the address's allowance. Handled ends the request here;
    // Unhandled passes it to the routes.
    s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        if (!config_.corsOrigins.empty()) {
            // Answers differ by Origin, so caches must keep them apart; an origin off the list gets no grant.
            res.set_header("Vary", "Origin");
            const std::string origin = req.get_header_value("Origin");
            const bool allowed = !origin.empty() && std::find(config_.corsOrigins.begin(), config_.corsOrigins.end(),
                                                              origin) != config_.corsOrigins.end();
            if (allowed) {
                res.set_header("Access-Control-Allow-Origin", origin);
                // Browsers hide this header from scripts of another origin unless it is named
                // here, and a client needs it to know when to try again after a 429.
                res.set_header("Access-Control-Expose-Headers", "Retry-After");
            }
            // The extra header tells a browser's preflight from a plain OPTIONS request, which
            // goes on through the checks below.
            if (req.method == "OPTIONS" && req.has_header("Access-Control-Request-Method")) {
                if (!allowed) {
                    refuse(res, 403, "origin not allowed");
                    return httplib::Server::HandlerResponse::Handled;
                }
                res.set_header("Access-Control-Allow-Methods", "GET, POST, PUT, DELETE");
                // A browser sends a custom header across origins only when it is listed here, so a
                // new header for signed requests has to be added to this list too.
                res.set_header("Access-Control-Allow-Headers", "Content-Type, X-PB-Key, X-PB-Time, X-PB-Signature");
                res.set_header("Access-Control-Max-Age", "600");
                res.status = 204;
                return httplib::Server::HandlerResponse::Handled;
            }
        }
        // Counts requests per address before any signature is looked at, so unsigned and malformed
        // ones use up the allowance too. authenticate() later applies a second limit per key.
        if (!addressLimiter_.take(req.remote_addr, now())) {
            metrics_.add("pulpblade_refused_total{reason=\"address rate\"}");
            res.set_header("Retry-After", "1");
            refuse(res, 429, "rate limited");
            return httplib::Server::HandlerResponse::Handled;
        }
        // httplib bounds each header line (8 KiB) but not how many there are.
        if (req.headers.size() > kMaxHeaders) {
            refuse(res, 431, "too many headers");
            return httplib::Server::HandlerResponse::Handled;
        }
        // A compressed body would be inflated past the body limit before any handler saw it.
        if (req.has_header("Content-Encoding")) {
            refuse(res, 415, "compressed bodies are not accepted");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    s.set_post_routing_handler([this](const httplib::Request&, httplib::Response& res) {
        metrics_.add("pulpblade_http_responses_total{status=\"" + std::to_string(res.status) + "\"}");
    });
    // Whatever a handler throws, such as a DatabaseError, becomes a plain 500; the exception's
    // text is not sent to the client.
    s.set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, std::exception_ptr) { refuse(res, 500, "internal error"); });
    // httplib calls this for error statuses, including those the handlers set through refuse().
    // Those already have a body and are left alone; only bare errors raised by httplib itself,
    // such as an unknown path or an oversized body, get a JSON text here.
    s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty()) {
            const int status = res.status;
            refuse(res, status, status == 413 ? "too large" : status == 404 ? "not found" : "refused");
        }
    });

    using namespace std::placeholders;
    // Makes a route handler of a member function by capturing `this`, so the server object has to
    // outlive http_'s serving; stop() in the destructor sees to that.
    auto bound = [this](void (LeaderboardServer::*handler)(const httplib::Request&, httplib::Response&)) {
        return [this, handler](const httplib::Request& req, httplib::Response& res) { (this->*handler)(req, res); };
    };
    const std::string player = std::string("/v1/players/") + kPlayerId;
    s.Get("/v1/health", bound(&LeaderboardServer::health));
    s.Get("/v1/metrics", bound(&LeaderboardServer::metrics));
    s.Post("/v1/players", bound(&LeaderboardServer::registerPlayer));
    s.Put(player + "/name", bound(&LeaderboardServer::renamePlayer));
    s.Get(player + "/export", bound(&LeaderboardServer::exportPlayer));
    s.Delete(player, bound(&LeaderboardServer::deletePlayer));
    s.Get(player + "/rounds/" + kClientRoundId, bound(&LeaderboardServer::roundStatus));
    s.Post("/v1/tickets", bound(&LeaderboardServer::issueTickets));
    s.Get("/v1/daily/([a-z]{1,16})", bound(&LeaderboardServer::daily));
    s.Post("/v1/rounds", bound(&LeaderboardServer::submitRound));
    // httplib matches a pattern against the whole path, so this route does not swallow the longer
    // ones ending in /around/... and /players.
    s.Get(kBoardPeriod, bound(&LeaderboardServer::boardTop));
    s.Get(std::string(kBoardPeriod) + "/around/" + kPlayerId, bound(&LeaderboardServer::boardAround));
    s.Get(std::string(kBoardPeriod) + "/players", bound(&LeaderboardServer::boardPlayers));
    s.Get(std::string("/v1/replays/") + kPlayerId + "/" + kClientRoundId, bound(&LeaderboardServer::replay));
}

// Finds out who signed a request. On any failure the answer is already written and nothing is
// returned, so a handler simply returns. The signature is verified before the key's limiter and
// before the list of seen signatures, so a request forged in another player's name neither spends
// that player's allowance nor fills the list.
std::optional<LeaderboardServer::Caller> LeaderboardServer::authenticate(const httplib::Request& req, httplib::Response& res,
                                                                         bool mustBeRegistered) {
    auto fail = [&](int status, const char* error, const char* reason) -> std::optional<Caller> {
        metrics_.add(std::string("pulpblade_refused_total{reason=\"") + reason + "\"}");
        refuse(res, status, error);
        return std::nullopt;
    };
    const auto key = fixedFromHex<32>(req.get_header_value(kKeyHeader));
    const auto signature = fixedFromHex<64>(req.get_header_value(kSignatureHeader));
    const auto timeMs = parseNumber<std::int64_t>(req.get_header_value(kTimeHeader));
    if (!key || !signature || !timeMs) return fail(401, "unsigned request", "unsigned");
    const std::int64_t t = now();
    // The time may be off in either direction: with a window of 60000 ms and t at 1000000, times
    // from 940000 to 1060000 pass. This also bounds how long a seen signature has to be
    // remembered.
    if (*timeMs < t - config_.signatureWindowMs || *timeMs > t + config_.signatureWindowMs)
        return fail(401, "request time outside the window", "stale");
    // The method, target, time and body all go into the signed text, so a signature cannot be
    // carried over to another path or another body.
    if (!verify(*key, signedMessage(req.method, req.target, *timeMs, req.body), *signature))
        return fail(401, "bad signature", "signature");
    const std::string keyHex = toHex(*key);
    if (!keyLimiter_.take(keyHex, t)) {
        res.set_header("Retry-After", "1");
        return fail(429, "rate limited", "key rate");
    }
    {
        // A signed request is good once: a copy sent again inside the window is refused.
        std::lock_guard lock(seenMutex_);
        // An entry is dropped once its request would fail the time check anyway. With time 1000
        // and a window of 500 it expires at 1500: at t = 1500 the time still passes and the entry
        // is still kept; at 1501 the time is refused and the entry can go.
        while (!seenByExpiry_.empty() && seenByExpiry_.begin()->first < t) {
            seenSignatures_.erase(seenByExpiry_.begin()->second);
            seenByExpiry_.erase(seenByExpiry_.begin());
        }
        std::string sig = toHex(*signature);
        // insert() both tests and records under the one lock, so of two identical requests
        // arriving together just one gets through. It copies `sig`, which is then moved into the
        // expiry list.
        if (!seenSignatures_.insert(sig).second) return fail(401, "request already seen", "replayed");
        seenByExpiry_.emplace(*timeMs + config_.signatureWindowMs, std::move(sig));
    }
    // Checked for registering too, so the key of a deleted player cannot be used to sign up again.
    if (storage_->tombstoned(*key)) return fail(410, "player deleted", "deleted");
    Caller c{*key, storage_->playerByKey(*key)};
    if (mustBeRegistered && !c.player) return fail(403, "player not registered", "unregistered");
    return c;
}

// Can be repeated: a key that is registered already gets its existing player back with 200 instead
// of 201. The name in the body still has to be well formed, but it does not replace the stored
// one; renamePlayer does that.
void LeaderboardServer::registerPlayer(const httplib::Request& req, httplib::Response& res) {
    auto caller = authenticate(req, res, false);
    if (!caller) return;
    auto body = bodyObject(req, res);
    if (!body) return;
    const auto name = nameField(*body, res);
    if (!name) return;
    const bool existed = caller->player.has_value();
    const Player p = existed ? *caller->player : storage_->registerPlayer(caller->key, name->first, name->second, now());
    if (!existed) metrics_.add("pulpblade_players_registered_total");
    reply(res, existed ? 200 : 201,
          {{"id", p.publicId}, {"name", p.shownName()}, {"nameAccepted", p.nameOk}, {"created", !existed}});
}

void LeaderboardServer::renamePlayer(const httplib::Request& req, httplib::Response& res) {
    auto caller = authenticate(req, res, true);
    if (!caller) return;
    // The signature proves who the caller is, not whose path this is, so the id in the path has to
    // be the caller's own.
    if (caller->player->publicId != req.matches[1].str()) return refuse(res, 403, "signed with another player's key");
    auto body = bodyObject(req, res);
    if (!body) return;
    const auto name = nameField(*body, res);
    if (!name) return;
    storage_->rename(caller->player->id, name->first, name->second);
    // Read back so the answer shows what is stored now. If the player is gone in the meantime, the
    // copy from before the rename is used.
    const Player p = storage_->playerById(caller->player->id).value_or(*caller->player);
    reply(res, 200, {{"id", p.publicId}, {"name", p.shownName()}, {"nameAccepted", p.nameOk}});
}

void LeaderboardServer::exportPlayer(const httplib::Request& req, httplib::Response& res) {
    auto caller = authenticate(req, res, true);
    if (!caller) return;
    if (caller->player->publicId != req.matches[1].str()) return refuse(res, 403, "signed with another player's key");
    reply(res, 200, storage_->exportPlayer(caller->player->id));
}

void LeaderboardServer::deletePlayer(const httplib::Request& req, httplib::Response& res) {
    auto caller = authenticate(req, res, true);
    if (!caller) return;
    if (caller->player->publicId != req.matches[1].str()) return refuse(res, 403, "signed with another player's key");
    const std::int64_t id = caller->player->id;
    // Storage is handed the index removal to run inside its own call, as accept() is handed the
    // index update in verifyOne, so the order of the two changes is decided in one place.
    storage_->deletePlayer(*caller->player, now(), [&] { index_->removePlayer(id); });
    metrics_.add("pulpblade_players_deleted_total");
    reply(res, 200, {{"deleted", true}});
}

// Hands out signed tickets of two sorts. A daily ticket has the day's shared seed and is the same
// one until it is used; ordinary tickets have random seeds, an empty day, and limits on how many
// are open and how many were issued lately.
void LeaderboardServer::issueTickets(const httplib::Request& req, httplib::Response& res) {
    auto caller = authenticate(req, res, true);
    if (!caller) return;
    auto body = bodyObject(req, res);
    if (!body) return;
    const auto mode = stringField(*body, "mode");
    if (!mode || !isMode(*mode)) return refuse(res, 400, "unknown mode");
    const bool wantDaily = body->value("daily", false);
    const std::int64_t t = now();
    const Player& p = *caller->player;
    std::vector<Ticket> tickets;
    if (wantDaily) {
        // One ranked try a day: the same ticket again until it is used.
        const std::string day = utcDay(t);
        if (auto existing = storage_->dailyTicket(p.id, *mode, day)) {
            if (existing->usedMs) return refuse(res, 409, "today's daily ticket is used");
            tickets.push_back(*existing);
        } else {
            const std::uint64_t s = dailySeed(storage_->dailySecret(), *mode, day);
            // Midnight UTC at the end of the day t falls in: t = 90000000 is one hour into day 1,
            // and (1 + 1) * 86400000 = 172800000. The ticket then runs an hour longer, to
            // 176400000, so a round begun shortly before midnight can still be submitted.
            const std::int64_t dayEnd = (t / 86400000 + 1) * 86400000;
            Ticket k{toHex(randomBytes(16)), p.id, *mode, s, day, t, dayEnd + 3600 * 1000, std::nullopt};
            storage_->addTickets({k});
            tickets.push_back(k);
        }
    } else {
        const auto countField = body->find("count");
        int count = 1;
        if (countField != body->end()) {
            if (!countField->is_number_integer()) return refuse(res, 400, "count must be a whole number");
            const auto n = countField->get<std::int64_t>();
            // Compared at 64 bits before the cast, so a huge count is refused instead of wrapping
            // into a small int.
            if (n < 1 || n > config_.maxTicketsPerRequest) return refuse(res, 400, "count out of range");
            count = static_cast<int>(n);
        }
        // Bounds how many seeds a player can look at before playing one.
        const std::int64_t open = storage_->openTickets(p.id, *mode);
        // This is the last 24 hours up to now, not the UTC day, so the allowance does not refill
        // at midnight.
        const std::int64_t today = storage_->ticketsIssuedSince(p.id, *mode, t - 86400000);
        // A request is granted whole or not at all: with a limit of 20 and 18 open, asking for 3
        // is refused, while asking for 2 passes.
        if (open + count > config_.maxOpenTicketsPerMode) return refuse(res, 429, "too many unused tickets");
        if (today + count > config_.maxTicketsPerModePerDay) return refuse(res, 429, "too many tickets today");
        for (int i = 0; i < count; ++i)
            tickets.push_back(
                {toHex(randomBytes(16)), p.id, *mode, randomU64(), "", t, t + config_.ticketLifetimeMs, std::nullopt});
        storage_->addTickets(tickets);
    }
    json out = json::array();
    for (const Ticket& k : tickets) {
        // The seed goes out as text because it uses all 64 bits, and a JSON reader that keeps
        // numbers as doubles loses digits above 2^53. The signature covers the same fields, put
        // together by ticketMessage.
        out.push_back({{"ticket", k.id},
                       {"mode", k.mode},
                       {"seed", std::to_string(k.seed)},
                       {"daily", k.daily.empty() ? json(nullptr) : json(k.daily)},
                       {"issuedMs", k.issuedMs},
                       {"expiresMs", k.expiresMs},
                       {"signature", toHex(sign(storage_->serverKey().secretKey, ticketMessage(k, p.publicId)))}});
    }
    // Counts tickets handed out, so a daily ticket fetched twice counts twice.
    metrics_.add("pulpblade_tickets_issued_total", static_cast<std::int64_t>(tickets.size()));
    reply(res, 201, {{"tickets", out}});
}

void LeaderboardServer::daily(const httplib::Request& req, httplib::Response& res) {
    const std::string mode = req.matches[1].str();
    if (!isMode(mode)) return refuse(res, 404, "unknown mode");
    const std::string day = utcDay(now());
    // The same function and secret as in issueTickets, so this seed equals the one in the daily
    // ticket. Anyone may ask for it without signing.
    const std::uint64_t s = dailySeed(storage_->dailySecret(), mode, day);
    reply(res, 200, {{"mode", mode}, {"day", day}, {"seed", std::to_string(s)}, {"board", boardName(mode, true)}});
}

// Checks the shape of a submission, then leaves the ticket and duplicate rules to
// storage_->submit. Nothing is verified here: 202 means the round waits for a worker, and the
// client follows it through roundStatus.
void LeaderboardServer::submitRound(const httplib::Request& req, httplib::Response& res) {
    auto caller = authenticate(req, res, true);
    if (!caller) return;
    auto body = bodyObject(req, res);
    if (!body) return;
    const auto roundId = stringField(*body, "roundId");
    const auto ticket = stringField(*body, "ticket");
    const auto simVersion = stringField(*body, "simVersion");
    const auto replay = stringField(*body, "replay");
    const auto score = body->find("claimedScore");
    if (!roundId || !matches(*roundId, "[A-Za-z0-9_-]{1,64}")) return refuse(res, 400, "roundId missing or malformed");
    if (!ticket || !matches(*ticket, "[0-9a-f]{32}")) return refuse(res, 400, "ticket missing or malformed");
    if (!simVersion || !matches(*simVersion, "[A-Za-z0-9._-]{1,64}"))
        return refuse(res, 400, "simVersion missing or malformed");
    // An integer above the signed range turns negative when read as int64, so the test for below
    // zero refuses it as well. Zero is a valid claim.
    if (score == body->end() || !score->is_number_integer() || score->get<std::int64_t>() < 0 ||
        score->get<std::int64_t>() > maxClaimedScore_)
        return refuse(res, 400, "claimedScore missing or out of range");
    if (!replay) return refuse(res, 400, "replay missing");
    // Turned away now, so a version this server cannot replay does not take up the queue.
    // verifyOne asks again, since the round may be claimed by a server with another verifier.
    if (!config_.verifier->supports(*simVersion)) return refuse(res, 409, "other version");
    // The same estimate fromBase64 makes, repeated so that an oversized replay gets 413 instead of
    // the 400 for bad base64.
    if (replay->size() / 4 * 3 > config_.maxReplayBytes + 2) return refuse(res, 413, "replay too large");
    auto bytes = fromBase64(*replay, config_.maxReplayBytes);
    if (!bytes) return refuse(res, 400, "replay is not base64");
    if (bytes->empty()) return refuse(res, 400, "replay is empty");

    const SubmitOutcome out =
        storage_->submit({caller->player->id, *roundId, *ticket, *simVersion, score->get<std::int64_t>(), std::move(*bytes)},
                         now());
    switch (out.result) {
        case SubmitResult::Queued:
            metrics_.add("pulpblade_rounds_submitted_total{result=\"queued\"}");
            {
                // Raised under the mutex the workers wait with. A worker that looked at the queue
                // just before this round arrived then finds the counter changed and does not go to
                // sleep on it.
                std::lock_guard lock(queueMutex_);
                ++submitted_;
            }
            queueWake_.notify_one();
            return reply(res, 202, {{"status", state::queued}, {"roundId", *roundId}});
        // The same round sent again is answered with its present state and is not queued twice, so
        // a client that lost the first answer can simply resend.
        case SubmitResult::Duplicate:
            metrics_.add("pulpblade_rounds_submitted_total{result=\"duplicate\"}");
            return reply(res, 200, {{"status", "duplicate"}, {"roundId", *roundId}, {"state", out.round->state}});
        case SubmitResult::NotBest:
            metrics_.add("pulpblade_rounds_submitted_total{result=\"not best\"}");
            return reply(res, 200, {{"status", state::notBest}, {"roundId", *roundId}});
        case SubmitResult::RoundIdReused: return refuse(res, 409, "round id already used for another round");
        case SubmitResult::UnknownTicket: return refuse(res, 403, "ticket not issued");
        case SubmitResult::OtherPlayersTicket: return refuse(res, 403, "ticket issued to another player");
        case SubmitResult::TicketExpired: return refuse(res, 403, "ticket expired");
        case SubmitResult::TicketUsed: return refuse(res, 409, "ticket already used");
    }
}

// The index keys of the boards that are open at nowMs. A mode has a board for each period key, but
// its daily board has just today's, taken as keys[2], so periodKeys must keep the day in third
// place.
std::vector<std::string> LeaderboardServer::currentPeriodKeys(std::int64_t nowMs) const {
    const auto keys = periodKeys(nowMs);
    std::vector<std::string> out;
    for (auto mode : kModes) {
        for (const auto& k : keys) out.push_back(boardKey(mode, k));
        out.push_back(boardKey(boardName(mode, true), keys[2]));
    }
    return out;
}

// Drops boards of ended periods the first time it is called on a new UTC day and returns early for
// the rest of that day. Handlers call it before they read the index. The lock is held through
// retain(), so a second thread waits until the old boards are gone.
void LeaderboardServer::pruneOldPeriods(std::int64_t nowMs) {
    std::lock_guard lock(periodMutex_);
    const std::string day = utcDay(nowMs);
    if (day == indexedDay_) return;
    indexedDay_ = day;
    index_->retain(currentPeriodKeys(nowMs));
}

BoardEntries LeaderboardServer::currentBests(std::int64_t nowMs) {
    BoardEntries boards;
    // Looking a key up creates it, so a board without any rounds is passed to the index as an
    // empty list instead of being left out.
    for (const std::string& k : currentPeriodKeys(nowMs)) boards[k];
    const auto keys = periodKeys(nowMs);
    storage_->forEachBest({keys.begin(), keys.end()},
                          [&](const std::string& key, const RankKey& k) { boards[key].push_back(k); });
    return boards;
}

// Fills the index at startup, before requests or workers exist: old boards are dropped first, then
// the best entries are loaded from storage. Later repairs go through mergeIndex.
void LeaderboardServer::rebuildIndex() {
    const std::int64_t t = now();
    const auto seen = index_->disruptions();
    index_->retain(currentPeriodKeys(t));
    index_->load(currentBests(t));
    indexDisruptions_ = seen;
    indexStale_ = false;
    std::lock_guard lock(periodMutex_);
    indexedDay_ = utcDay(t);
}

void LeaderboardServer::mergeIndex() {
    std::lock_guard lock(mergeMutex_);
    // The count is read before storage is. A disruption that happens while the entries are being
    // merged leaves the index's count ahead of `seen`, and the next watchIndex then merges again.
    const auto seen = index_->disruptions();
    // Cleared before the merge, not after it, so a put that fails on another worker meanwhile can
    // set the flag again without it being lost.
    indexStale_ = false;
    try {
        index_->merge(currentBests(now()));
        indexDisruptions_ = seen;
    } catch (const std::exception&) {
        indexStale_ = true;  // tried again after the next accepted round
    }
}

// Called after an accepted round. It repairs the index when a put or merge failed, or when the
// index reports more disruptions than at the last fill.
void LeaderboardServer::watchIndex() {
    if (indexStale_ || index_->disruptions() != indexDisruptions_) mergeIndex();
}

// Decides one claimed round: reject, retry or accept. r.attempts goes along with each of these
// calls to storage, so a worker whose claim was taken over can be told apart from the present
// holder. The time check compares wall time with game time: a replay lasting 90 game seconds that
// arrives 80 seconds after its ticket was issued is rejected, however right its score.
void LeaderboardServer::verifyOne(const Job& job) {
    const Round& r = job.round;
    auto rejectWith = [&](const std::string& reason, const char* label) {
        storage_->reject(r.id, r.attempts, reason, now());
        metrics_.add(std::string("pulpblade_rounds_verified_total{outcome=\"") + label + "\"}");
    };
    Verifier& v = *config_.verifier;
    if (!v.supports(r.simVersion)) return rejectWith("other version", "version");
    Verdict verdict;
    try {
        // Mode and seed are those of the stored round; submitRound passes on a ticket id and no
        // mode or seed, so a client cannot choose them for its replay.
        verdict = v.verify({r.mode, r.seed, r.simVersion, r.claimedScore, job.replay});
    } catch (const std::exception& e) {
        // An exception says nothing about the replay, so it counts as a failed try and not as a
        // rejection.
        verdict = {Verdict::Kind::Unavailable, 0, 0.0, e.what()};
    }
    switch (verdict.kind) {
        case Verdict::Kind::Unavailable:
            // The round gets another try, with maxAttempts as the bound on how many.
            storage_->retry(r.id, r.attempts, config_.maxAttempts, verdict.reason);
            metrics_.add("pulpblade_rounds_verified_total{outcome=\"retry\"}");
            return;
        case Verdict::Kind::Unreadable: return rejectWith("unreadable replay: " + verdict.reason, "unreadable");
        case Verdict::Kind::Reproduced: break;
    }
    // The scores have to be equal; a claim below what the replay scores is rejected as well.
    if (verdict.score != r.claimedScore)
        return rejectWith("the replay scores " + std::to_string(verdict.score) + ", not the claimed " +
                              std::to_string(r.claimedScore),
                          "differs");
    // A round cannot reach the server sooner after its ticket than the game time it took:
    // a faster one was played with time slowed down.
    if (static_cast<double>(r.submittedMs - r.ticketIssuedMs) < verdict.gameSeconds * 1000.0)
        return rejectWith("submitted sooner than the round takes to play", "too fast");
    const std::int64_t t = now();
    // Both this and the list of keys use the one `t`, so a midnight passing during the call cannot
    // make them disagree.
    pruneOldPeriods(t);
    const auto current = currentPeriodKeys(t);
    // Updates for a period that is no longer current are left out of the index, since
    // pruneOldPeriods has removed its board; storage is still told to accept the round. Index
    // errors are caught inside the callback so they do not make accept() fail.
    const bool mine = storage_->accept(r.id, r.attempts, verdict.score, t, [&](const std::vector<IndexUpdate>& updates) {
        try {
            for (const IndexUpdate& u : updates)
                if (std::find(current.begin(), current.end(), u.key) != current.end()) index_->put(u.key, u.entry);
        } catch (const std::exception&) {
            // Storage holds the round; the index gets it back from there.
            indexStale_ = true;
        }
    });
    if (!mine) return;  // the claim was taken over: another worker decides
    watchIndex();
    metrics_.add("pulpblade_rounds_verified_total{outcome=\"accepted\"}");
}

// Claims and decides up to `max` rounds and returns how many it handled, whatever the outcome.
// While the verifier is not ready nothing is claimed, so waiting rounds use up no attempts.
std::size_t LeaderboardServer::verifyQueued(std::size_t max) {
    std::size_t n = 0;
    if (!config_.verifier->ready()) return 0;
    // Each round at most once a call: one that goes back to the queue waits for the next.
    std::int64_t after = 0;
    while (n < max) {
        auto job = storage_->claimNext(after, now());
        if (!job) break;
        after = job->round.id;
        verifyOne(*job);
        ++n;
    }
    return n;
}

// One worker's life: take a round, decide it, and go straight on to the next; sleep when there was
// none. With a shared database it also returns expired claims of other processes to the queue.
void LeaderboardServer::workerLoop() {
    const bool shared = !config_.postgres.empty();
    auto lastSweep = std::chrono::steady_clock::now();
    while (!stopping_) {
        std::uint64_t seen = 0;
        {
            std::lock_guard lock(queueMutex_);
            seen = submitted_;
        }
        try {
            // Looks four times per lease: a lease of 60000 ms gives a sweep about every 15
            // seconds, so an abandoned round waits at most about a quarter longer than its lease.
            if (shared &&
                std::chrono::steady_clock::now() - lastSweep > std::chrono::milliseconds(config_.claimLeaseMs / 4)) {
                // A worker process that died mid-job left its round verifying: after the lease it is queued again.
                lastSweep = std::chrono::steady_clock::now();
                storage_->requeueInterrupted(now() - config_.claimLeaseMs);
            }
            if (verifyQueued(1) > 0) continue;
        } catch (const std::exception&) {
            // Storage is away (a restarting database): the round stays claimed or queued, and is tried later.
        }
        // A round submitted since `seen` wakes the worker at once, even one that came before the wait;
        // rounds other processes queue are polled for.
        std::unique_lock lock(queueMutex_);
        // The timeout also covers rounds that were put back for another try, as those raise no
        // counter. The condition is tested again at each wake, so a stray one does no harm.
        queueWake_.wait_for(lock, shared ? std::chrono::milliseconds(100) : std::chrono::milliseconds(1000),
                            [&] { return stopping_.load() || submitted_ != seen; });
    }
}

void LeaderboardServer::roundStatus(const httplib::Request& req, httplib::Response& res) {
    const auto player = storage_->playerByPublicId(req.matches[1].str());
    if (!player) return refuse(res, 404, "unknown player");
    const auto r = storage_->round(player->id, req.matches[2].str());
    if (!r) return refuse(res, 404, "unknown round");
    json out = {{"roundId", r->clientId},
                {"mode", r->mode},
                {"board", r->board},
                {"state", r->state},
                {"claimedScore", r->claimedScore},
                {"verifiedScore", r->verifiedScore ? json(*r->verifiedScore) : json(nullptr)}};
    // A queued round may hold the reason of a failed try; it is withheld until the round has
    // reached another state.
    if (!r->reason.empty() && r->state != state::queued) out["reason"] = r->reason;
    if (r->state == state::accepted) {
        json ranks = json::object();
        const std::int64_t t = now();
        pruneOldPeriods(t);
        for (Period p : {Period::AllTime, Period::Week, Period::Today}) {
            // Daily boards exist for today alone, so asking for their week or all-time rank is
            // skipped.
            if (isDailyBoard(r->board) && p != Period::Today) continue;
            const auto ranked = index_->rankOf(boardKey(r->board, periodKey(p, t)), r->player);
            // The index holds a player's best entry on a board. If another round of the player
            // stands there, this one gets no rank for that period, and `ranks` may stay empty.
            if (ranked && ranked->key.round == r->id) ranks[periodName(p)] = ranked->rank;
        }
        out["ranks"] = ranks;
    }
    reply(res, 200, out);
}

namespace {

// The board a request names: its name and period for the answer, and the key for the index.
struct BoardRef {
    std::string board;
    Period period;
    std::string key;
};

// Shared by the board handlers; like authenticate(), it has already answered when it returns
// nothing. nowMs comes from the caller, so the key belongs to the same moment as the pruning
// before it. "daily-arcade" with any period but today is a 404.
std::optional<BoardRef> boardOf(const httplib::Request& req, httplib::Response& res, std::int64_t nowMs) {
    const std::string board = req.matches[1].str();
    const auto period = periodFromName(req.matches[2].str());
    if (!isBoard(board) || !period || (isDailyBoard(board) && *period != Period::Today)) {
        refuse(res, 404, "unknown board");
        return std::nullopt;
    }
    return BoardRef{board, *period, boardKey(board, periodKey(*period, nowMs))};
}

// A missing parameter gives the fallback, while one that is zero, too large or no number gives
// nothing, so the caller answers 400 instead of quietly adjusting it.
std::optional<std::size_t> sizeParam(const httplib::Request& req, const char* name, std::size_t fallback, std::size_t max) {
    if (!req.has_param(name)) return fallback;
    auto v = parseNumber<std::size_t>(req.get_param_value(name));
    if (!v || *v < 1 || *v > max) return std::nullopt;
    return v;
}

}  // namespace

void LeaderboardServer::boardTop(const httplib::Request& req, httplib::Response& res) {
    const std::int64_t t = now();
    pruneOldPeriods(t);
    auto ref = boardOf(req, res, t);
    if (!ref) return;
    const auto limit = sizeParam(req, "limit", 50, kTopLimit);
    if (!limit) return refuse(res, 400, "limit must be 1 to 100");
    std::optional<RankKey> after;
    if (req.has_param("after")) {
        after = parseCursor(req.get_param_value("after"));
        if (!after) return refuse(res, 400, "malformed cursor");
    }
    const auto entries = index_->page(ref->key, *limit, after);
    json list = json::array();
    for (const Ranked& e : entries) {
        const auto p = storage_->playerById(e.key.player);
        const auto r = storage_->roundById(e.key.round);
        // The index and storage are read one after the other, so a player deleted in between can
        // still be listed in the page. Such an entry is left out and the other ranks stay as they
        // are.
        if (!p || !r) continue;
        list.push_back({{"rank", e.rank},
                        {"player", p->publicId},
                        {"name", p->shownName()},
                        {"score", e.key.score},
                        {"roundId", r->clientId}});
    }
    json out = {{"board", ref->board},
                {"period", periodName(ref->period)},
                {"entries", list},
                {"total", index_->size(ref->key)}};
    // Judged by what the index returned, not by `list`, so a skipped entry does not end the paging
    // early. With 100 players and a limit of 50, the second page is full and still gives a cursor;
    // the third is empty and gives null.
    out["next"] = entries.size() == *limit ? json(cursorOf(entries.back().key)) : json(nullptr);
    reply(res, 200, out);
}

void LeaderboardServer::boardAround(const httplib::Request& req, httplib::Response& res) {
    const std::int64_t t = now();
    pruneOldPeriods(t);
    auto ref = boardOf(req, res, t);
    if (!ref) return;
    const auto radius = sizeParam(req, "radius", 5, 50);
    if (!radius) return refuse(res, 400, "radius must be 1 to 50");
    const auto player = storage_->playerByPublicId(req.matches[3].str());
    if (!player) return refuse(res, 404, "unknown player");
    json list = json::array();
    for (const Ranked& e : index_->around(ref->key, player->id, *radius)) {
        const auto p = storage_->playerById(e.key.player);
        const auto r = storage_->roundById(e.key.round);
        // Left out for the same reason as in boardTop: storage no longer has the player or the
        // round.
        if (!p || !r) continue;
        list.push_back({{"rank", e.rank},
                        {"player", p->publicId},
                        {"name", p->shownName()},
                        {"score", e.key.score},
                        {"roundId", r->clientId}});
    }
    reply(res, 200, {{"board", ref->board}, {"period", periodName(ref->period)}, {"entries", list}});
}

void LeaderboardServer::boardPlayers(const httplib::Request& req, httplib::Response& res) {
    const std::int64_t t = now();
    pruneOldPeriods(t);
    auto ref = boardOf(req, res, t);
    if (!ref) return;
    const std::string ids = req.get_param_value("ids");
    std::vector<std::string> wanted;
    for (std::size_t at = 0; at < ids.size();) {
        // A missing comma gives npos, which min() turns into the end of the text. "a,b" is cut at
        // 1 and at 3, and then `at` is 4 and the loop ends. A trailing comma adds nothing, but
        // "a,,b" yields an empty id, which the pattern below refuses.
        const std::size_t comma = std::min(ids.find(',', at), ids.size());
        wanted.push_back(ids.substr(at, comma - at));
        at = comma + 1;
    }
    if (wanted.empty() || wanted.size() > kTopLimit) return refuse(res, 400, "ids: 1 to 100 player ids");
    json list = json::array();
    for (const std::string& id : wanted) {
        if (!matches(id, kPlayerId)) return refuse(res, 400, "malformed player id");
        const auto p = storage_->playerByPublicId(id);
        const auto ranked = p ? index_->rankOf(ref->key, p->id) : std::nullopt;
        // An unknown player and one without an entry on this board get the same null rank, so the
        // answer has one entry for each id, in the order asked.
        if (!ranked) {
            list.push_back({{"player", id}, {"rank", nullptr}});
            continue;
        }
        list.push_back({{"player", id}, {"name", p->shownName()}, {"rank", ranked->rank}, {"score", ranked->key.score}});
    }
    reply(res, 200, {{"board", ref->board}, {"period", periodName(ref->period)}, {"entries", list}});
}

void LeaderboardServer::replay(const httplib::Request& req, httplib::Response& res) {
    const auto player = storage_->playerByPublicId(req.matches[1].str());
    const auto r = player ? storage_->round(player->id, req.matches[2].str()) : std::nullopt;
    if (!r || r->state != state::accepted) return refuse(res, 404, "no such replay");
    // Shown for the entries of the top of a current board only.
    const std::int64_t t = now();
    pruneOldPeriods(t);
    bool shown = false;
    for (Period p : {Period::AllTime, Period::Week, Period::Today}) {
        const auto ranked = index_->rankOf(boardKey(r->board, periodKey(p, t)), r->player);
        // The round has to be the player's standing entry and within the first 100. One later
        // beaten by the same player's better round is no longer shown.
        if (ranked && ranked->key.round == r->id && ranked->rank <= static_cast<std::int64_t>(kTopLimit)) shown = true;
    }
    const auto bytes = shown ? storage_->replay(r->id) : std::nullopt;
    // The same answer as for an unknown round, so it does not tell whether a round exists outside
    // the top.
    if (!bytes) return refuse(res, 404, "no such replay");
    res.status = 200;
    res.set_content(std::string(bytes->begin(), bytes->end()), "application/octet-stream");
}

// Needs no signature. timeMs lets a client with a wrong clock correct the time it signs with, and
// ticketKey is the public half of the key that signs tickets, so clients can check them.
void LeaderboardServer::health(const httplib::Request&, httplib::Response& res) {
    reply(res, 200,
          {{"status", "ok"},
           {"verifier", config_.verifier->ready() ? "ready" : "pending"},
           {"timeMs", now()},
           {"ticketKey", toHex(storage_->serverKey().publicKey)}});
}

// Joins the running counters with values read from storage and the index at the moment of the
// request.
void LeaderboardServer::metrics(const httplib::Request&, httplib::Response& res) {
    const StorageCounts c = storage_->counts();
    const std::string text = metrics_.text({{"pulpblade_players", c.players},
                                            {"pulpblade_rounds_queued", c.queued},
                                            {"pulpblade_index_entries", static_cast<std::int64_t>(index_->entries())},
                                            {"pulpblade_replays_stored", c.replays}});
    res.status = 200;
    res.set_content(text, "text/plain; version=0.0.4");
}

}  // namespace pbs
