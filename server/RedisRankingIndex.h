#pragma once
#include <memory>
#include <mutex>
#include <set>

#include "RankingIndex.h"
#include "RedisClient.h"

/// The ranking index on Redis (one node or a Cluster): one sorted set per board and period,
/// shared by every API process. The key carries the board in a hash tag ("pb:{arcade|all}"), so
/// a board and its rebuild copy live on one node and swap in one step. A member is the player's
/// number; the score holds the game score and the round, so that an earlier round wins a tie.
namespace pbs {

/// Game scores the score encoding can hold (2^21 - 1): the server refuses higher claims.
inline constexpr std::int64_t kRedisMaxScore = (std::int64_t{1} << 21) - 1;

class RedisRankingIndex final : public RankingIndex {
public:
    /// `seeds`: "HOST:PORT[,…]" of one node or any nodes of a Cluster.
    explicit RedisRankingIndex(const std::string& seeds, std::string prefix = "pb");

    void put(const std::string& board, const RankKey& key) override;
    void remove(const std::string& board, std::int64_t player) override;
    void removePlayer(std::int64_t player) override;
    /// Remembers the current boards; past ones expire on their own.
    void retain(const std::vector<std::string>& keep) override;
    void clear() override;
    void load(const BoardEntries& boards) override;
    void merge(const BoardEntries& boards) override;
    std::uint64_t disruptions() const override { return redis_->disruptions(); }

    std::optional<Ranked> rankOf(const std::string& board, std::int64_t player) const override;
    std::vector<Ranked> page(const std::string& board, std::size_t count, std::optional<RankKey> after = {}) const override;
    std::vector<Ranked> around(const std::string& board, std::int64_t player, std::size_t radius) const override;
    std::size_t size(const std::string& board) const override;
    std::size_t entries() const override;

    bool cluster() const { return redis_->cluster(); }
    /// The sorted set of a board: "pb:{arcade|week:2025-W03}".
    std::string keyOf(const std::string& board) const;
    /// Higher first; on equal game scores the smaller round first. Exact in a double.
    static std::string encode(const RankKey& k);
    static RankKey decode(const std::string& score, const std::string& member);

private:
    void write(const BoardEntries& boards, bool replace);
    std::vector<Ranked> range(const std::string& board, std::int64_t from, std::int64_t to) const;
    std::vector<std::string> boards() const;

    std::unique_ptr<RedisClient> redis_;
    std::string prefix_;
    mutable std::mutex boardsMutex_;
    std::set<std::string> boards_;  ///< current boards, for removing a player and counting
};

}  // namespace pbs
