#include "RateLimiter.h"

#include <algorithm>

namespace pbs {

bool RateLimiter::take(const std::string& name, std::int64_t nowMs) {
    std::lock_guard lock(mutex_);
    if (buckets_.size() >= maxBuckets_) {
        // Full buckets say nothing a new one would not: dropping them bounds the memory that
        // many addresses could take.
        std::erase_if(buckets_, [&](const auto& e) {
            return e.second.tokens + static_cast<double>(nowMs - e.second.atMs) / 1000.0 * rule_.perSecond >= rule_.burst;
        });
    }
    auto [it, fresh] = buckets_.try_emplace(name, Bucket{rule_.burst, nowMs});
    Bucket& b = it->second;
    if (!fresh) {
        const double elapsed = static_cast<double>(std::max<std::int64_t>(0, nowMs - b.atMs)) / 1000.0;
        b.tokens = std::min(rule_.burst, b.tokens + elapsed * rule_.perSecond);
        b.atMs = std::max(b.atMs, nowMs);
    }
    if (b.tokens < 1.0) return false;
    b.tokens -= 1.0;
    return true;
}

}  // namespace pbs
