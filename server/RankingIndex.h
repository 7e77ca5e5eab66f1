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

/// Whole boards as read from storage: every key named is replaced (an empty list empties it).
using BoardEntries = std::map<std::string, std::vector<RankKey>>;

/// The ranking index: where ranks come from, never a count over the table. Two back ends, in
/// memory and Redis sorted sets; both are rebuilt from storage, the source of truth.
class RankingIndex {
public:
    virtual ~RankingIndex() = default;
    /// Sets a player's entry on `board` (e.g. "arcade|week:2025-W03"), replacing any older one.
    virtual void put(const std::string& board, const RankKey& key) = 0;
    virtual void remove(const std::string& board, std::int64_t player) = 0;
    /// Removes a player from every current board.
    virtual void removePlayer(std::int64_t player) = 0;
    /// The boards that are current (this day and week); others may be dropped.
    virtual void retain(const std::vector<std::string>& keep) = 0;
    virtual void clear() = 0;
    /// Replaces the boards named in `boards` with their entries, each as one step.
    virtual void load(const BoardEntries& boards) = 0;
    /// Adds the entries without lowering any (a best only grows): restores writes an index
    /// lost while storage kept them.
    virtual void merge(const BoardEntries& boards) = 0;
    /// Counts the times the index may have lost writes (a node that failed over); a change
    /// asks for a `merge` from storage.
    virtual std::uint64_t disruptions() const { return 0; }

    virtual std::optional<Ranked> rankOf(const std::string& board, std::int64_t player) const = 0;
    /// Up to `count` entries after `after` (from the top when empty).
    virtual std::vector<Ranked> page(const std::string& board, std::size_t count,
                                     std::optional<RankKey> after = {}) const = 0;
    /// The player's entry with up to `radius` entries above and below it; empty if not on the board.
    virtual std::vector<Ranked> around(const std::string& board, std::int64_t player, std::size_t radius) const = 0;
    virtual std::size_t size(const std::string& board) const = 0;
    virtual std::size_t entries() const = 0;
};

/// The in-memory index: one order-statistics tree per board and period key, so a rank costs a
/// logarithm. Thread-safe.
class MemoryRankingIndex final : public RankingIndex {
public:
    void put(const std::string& board, const RankKey& key) override;
    void remove(const std::string& board, std::int64_t player) override;
    void removePlayer(std::int64_t player) override;
    /// Drops every board whose key is not in `keep`, e.g. past days and weeks.
    void retain(const std::vector<std::string>& keep) override;
    void clear() override;
    void load(const BoardEntries& boards) override;
    void merge(const BoardEntries& boards) override;

    std::optional<Ranked> rankOf(const std::string& board, std::int64_t player) const override;
    std::vector<Ranked> page(const std::string& board, std::size_t count, std::optional<RankKey> after = {}) const override;
    std::vector<Ranked> around(const std::string& board, std::int64_t player, std::size_t radius) const override;
    std::size_t size(const std::string& board) const override;
    std::size_t entries() const override;

private:
    using Tree = __gnu_pbds::tree<RankKey, __gnu_pbds::null_type, std::less<RankKey>, __gnu_pbds::rb_tree_tag,
                                  __gnu_pbds::tree_order_statistics_node_update>;
    struct Board {
        Tree tree;
        std::unordered_map<std::int64_t, RankKey> byPlayer;
    };
    void putLocked(const std::string& board, const RankKey& key, bool onlyBetter);
    const Board* find(const std::string& board) const;
    std::vector<Ranked> slice(const Board& b, std::size_t from, std::size_t count) const;

    mutable std::shared_mutex mutex_;
    std::map<std::string, std::unique_ptr<Board>> boards_;
};

}  // namespace pbs
