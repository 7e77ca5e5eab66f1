#pragma once
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct redisContext;

/// A Redis client for one node or a Cluster found from any seed node, over hiredis (which has
/// no Cluster support of its own): the slot map, CRC16 key slots, MOVED and ASK redirections and
/// reconnecting are done here. Thread-safe; each call borrows a pooled connection.
namespace pbs {

struct RedisError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct RedisReply {
    enum class Type { Nil, Integer, String, Status, Array, Error };
    Type type = Type::Nil;
    long long integer = 0;
    std::string str;
    std::vector<RedisReply> elements;
    bool isError() const { return type == Type::Error; }
};

class RedisClient {
public:
    /// `seeds`: "HOST:PORT[,HOST:PORT…]". Throws RedisError when no seed answers.
    explicit RedisClient(const std::string& seeds, std::chrono::milliseconds retryFor = std::chrono::seconds(20));
    ~RedisClient();
    RedisClient(const RedisClient&) = delete;
    RedisClient& operator=(const RedisClient&) = delete;

    /// Runs the commands, in order, on the node that serves `key`'s slot (every command must
    /// touch that slot alone). Redirections, a node that went away and a cluster that is failing
    /// over are retried for up to `retryFor`; then RedisError. Replies that are errors of the
    /// command itself are returned as they are.
    std::vector<RedisReply> run(std::string_view key, const std::vector<std::vector<std::string>>& commands);
    RedisReply run(std::string_view key, const std::vector<std::string>& command);

    bool cluster() const { return cluster_; }
    /// How many times a node was lost or the slots moved: writes may have been lost then.
    std::uint64_t disruptions() const { return disruptions_.load(); }

    /// The Cluster's slot of a key: CRC16 of its hash tag (the text inside the first {…}) or of all of it.
    static unsigned slotOf(std::string_view key);

private:
    redisContext* borrow(const std::string& address);
    void giveBack(const std::string& address, redisContext* c);
    void refreshSlots();
    std::string nodeOf(unsigned slot) const;

    std::vector<std::string> seeds_;
    std::chrono::milliseconds retryFor_;
    bool cluster_ = false;
    std::atomic<std::uint64_t> disruptions_{0};

    mutable std::shared_mutex slotsMutex_;
    std::vector<std::string> slots_;  ///< 16384 addresses "host:port"
    std::vector<std::string> known_;  ///< every node seen, to find the map again from any of them
    std::mutex refreshMutex_;

    std::mutex poolMutex_;
    std::map<std::string, std::vector<redisContext*>> idle_;
};

}  // namespace pbs
