#pragma once
#include <string>
#include <string_view>

namespace pbs {

enum class NameCheck {
    Ok,
    BadLength,      ///< fewer than 3 or more than 16 characters
    BadCharacters,  ///< outside letters, digits, space, '-', '_' and '.'; or spaces at an end or doubled
    Blocked,        ///< well formed, but on the blocklist: stored, shown as the placeholder
};

/// Checks a display name against the server's rules (the game checks the same before sending).
NameCheck checkName(std::string_view name);

/// What boards show for a player whose name has not passed: "Player " and the first four hex
/// characters of the player's id.
std::string placeholderName(std::string_view playerId);

}  // namespace pbs
