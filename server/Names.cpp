#include "Names.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace pbs {

namespace {

// Kept short on purpose: names that impersonate the service, and the commonest abuse. Matched
// after folding case and the usual digit-for-letter swaps, anywhere in the name.
constexpr std::array<std::string_view, 12> kBlocked = {"admin", "moderator", "pulpblade", "official", "support", "fuck",
                                                       "shit",  "cunt",      "nigger",    "faggot",   "nazi",    "hitler"};

char fold(char c) {
    switch (c) {
        case '0': return 'o';
        case '1': return 'i';
        case '3': return 'e';
        case '4': return 'a';
        case '5': return 's';
        case '7': return 't';
        case '@': return 'a';
        default: return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
}

bool allowed(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '-' || c == '_' || c == '.'; }

// "Player 1a2b" is what a player without a name is shown as: nobody may take that look.
bool looksLikePlaceholder(std::string_view name) {
    if (name.size() != 11) return false;
    std::string lower;
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.substr(0, 7) != "player ") return false;
    return std::all_of(lower.begin() + 7, lower.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

}  // namespace

NameCheck checkName(std::string_view name) {
    if (name.size() < 3 || name.size() > 16) return NameCheck::BadLength;
    if (!std::all_of(name.begin(), name.end(), allowed)) return NameCheck::BadCharacters;
    if (name.front() == ' ' || name.back() == ' ' || name.find("  ") != std::string_view::npos)
        return NameCheck::BadCharacters;
    if (looksLikePlaceholder(name)) return NameCheck::Blocked;
    std::string folded;
    for (char c : name)
        if (c != ' ' && c != '-' && c != '_' && c != '.') folded += fold(c);
    for (std::string_view word : kBlocked)
        if (folded.find(word) != std::string::npos) return NameCheck::Blocked;
    return NameCheck::Ok;
}

std::string placeholderName(std::string_view playerId) { return "Player " + std::string(playerId.substr(0, 4)); }

}  // namespace pbs
