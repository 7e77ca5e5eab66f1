#pragma once
#include <array>
#include <string>
#include <string_view>

#include "Periods.h"

/// The boards: one per mode, and one per mode for the daily challenge (today only).
namespace pbs {

inline constexpr std::array<std::string_view, 3> kModes = {"classic", "arcade", "relax"};

inline bool isMode(std::string_view mode) {
    for (auto m : kModes)
        if (m == mode) return true;
    return false;
}

/// "arcade" or, for a round on the daily seed, "daily-arcade".
inline std::string boardName(std::string_view mode, bool daily) {
    return daily ? "daily-" + std::string(mode) : std::string(mode);
}

inline bool isDailyBoard(std::string_view board) { return board.starts_with("daily-") && isMode(board.substr(6)); }
inline bool isBoard(std::string_view board) { return isMode(board) || isDailyBoard(board); }

/// The index's key of a board in one period: "arcade|week:2025-W03".
inline std::string boardKey(std::string_view board, std::string_view periodKey) {
    return std::string(board) + "|" + std::string(periodKey);
}

}  // namespace pbs
