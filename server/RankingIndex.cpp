/*
 * Keeps each board twice, as a tree sorted by key and as a map from player to that same key: the
 * map finds a player's entry, and the tree turns it into a rank or a run of neighbours. The two
 * must change together, or an entry would be ranked but not findable by player. Writers hold the
 * mutex exclusively and public readers share it; putLocked, find and slice take no lock and rely
 * on their caller's.
 */
#include "RankingIndex.h"

#include <algorithm>
#include <mutex>

namespace pbs {

void MemoryRankingIndex::put(const std::string& board, const RankKey& key) {
    std::unique_lock lock(mutex_);
    putLocked(board, key, false);
}

// Creates the board on first use. With onlyBetter, a stored score of 50 stays when 40 arrives;
// without it, the 40 replaces the 50.
void MemoryRankingIndex::putLocked(const std::string& board, const RankKey& key, bool onlyBetter) {
    auto& b = boards_[board];
    if (!b) b = std::make_unique<Board>();
    if (auto it = b->byPlayer.find(key.player); it != b->byPlayer.end()) {
        // "Better" is earlier in the board's order: a higher score, or the same from an earlier round.
        if (onlyBetter && !(key < it->second)) return;
        // The map holds the old key by which the tree entry is found, so the erase must come
        // before the overwrite.
        b->tree.erase(it->second);
        it->second = key;
    } else {
        b->byPlayer.emplace(key.player, key);
    }
    b->tree.insert(key);
}

void MemoryRankingIndex::remove(const std::string& board, std::int64_t player) {
    std::unique_lock lock(mutex_);
    auto found = boards_.find(board);
    if (found == boards_.end()) return;
    Board& b = *found->second;
    if (auto it = b.byPlayer.find(player); it != b.byPlayer.end()) {
        b.tree.erase(it->second);
        b.byPlayer.erase(it);
    }
}

void MemoryRankingIndex::removePlayer(std::int64_t player) {
    std::unique_lock lock(mutex_);
    for (auto& [name, b] : boards_) {
        if (auto it = b->byPlayer.find(player); it != b->byPlayer.end()) {
            b->tree.erase(it->second);
            b->byPlayer.erase(it);
        }
    }
}

void MemoryRankingIndex::retain(const std::vector<std::string>& keep) {
    std::unique_lock lock(mutex_);
    std::erase_if(boards_,
                  [&](const auto& entry) { return std::find(keep.begin(), keep.end(), entry.first) == keep.end(); });
}

void MemoryRankingIndex::clear() {
    std::unique_lock lock(mutex_);
    boards_.clear();
}

void MemoryRankingIndex::load(const BoardEntries& boards) {
    std::unique_lock lock(mutex_);
    for (const auto& [name, list] : boards) {
        // Dropping the board first means that an empty list leaves it absent and that players
        // missing from the list do not linger.
        boards_.erase(name);
        for (const RankKey& k : list) putLocked(name, k, false);
    }
}

void MemoryRankingIndex::merge(const BoardEntries& boards) {
    std::unique_lock lock(mutex_);
    for (const auto& [name, list] : boards)
        for (const RankKey& k : list) putLocked(name, k, true);
}

// The pointer is good only while the caller holds the lock, since a writer may destroy the board.
const MemoryRankingIndex::Board* MemoryRankingIndex::find(const std::string& board) const {
    auto it = boards_.find(board);
    return it == boards_.end() ? nullptr : it->second.get();
}

std::vector<Ranked> MemoryRankingIndex::slice(const Board& b, std::size_t from, std::size_t count) const {
    std::vector<Ranked> out;
    // A position at or past the end gives end(), so the result is then empty.
    auto it = b.tree.find_by_order(from);
    for (std::size_t i = 0; i < count && it != b.tree.end(); ++i, ++it)
        out.push_back({static_cast<std::int64_t>(from + i + 1), *it});
    return out;
}

std::optional<Ranked> MemoryRankingIndex::rankOf(const std::string& board, std::int64_t player) const {
    std::shared_lock lock(mutex_);
    const Board* b = find(board);
    if (!b) return std::nullopt;
    auto it = b->byPlayer.find(player);
    if (it == b->byPlayer.end()) return std::nullopt;
    return Ranked{static_cast<std::int64_t>(b->tree.order_of_key(it->second) + 1), it->second};
}

std::vector<Ranked> MemoryRankingIndex::page(const std::string& board, std::size_t count,
                                             std::optional<RankKey> after) const {
    std::shared_lock lock(mutex_);
    const Board* b = find(board);
    if (!b) return {};
    std::size_t from = 0;
    if (after) {
        // Everything strictly below the cursor's key, whether or not that entry is still there.
        from = b->tree.order_of_key(*after);
        // With scores 50, 40, 30 and a cursor at 40, from is 1 and becomes 2, so the page starts
        // at 30. If the 40 has gone, position 1 already is the 30.
        if (b->tree.find(*after) != b->tree.end()) ++from;
    }
    return slice(*b, from, count);
}

std::vector<Ranked> MemoryRankingIndex::around(const std::string& board, std::int64_t player, std::size_t radius) const {
    std::shared_lock lock(mutex_);
    const Board* b = find(board);
    if (!b) return {};
    auto it = b->byPlayer.find(player);
    if (it == b->byPlayer.end()) return {};
    const std::size_t at = b->tree.order_of_key(it->second);
    // Positions are unsigned, so the start is clamped at 0: position 2 with radius 5 gives from 0
    // and 8 entries, position 10 with radius 3 gives from 7 and 7 entries.
    const std::size_t from = at > radius ? at - radius : 0;
    return slice(*b, from, at - from + radius + 1);
}

std::size_t MemoryRankingIndex::size(const std::string& board) const {
    std::shared_lock lock(mutex_);
    const Board* b = find(board);
    return b ? b->tree.size() : 0;
}

std::size_t MemoryRankingIndex::entries() const {
    std::shared_lock lock(mutex_);
    std::size_t n = 0;
    for (const auto& [name, b] : boards_) n += b->tree.size();
    return n;
}

}  // namespace pbs
