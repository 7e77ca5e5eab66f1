#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace pbs {

struct RateRule {
    double perSecond = 10.0;  ///< tokens added per second
    double burst = 20.0;      ///< most tokens held
};

/// Token buckets by name (a key or an address). Time is passed in, in milliseconds.
class RateLimiter {
public:
    explicit RateLimiter(RateRule rule, std::size_t maxBuckets = 100000) : rule_(rule), maxBuckets_(maxBuckets) {}
    /// Takes one token from `name`'s bucket; false when it is empty.
    bool take(const std::string& name, std::int64_t nowMs);

private:
    struct Bucket {
        double tokens;
        std::int64_t atMs;
    };
    RateRule rule_;
    std::size_t maxBuckets_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace pbs
