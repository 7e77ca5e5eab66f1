/*
 * Keeps leaderboards in Redis sorted sets, packing the game score and the round into the one
 * number a member is sorted by. Writes encode a RankKey and reads decode it again, all through
 * RedisClient::run with the board's key. page() and around() first work out a position, then share
 * range(). boards_, guarded by boardsMutex_, lists the boards this object has written or was told
 * to retain; removePlayer(), clear() and entries() cover just those.
 */
#include "RedisRankingIndex.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace pbs {

namespace {

// Each game score owns 2^32 consecutive values, one per round, so a round must lie below 2^32.
// With scores up to 2^21 - 1 the largest packed value is 2^53 - 1, which a double still holds
// exactly.
constexpr std::int64_t kRoundSpan = std::int64_t{1} << 32;
constexpr std::size_t kBatch = 1000;  ///< members per ZADD when loading

// Past days and weeks are not served: their sets go by themselves.
constexpr std::int64_t kDayKeepMs = 3LL * 86400 * 1000;
constexpr std::int64_t kWeekKeepMs = 15LL * 86400 * 1000;

// The lifetime follows from the period named in the board: "arcade|week:2025-W03" gets fifteen
// days. Zero means no expiry, and callers then send no PEXPIRE.
std::int64_t keepMs(const std::string& board) {
    if (board.find("|day:") != std::string::npos) return kDayKeepMs;
    if (board.find("|week:") != std::string::npos) return kWeekKeepMs;
    return 0;
}

std::int64_t toInt(const std::string& text) {
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) throw RedisError("not a number from Redis: " + text);
    return v;
}

// Hands back the reference it was given, so a caller that passes a temporary has to copy the reply
// within the same statement, as range() does.
const RedisReply& checked(const RedisReply& r) {
    if (r.isError()) throw RedisError("Redis: " + r.str);
    return r;
}

}  // namespace

RedisRankingIndex::RedisRankingIndex(const std::string& seeds, std::string prefix)
    : redis_(std::make_unique<RedisClient>(seeds)), prefix_(std::move(prefix)) {}

std::string RedisRankingIndex::keyOf(const std::string& board) const { return prefix_ + ":{" + board + "}"; }

// The round is stored reversed so that a smaller one gives a larger number: score 2 in round 5
// becomes 2 * 4294967296 + 4294967290 = 12884901882, and round 6 gives one less. A value out of
// range throws, since it would spill into a neighbouring score.
std::string RedisRankingIndex::encode(const RankKey& k) {
    if (k.score < 0 || k.score > kRedisMaxScore || k.round < 0 || k.round >= kRoundSpan)
        throw RedisError("a score or round the index cannot hold: " + std::to_string(k.score) + ", round " +
                         std::to_string(k.round));
    return std::to_string(k.score * kRoundSpan + (kRoundSpan - 1 - k.round));
}

RankKey RedisRankingIndex::decode(const std::string& score, const std::string& member) {
    // Redis writes the double with 17 digits: exact for every value below 2^53.
    const double d = std::strtod(score.c_str(), nullptr);
    // Undoes encode(): 12884901882 / 2^32 gives score 2 and leaves 4294967290, and 4294967295
    // minus that is round 5.
    const auto v = static_cast<std::int64_t>(std::llround(d));
    return {v / kRoundSpan, kRoundSpan - 1 - v % kRoundSpan, toInt(member)};
}

std::vector<std::string> RedisRankingIndex::boards() const {
    std::lock_guard lock(boardsMutex_);
    return {boards_.begin(), boards_.end()};
}

// Without GT, ZADD overwrites the player's entry even with a lower score. Each put starts the
// board's expiry anew, and the board is remembered only once every reply has passed checked().
void RedisRankingIndex::put(const std::string& board, const RankKey& key) {
    const std::string k = keyOf(board);
    std::vector<std::vector<std::string>> cmds{{"ZADD", k, encode(key), std::to_string(key.player)}};
    if (const auto keep = keepMs(board)) cmds.push_back({"PEXPIRE", k, std::to_string(keep)});
    // A replica that holds the write before it is called done: a master killed at once loses nothing.
    if (redis_->cluster()) cmds.push_back({"WAIT", "1", "50"});
    for (const auto& r : redis_->run(k, cmds)) checked(r);
    std::lock_guard lock(boardsMutex_);
    boards_.insert(board);
}

void RedisRankingIndex::remove(const std::string& board, std::int64_t player) {
    const std::string k = keyOf(board);
    checked(redis_->run(k, std::vector<std::string>{"ZREM", k, std::to_string(player)}));
}

void RedisRankingIndex::removePlayer(std::int64_t player) {
    for (const std::string& b : boards()) remove(b, player);
}

void RedisRankingIndex::retain(const std::vector<std::string>& keep) {
    std::lock_guard lock(boardsMutex_);
    boards_ = {keep.begin(), keep.end()};
}

void RedisRankingIndex::clear() {
    for (const std::string& b : boards()) {
        const std::string k = keyOf(b);
        checked(redis_->run(k, std::vector<std::string>{"DEL", k}));
    }
}

void RedisRankingIndex::write(const BoardEntries& boards, bool replace) {
    for (const auto& [board, list] : boards) {
        const std::string k = keyOf(board);
        // A rebuild fills a copy beside the board (the same hash tag, so the same node) and swaps
        // it in with RENAME: readers see the old board or the new one, never half of it.
        const std::string target = replace ? k + ":rebuild" : k;
        std::vector<std::vector<std::string>> cmds;
        // Clears what an interrupted rebuild may have left, which would otherwise be swapped in
        // with the new entries.
        if (replace) cmds.push_back({"DEL", target});
        for (std::size_t at = 0; at < list.size(); at += kBatch) {
            std::vector<std::string> zadd{"ZADD", target};
            // GT: a merge never lowers an entry, since a best only grows.
            if (!replace) zadd.push_back("GT");
            for (std::size_t i = at; i < std::min(list.size(), at + kBatch); ++i) {
                zadd.push_back(encode(list[i]));
                zadd.push_back(std::to_string(list[i].player));
            }
            cmds.push_back(std::move(zadd));
        }
        // RENAME fails when its source does not exist, and an empty list never creates the copy,
        // so the board itself is deleted.
        if (replace)
            cmds.push_back(list.empty() ? std::vector<std::string>{"DEL", k}
                                        : std::vector<std::string>{"RENAME", target, k});
        // Comes after the swap, since RENAME replaces the old key together with its expiry.
        if (const auto keep = keepMs(board); keep && !list.empty()) cmds.push_back({"PEXPIRE", k, std::to_string(keep)});
        if (redis_->cluster()) cmds.push_back({"WAIT", "1", "200"});
        for (const auto& r : redis_->run(k, cmds)) checked(r);
        std::lock_guard lock(boardsMutex_);
        boards_.insert(board);
    }
}

void RedisRankingIndex::load(const BoardEntries& boards) { write(boards, true); }
void RedisRankingIndex::merge(const BoardEntries& boards) { write(boards, false); }

std::optional<Ranked> RedisRankingIndex::rankOf(const std::string& board, std::int64_t player) const {
    const std::string k = keyOf(board), m = std::to_string(player);
    const auto replies = redis_->run(k, std::vector<std::vector<std::string>>{{"ZREVRANK", k, m}, {"ZSCORE", k, m}});
    if (checked(replies[0]).type != RedisReply::Type::Integer || checked(replies[1]).type != RedisReply::Type::String)
        return std::nullopt;
    return Ranked{replies[0].integer + 1, decode(replies[1].str, m)};
}

// Both ends are positions from the top, counted from 0 and included. The reply alternates member
// and score, so with from = 10 the first pair becomes rank 11 and the second rank 12.
std::vector<Ranked> RedisRankingIndex::range(const std::string& board, std::int64_t from, std::int64_t to) const {
    const std::string k = keyOf(board);
    const RedisReply r = checked(redis_->run(k, std::vector<std::string>{"ZRANGE", k, std::to_string(from),
                                                                         std::to_string(to), "REV", "WITHSCORES"}));
    std::vector<Ranked> out;
    for (std::size_t i = 0; i + 1 < r.elements.size(); i += 2)
        out.push_back({from + static_cast<std::int64_t>(i / 2) + 1, decode(r.elements[i + 1].str, r.elements[i].str)});
    return out;
}

std::vector<Ranked> RedisRankingIndex::page(const std::string& board, std::size_t count,
                                            std::optional<RankKey> after) const {
    if (count == 0) return {};
    std::int64_t from = 0;
    if (after) {
        // The entries strictly above the cursor come before the page, whether or not its own
        // entry is still there. A cursor past what the encoding holds is past every entry.
        const std::string k = keyOf(board);
        RankKey c = *after;
        c.score = std::clamp<std::int64_t>(c.score, 0, kRedisMaxScore);
        c.round = std::clamp<std::int64_t>(c.round, 0, kRoundSpan - 1);
        // The count includes the cursor's own entry if it is still there: at rank 3 it gives 3,
        // and position 3 is rank 4. If that entry is gone the count is 2 and the page starts at
        // the new rank 3.
        const RedisReply n = checked(redis_->run(k, std::vector<std::string>{"ZCOUNT", k, encode(c), "+inf"}));
        from = n.integer;
        if (after->score > kRedisMaxScore) from = 0;
        if (after->score < 0) from = static_cast<std::int64_t>(size(board));
    }
    return range(board, from, from + static_cast<std::int64_t>(count) - 1);
}

std::vector<Ranked> RedisRankingIndex::around(const std::string& board, std::int64_t player, std::size_t radius) const {
    const std::string k = keyOf(board);
    const RedisReply r = checked(redis_->run(k, std::vector<std::string>{"ZREVRANK", k, std::to_string(player)}));
    if (r.type != RedisReply::Type::Integer) return {};
    const std::int64_t at = r.integer, span = static_cast<std::int64_t>(radius);
    // Only the start needs a limit, since Redis cuts a range at the last entry: position 2 with
    // radius 5 asks for 0 to 7.
    return range(board, std::max<std::int64_t>(0, at - span), at + span);
}

std::size_t RedisRankingIndex::size(const std::string& board) const {
    const std::string k = keyOf(board);
    return static_cast<std::size_t>(checked(redis_->run(k, std::vector<std::string>{"ZCARD", k})).integer);
}

std::size_t RedisRankingIndex::entries() const {
    std::size_t n = 0;
    for (const std::string& b : boards()) n += size(b);
    return n;
}

}  // namespace pbs
