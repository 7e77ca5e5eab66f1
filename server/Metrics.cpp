/*
 * Sums counters by series under a mutex and renders them in the Prometheus text format, followed
 * by gauges the caller passes in.
 */
#include "Metrics.h"

namespace pbs {

void Metrics::add(const std::string& series, std::int64_t by) {
    std::lock_guard lock(mutex_);
    counters_[series] += by;
}

namespace {

std::string baseName(const std::string& series) { return series.substr(0, series.find('{')); }

void write(std::string& out, const std::map<std::string, std::int64_t>& values, const char* type) {
    std::string last;
    for (const auto& [series, value] : values) {
        const std::string name = baseName(series);
        // The TYPE line is written only when the base name differs from the previous series:
        // name{a="1"} followed by name{a="2"} gets one.
        if (name != last) out += "# TYPE " + name + " " + type + "\n";
        last = name;
        out += series + " " + std::to_string(value) + "\n";
    }
}

}  // namespace

std::string Metrics::text(const std::map<std::string, std::int64_t>& gauges) const {
    std::string out;
    {
        std::lock_guard lock(mutex_);
        write(out, counters_, "counter");
    }
    write(out, gauges, "gauge");
    return out;
}

}  // namespace pbs
