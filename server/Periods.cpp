/*
 * Turns a moment in Unix milliseconds into the UTC keys of its all-time, week and day periods, and
 * maps period names to and from Period.
 */
#include "Periods.h"

#include <chrono>
#include <cstdio>

namespace pbs {

namespace {

// Floor rather than truncation keeps moments before 1970 on their own day: -1 ms falls on
// 1969-12-31.
std::chrono::sys_days dayOf(std::int64_t timeMs) {
    return std::chrono::floor<std::chrono::days>(
        std::chrono::sys_time<std::chrono::milliseconds>(std::chrono::milliseconds(timeMs)));
}

}  // namespace

std::optional<Period> periodFromName(std::string_view name) {
    if (name == "all") return Period::AllTime;
    if (name == "week") return Period::Week;
    if (name == "today") return Period::Today;
    return std::nullopt;
}

const char* periodName(Period p) {
    switch (p) {
        case Period::AllTime: return "all";
        case Period::Week: return "week";
        case Period::Today: return "today";
    }
    return "all";
}

std::string utcDay(std::int64_t timeMs) {
    const std::chrono::year_month_day ymd(dayOf(timeMs));
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()));
    return text;
}

std::string periodKey(Period p, std::int64_t timeMs) {
    using namespace std::chrono;
    switch (p) {
        case Period::AllTime: return "all";
        case Period::Today: return "day:" + utcDay(timeMs);
        case Period::Week: {
            // ISO 8601: weeks start on Monday; week 1 holds the year's first Thursday, so the
            // week's year is the year of its Thursday.
            const sys_days day = dayOf(timeMs);
            const weekday wd(day);
            // 2025-01-15 is a Wednesday, encoded 3, so its Thursday is 15 - 2 + 3, the 16th. For
            // Monday 2024-12-30 it is 2025-01-02, which puts that day in 2025.
            const sys_days thursday = day - (wd.iso_encoding() - 1) * days(1) + days(3);
            const year y = year_month_day(thursday).year();
            // January 4 lies in week 1 whatever its weekday, so stepping back to its Monday gives
            // the start of the count.
            const sys_days firstThursdayWeek = sys_days(y / January / 4);
            const weekday w4(firstThursdayWeek);
            const sys_days week1Monday = firstThursdayWeek - (w4.iso_encoding() - 1) * days(1);
            // For 2025-01-15 week 1 starts on 2024-12-30; the Thursday is 17 days later, and 17 /
            // 7 + 1 = 3.
            const auto week = (thursday - week1Monday).count() / 7 + 1;
            char text[24];
            std::snprintf(text, sizeof text, "week:%04d-W%02d", static_cast<int>(y), static_cast<int>(week));
            return text;
        }
    }
    return "all";
}

std::array<std::string, 3> periodKeys(std::int64_t timeMs) {
    return {periodKey(Period::AllTime, timeMs), periodKey(Period::Week, timeMs), periodKey(Period::Today, timeMs)};
}

}  // namespace pbs
