#pragma once
#include <cstdint>

namespace eng {
struct Template;
}

namespace game {

/// The game state of the whole run. Loaded from the settings store on first use; only what the
/// game writes back to the store reaches the next run.
class GameVariables {
public:
    static constexpr const char* kFaderTemplate = "Prefabs/MODFaderPrefab(DontDestroyOnLoad)";
    static constexpr std::int32_t kExperiencePerLevel = 500;

    std::int32_t FruitMissed = 0;
    std::int32_t Experience = 0;
    float splatterQuadSpawnDistance = 55.0f;
    std::int32_t ArcadeModeScore = 0;
    std::int32_t ArcadeModeHighestScore = 0;
    std::int32_t ClassicModeScore = 0;
    std::int32_t ClassicModeHighestScore = 0;
    std::int32_t RelaxModeScore = 0;
    std::int32_t RelaxModeHighestScore = 0;
    float soundVolume = 0.8f;
    std::int32_t mutedVolume = 0;
    std::int32_t dojoBGNum = 0;
    const eng::Template* screenFaderPrefab = nullptr;

    /// Experience / 500, truncated.
    std::int32_t Level() const { return Experience / kExperiencePerLevel; }
    /// Experience becomes level * 500, dropping any remainder.
    void setLevel(std::int32_t level);

    /// The state, initialised from the current engine's store on first use.
    static GameVariables& get();
    /// Forget the state, so the next use loads it again (a new run; tests).
    static void reset();

private:
    void load();
};

/// Short form used throughout the game code.
inline GameVariables& gv() { return GameVariables::get(); }

}  // namespace game
