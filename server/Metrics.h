#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace pbs {

/// Counters for the Prometheus text format: a metric name with its labels ("name{a=\"b\"}") to a count.
class Metrics {
public:
    void add(const std::string& series, std::int64_t by = 1);
    /// The exposition text, with the given gauges after the counters.
    std::string text(const std::map<std::string, std::int64_t>& gauges) const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::int64_t> counters_;
};

}  // namespace pbs
