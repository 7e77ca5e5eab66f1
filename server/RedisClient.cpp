/*
 * Sends batches of Redis commands to the node that serves a key's hash slot, over pooled
 * connections. The constructor parses the seed addresses and reads the slot map; run then looks up
 * the node, borrows a connection, exchanges the batch and inspects the replies. Redirections
 * change the target at once, while lost connections and busy nodes lead to a short wait and a new
 * reading of the map, until the deadline passes. A batch can therefore be sent more than once, so
 * its commands must bear repeating.
 */
#include "RedisClient.h"

#include <hiredis.h>

#include <algorithm>
#include <thread>

namespace pbs {

namespace {

constexpr unsigned kSlots = 16384;

// Copies the reply so that the caller can free the hiredis object at once. Strings are copied by
// length and keep any zero bytes; nested arrays recurse. A null pointer or an unlisted type, such
// as nil, yields a default RedisReply.
RedisReply convert(const redisReply* r) {
    RedisReply out;
    if (!r) return out;
    switch (r->type) {
        case REDIS_REPLY_INTEGER:
            out.type = RedisReply::Type::Integer;
            out.integer = r->integer;
            break;
        case REDIS_REPLY_STRING:
            out.type = RedisReply::Type::String;
            out.str.assign(r->str, r->len);
            break;
        case REDIS_REPLY_STATUS:
            out.type = RedisReply::Type::Status;
            out.str.assign(r->str, r->len);
            break;
        case REDIS_REPLY_ERROR:
            out.type = RedisReply::Type::Error;
            out.str.assign(r->str, r->len);
            break;
        case REDIS_REPLY_ARRAY:
            out.type = RedisReply::Type::Array;
            for (std::size_t i = 0; i < r->elements; ++i) out.elements.push_back(convert(r->element[i]));
            break;
        default: break;
    }
    return out;
}

std::pair<std::string, int> splitAddress(const std::string& address) {
    // The last colon splits the address, so a host may itself contain colons.
    const auto colon = address.rfind(':');
    if (colon == std::string::npos || colon == 0) throw RedisError("not HOST:PORT: " + address);
    int port = 0;
    try {
        port = std::stoi(address.substr(colon + 1));
    } catch (const std::exception&) {
        throw RedisError("not HOST:PORT: " + address);
    }
    if (port < 1 || port > 65535) throw RedisError("not HOST:PORT: " + address);
    return {address.substr(0, colon), port};
}

/// Sends the commands on one connection and reads every reply; false when the connection failed.
bool exchange(redisContext* c, const std::vector<std::vector<std::string>>& commands, bool asking,
              std::vector<RedisReply>& replies) {
    // Passes explicit lengths, so arguments may hold spaces or zero bytes. hiredis formats the
    // command into its output buffer here; nothing is sent until a reply is asked for.
    auto append = [c](const std::vector<std::string>& cmd) {
        std::vector<const char*> argv;
        std::vector<std::size_t> lens;
        for (const auto& a : cmd) {
            argv.push_back(a.data());
            lens.push_back(a.size());
        }
        return redisAppendCommandArgv(c, static_cast<int>(argv.size()), argv.data(), lens.data()) == REDIS_OK;
    };
    for (const auto& cmd : commands) {
        // ASKING covers only the command right after it, so each command of the batch needs its
        // own.
        if (asking && !append({"ASKING"})) return false;
        if (!append(cmd)) return false;
    }
    replies.clear();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        void* raw = nullptr;
        // The answer to ASKING is read and dropped, which keeps replies[i] paired with
        // commands[i].
        if (asking) {
            if (redisGetReply(c, &raw) != REDIS_OK) return false;
            freeReplyObject(raw);
        }
        raw = nullptr;
        // After a failure, replies may still be outstanding on the connection, so callers must
        // free it rather than pool it.
        if (redisGetReply(c, &raw) != REDIS_OK || !raw) return false;
        replies.push_back(convert(static_cast<redisReply*>(raw)));
        freeReplyObject(raw);
    }
    return true;
}

bool startsWith(const std::string& s, std::string_view prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

}  // namespace

unsigned RedisClient::slotOf(std::string_view key) {
    // Only a non-empty part between the first '{' and the next '}' is hashed: "{a}:x" and "{a}:y"
    // share a slot, while "{}x" is hashed whole.
    if (const auto open = key.find('{'); open != std::string_view::npos) {
        const auto close = key.find('}', open + 1);
        if (close != std::string_view::npos && close > open + 1) key = key.substr(open + 1, close - open - 1);
    }
    // CRC16-CCITT (XModem), as Redis Cluster defines the key slot.
    std::uint16_t crc = 0;
    for (char ch : key) {
        // The cast to unsigned char stops bytes above 127 from being sign-extended into the high
        // bits.
        crc ^= static_cast<std::uint16_t>(static_cast<unsigned char>(ch) << 8);
        for (int i = 0; i < 8; ++i) crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc % kSlots;
}

RedisClient::RedisClient(const std::string& seeds, std::chrono::milliseconds retryFor) : retryFor_(retryFor) {
    // Empty items are skipped, so "a:1,,b:2" gives two seeds. At the last item comma equals the
    // size, and at then passes it and ends the loop.
    for (std::size_t at = 0; at <= seeds.size();) {
        const std::size_t comma = std::min(seeds.find(',', at), seeds.size());
        const std::string one = seeds.substr(at, comma - at);
        if (!one.empty()) {
            // Called only for its check: a malformed seed throws here rather than at the first
            // connection.
            splitAddress(one);
            seeds_.push_back(one);
        }
        at = comma + 1;
    }
    if (seeds_.empty()) throw RedisError("no Redis node given");
    known_ = seeds_;
    slots_.assign(kSlots, seeds_.front());
    refreshSlots();
}

RedisClient::~RedisClient() {
    for (auto& [address, list] : idle_)
        for (redisContext* c : list) redisFree(c);
}

// The caller owns the result and must either give it back or free it; null means that no
// connection could be made. A pooled connection may have died while idle, which shows only when it
// is used.
redisContext* RedisClient::borrow(const std::string& address) {
    {
        std::lock_guard lock(poolMutex_);
        auto& list = idle_[address];
        if (!list.empty()) {
            redisContext* c = list.back();
            list.pop_back();
            return c;
        }
    }
    // Connecting happens outside poolMutex_, so a slow node does not block borrowers of other
    // connections.
    const auto [host, port] = splitAddress(address);
    timeval connectTimeout{1, 0};
    redisContext* c = redisConnectWithTimeout(host.c_str(), port, connectTimeout);
    if (!c || c->err) {
        // hiredis reports a failed connection through a context with err set, which still has to
        // be freed.
        if (c) redisFree(c);
        return nullptr;
    }
    // A node that stops answering (killed, or failing over) must not hold a request for long.
    timeval commandTimeout{2, 0};
    redisSetTimeout(c, commandTimeout);
    return c;
}

void RedisClient::giveBack(const std::string& address, redisContext* c) {
    std::lock_guard lock(poolMutex_);
    auto& list = idle_[address];
    if (list.size() < 64)
        list.push_back(c);
    else
        redisFree(c);
}

// Returns a copy, because the map may be replaced as soon as the lock is released.
std::string RedisClient::nodeOf(unsigned slot) const {
    std::shared_lock lock(slotsMutex_);
    return slots_[slot];
}

// Asks the known nodes in turn and takes the first usable answer; throws when none gives one.
// refreshMutex_ lets one refresh run at a time, and slotsMutex_ is not held during network calls,
// so nodeOf need not wait for them.
void RedisClient::refreshSlots() {
    std::lock_guard refresh(refreshMutex_);
    std::vector<std::string> candidates;
    {
        std::shared_lock lock(slotsMutex_);
        candidates = known_;
    }
    for (const std::string& address : candidates) {
        redisContext* c = borrow(address);
        if (!c) continue;
        std::vector<RedisReply> replies;
        if (!exchange(c, {{"CLUSTER", "SLOTS"}}, false, replies)) {
            redisFree(c);
            continue;
        }
        giveBack(address, c);
        const RedisReply& r = replies.front();
        if (r.isError()) {
            // A single node without Cluster: it serves every slot.
            if (r.str.find("cluster support disabled") != std::string::npos) {
                std::unique_lock lock(slotsMutex_);
                cluster_ = false;
                slots_.assign(kSlots, address);
                return;
            }
            continue;
        }
        if (r.type != RedisReply::Type::Array || r.elements.empty()) continue;
        // Slots that no returned range covers fall back to the node that answered.
        std::vector<std::string> slots(kSlots, address);
        std::vector<std::string> nodes = known_;
        const std::string askedHost = splitAddress(address).first;
        for (const RedisReply& range : r.elements) {
            // A range is its first slot, its last slot, the master and then any replicas; each
            // node starts with host and port.
            if (range.elements.size() < 3 || range.elements[2].elements.size() < 2) continue;
            const auto from = static_cast<unsigned>(range.elements[0].integer);
            const auto to = static_cast<unsigned>(range.elements[1].integer);
            for (std::size_t n = 2; n < range.elements.size(); ++n) {
                const auto& node = range.elements[n].elements;
                if (node.size() < 2) continue;
                // An empty host means the node that was asked.
                const std::string host = node[0].str.empty() ? askedHost : node[0].str;
                const std::string a = host + ":" + std::to_string(node[1].integer);
                if (std::find(nodes.begin(), nodes.end(), a) == nodes.end()) nodes.push_back(a);
                // Only the master gets the slots. Replicas are just remembered as nodes to ask in
                // later refreshes.
                if (n == 2)
                    for (unsigned s = from; s <= to && s < kSlots; ++s) slots[s] = a;
            }
        }
        std::unique_lock lock(slotsMutex_);
        cluster_ = true;
        slots_ = std::move(slots);
        known_ = std::move(nodes);
        return;
    }
    throw RedisError("no Redis node answers");
}

// The whole batch goes to the slot of key, so the keys in its commands should share that slot.
// Error replies other than redirections and the busy states below are returned to the caller. The
// deadline is checked only between attempts, so a call can outlast retryFor_.
std::vector<RedisReply> RedisClient::run(std::string_view key, const std::vector<std::vector<std::string>>& commands) {
    const unsigned slot = slotOf(key);
    const auto deadline = std::chrono::steady_clock::now() + retryFor_;
    std::string address = nodeOf(slot);
    bool asking = false;
    std::string lastError = "no answer";
    // A failed refresh is only recorded: the old map stays in use and the loop tries again. The
    // address comes from the map once more, so ASKING no longer applies.
    auto pause = [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        try {
            refreshSlots();
        } catch (const RedisError& e) {
            lastError = e.what();
        }
        address = nodeOf(slot);
        asking = false;
    };
    while (std::chrono::steady_clock::now() < deadline) {
        redisContext* c = borrow(address);
        std::vector<RedisReply> replies;
        if (!c || !exchange(c, commands, asking, replies)) {
            if (c) {
                lastError = c->errstr;
                redisFree(c);
            } else {
                lastError = "cannot connect to " + address;
            }
            ++disruptions_;
            pause();
            continue;
        }
        // Every reply has been read and copied by now, so the connection can serve others even if
        // the replies are errors.
        giveBack(address, c);
        // The first redirection says where to go; the slot map is read again after a MOVED.
        const RedisReply* redirect = nullptr;
        bool busy = false;
        for (const RedisReply& r : replies) {
            if (!r.isError()) continue;
            if (startsWith(r.str, "MOVED ") || startsWith(r.str, "ASK ")) {
                if (!redirect) redirect = &r;
            } else if (startsWith(r.str, "CLUSTERDOWN") || startsWith(r.str, "TRYAGAIN") || startsWith(r.str, "LOADING") ||
                       startsWith(r.str, "MASTERDOWN") || startsWith(r.str, "READONLY")) {
                busy = true;
                lastError = r.str;
            }
        }
        if (redirect) {
            const bool moved = startsWith(redirect->str, "MOVED ");
            // The target follows the last space: "MOVED 3999 host:6381" gives "host:6381".
            const auto space = redirect->str.rfind(' ');
            const std::string target = redirect->str.substr(space + 1);
            if (moved) {
                ++disruptions_;
                {
                    std::unique_lock lock(slotsMutex_);
                    slots_[slot] = target;
                    if (std::find(known_.begin(), known_.end(), target) == known_.end()) known_.push_back(target);
                }
                try {
                    refreshSlots();
                } catch (const RedisError&) {
                    // The redirection alone is enough to go on.
                }
                address = nodeOf(slot);
                // The redirection wins over the refreshed map, which may come from a node that has
                // not yet learned of the move.
                if (address != target) address = target;
                asking = false;
            } else {
                // ASK applies while a slot is being migrated, so the map keeps its owner and only
                // this call goes elsewhere.
                address = target;
                asking = true;
            }
            continue;
        }
        if (busy) {
            ++disruptions_;
            pause();
            continue;
        }
        return replies;
    }
    throw RedisError("Redis gave no answer for slot " + std::to_string(slot) + ": " + lastError);
}

RedisReply RedisClient::run(std::string_view key, const std::vector<std::string>& command) {
    // A successful exchange yields one reply per command, so front() exists.
    return run(key, std::vector<std::vector<std::string>>{command}).front();
}

}  // namespace pbs
