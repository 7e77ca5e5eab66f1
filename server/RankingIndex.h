#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

namespace pbs {

/// One player's place on a board. Order: higher score first; on equal scores the earlier round
/// (smaller round sequence) first.
struct RankKey {
    std::int64_t score = 0;
    std::int64_t round = 0;  ///< the round's sequence number: smaller was submitted earlier
    std::int64_t player = 0;
    bool operator<(const RankKey& o) const {
        if (score != o.score) return score > o.score;
        if (round != o.round) return round < o.round;
        return player < o.player;
    }
    bool operator==(const RankKey&) const = default;
};

struct Ranked {
    std::int64_t rank = 0;  ///< 1 for the top
    RankKey key;
};

/// The in-memory ranking index: one order-statistics tree per board and period key, so a rank
/// costs a logarithm, never a count over the table. Thread-safe; rebuilt from storage at start.
class RankingIndex {
public:
    /// Sets a player's entry on `board` (e.g. "arcade|week:2025-W03"), replacing any older one.
    void put(const std::string& board, const RankKey& key);
    void remove(const std::string& board, std::int64_t player);
    /// Removes a player from every board.
    void removePlayer(std::int64_t player);
    /// Drops every board whose key is not in `keep`, e.g. past days and weeks.
    void retain(const std::vector<std::string>& keep);
    void clear();

    std::optional<Ranked> rankOf(const std::string& board, std::int64_t player) const;
    /// Up to `count` entries after `after` (from the top when empty).
    std::vector<Ranked> page(const std::string& board, std::size_t count, std::optional<RankKey> after = {}) const;
    /// The player's entry with up to `radius` entries above and below it; empty if not on the board.
    std::vector<Ranked> around(const std::string& board, std::int64_t player, std::size_t radius) const;
    std::size_t size(const std::string& board) const;
    std::size_t entries() const;

private:
    using Tree = __gnu_pbds::tree<RankKey, __gnu_pbds::null_type, std::less<RankKey>, __gnu_pbds::rb_tree_tag,
                                  __gnu_pbds::tree_order_statistics_node_update>;
    struct Board {
        Tree tree;
        std::unordered_map<std::int64_t, RankKey> byPlayer;
    };
    const Board* find(const std::string& board) const;
    std::vector<Ranked> slice(const Board& b, std::size_t from, std::size_t count) const;

    mutable std::shared_mutex mutex_;
    std::map<std::string, std::unique_ptr<Board>> boards_;
};

}  // namespace pbs
