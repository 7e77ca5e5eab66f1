#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// The boards' periods, in UTC: all time, the ISO week and the day a round was submitted in.
namespace pbs {

enum class Period { AllTime, Week, Today };

/// "all", "week", "today": the names in the API's paths.
std::optional<Period> periodFromName(std::string_view name);
const char* periodName(Period p);

/// The stored key of the period that holds `timeMs` (Unix milliseconds): "all", "week:2025-W03"
/// (ISO 8601 week) or "day:2025-01-15".
std::string periodKey(Period p, std::int64_t timeMs);
/// "2025-01-15", the UTC day of `timeMs`.
std::string utcDay(std::int64_t timeMs);
/// The three keys of `timeMs`, in `Period` order.
std::array<std::string, 3> periodKeys(std::int64_t timeMs);

}  // namespace pbs
