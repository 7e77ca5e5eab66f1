#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace eng {
class SettingsStore;
}

namespace game {

/// Every key the game keeps in the settings store, besides the shops' per-item records (whose
/// keys are the item buttons' names).
namespace keys {
// Scores, experience and counters (integers).
constexpr const char* playerExperience = "playerExperience";
constexpr const char* highestClassic = "highestClassicModeScore";
constexpr const char* highestArcade = "highestArcadeModeScore";
constexpr const char* highestRelax = "highestRelaxModeScore";
constexpr const char* overClassic = "over_classic";
constexpr const char* overArcade = "over_arcade";
constexpr const char* overRelax = "over_relax";
constexpr const char* reloadLevel = "realoadlevel";
constexpr const char* reloadLevelHome = "realoadlevelhome";
constexpr const char* mutedAudio = "mutedAudio";
// Background and theme (integers).
constexpr const char* backgroundIndex = "BGint";
constexpr const char* themeSelect = "Themesselect";
constexpr const char* bladeSelect = "Bladeselect";
// Audio switches (texts "true" / "false").
constexpr const char* musicTap = "musicTap";
constexpr const char* soundTap = "soundTap";
// The settings pop-up (integers): volumes 0..100 (100 when missing), switches 0 / 1 (0 when missing).
constexpr const char* soundVolume = "soundVolume";
constexpr const char* musicVolume = "musicVolume";
constexpr const char* reduceMotion = "reduceMotion";
constexpr const char* fullscreen = "fullscreen";
// Shop records (texts).
constexpr const char* themeShopMarker = "abc1";
constexpr const char* themeInUse = "isOpens1";
constexpr const char* bladeShopMarker = "abc2";
constexpr const char* bladeInUse = "isOpens2";
}  // namespace keys

/// What a reader gets for a missing key.
constexpr std::int32_t kThemeSelectMissing = 2;

struct StoredKey {
    const char* key;
    bool isText;
    std::int32_t missing;  ///< for integers
};
/// The fixed keys with their type and missing value, in the order above.
std::span<const StoredKey> storedKeys();

/// Tells the store how copies of the game running at once share these keys: a best keeps the
/// larger score, experience and counters add up.
void declareMerges(eng::SettingsStore& store);

/// Counter update: read (0 when missing), add 1, write back; returns the written value.
std::int32_t bumpCounter(eng::SettingsStore& store, const char* key);

/// The player's stored experience, and the level it makes: one per 500, truncated.
std::int32_t storedExperience(const eng::SettingsStore* store);
constexpr std::int32_t kExperiencePerLevel = 500;
inline std::int32_t levelOf(std::int32_t experience) { return experience / kExperiencePerLevel; }
/// Adds to the stored experience, saturating: a wrapped total would turn a veteran's level negative.
void addExperience(eng::SettingsStore& store, std::int32_t amount);

/// The player's "reduce motion" setting (no camera shake, colour fringe or full-screen flashes),
/// from the current engine's store.
bool reduceMotion();

/// A stored volume setting as 0..1 (missing: 1).
float storedVolume(const eng::SettingsStore* store, const char* key);

/// Switch initialisation: an empty key is written "true"; "true" turns the switch on, "false"
/// off, anything else leaves it as it was.
void initialiseSwitch(eng::SettingsStore& store, const char* key, bool& sw);

}  // namespace game
