/*
 * Collects the strings by which code finds tagged objects, animations and stored records.
 * Launchers and their controller pass the tags to world lookups, so a string here has to match the
 * scene data exactly; a mismatch shows up only at run time, as an object that is not found. Where
 * a record already has a name in `keys::`, the constant refers to it instead of repeating the
 * text.
 */
#pragma once
#include "gameplay/StoredRecords.h"

namespace game {

/// Tag names, animation names and stored-record key names (the keys are those of `keys::`).
struct Tags {
    static constexpr const char* fruitTag = "Fruit";
    static constexpr const char* comboNumTag = "ComboNumberText";
    static constexpr const char* comboCanvasTag = "ComboCanvas";
    static constexpr const char* comboTextLocations = "PossibleComboTextLocations";
    // The launcher controller gathers all objects with this tag and throws its ordinary salvos
    // from them.
    static constexpr const char* bottomFruitLaunchers = "BottomFruitLaunchers";
    static constexpr const char* sideFruitLaunchers = "SideFruitLaunchers";
    static constexpr const char* cameraTag = "MainCamera";
    static constexpr const char* gameControllerTag = "GameController";
    static constexpr const char* freezeEffectGameObjectTag = "FreezeEffectGameObject";
    static constexpr const char* frenzyEffectGameObjectTag = "FrenzyEffectGameObject";
    static constexpr const char* twoTimesScoreEffectGameObjectTag = "TwoTimesScoreEffectGameObject";
    static constexpr const char* playerMenuScoreText = "MenuScoreText";
    static constexpr const char* playerMenuLevelText = "MenuLevelText";
    static constexpr const char* PineappleTweenIcon = "PineappleTweenIcon";
    static constexpr const char* cutFruitAnimationTrigger = "CutFruit";
    static constexpr const char* GameSfxAudio = "GameSfx";
    // Each launcher looks up one object with this tag and uses the pools among its children.
    static constexpr const char* FruitPools = "FruitPools";
    static constexpr const char* OtherPools = "OtherPools";
    static constexpr const char* backgroundTag = "DojoChanger";
    static constexpr const char* comboAnimStringToHash = "PlayComboTween";
    // Refers to the key itself, so a changed key text is followed here too.
    static constexpr const char* experience = keys::playerExperience;
    /// The template of the fader object that lives across scene loads.
    static constexpr const char* faderTemplate = "Prefabs/MODFaderPrefab(DontDestroyOnLoad)";
    // These three are literals of their own, not entries of `keys::`, so storedKeys() does not
    // list them.
    static constexpr const char* arcadeScore = "arcadeScore";
    static constexpr const char* classicScore = "classicScore";
    static constexpr const char* relaxScore = "relaxScore";
    static constexpr const char* highestArcadeScore = keys::highestArcade;
    static constexpr const char* highestClassicScore = keys::highestClassic;
    static constexpr const char* highestRelaxScore = keys::highestRelax;
};

/// Tag of thrown bombs and bananas.
constexpr const char* kBombOrPowerUpTag = "BombOrPowerUp";

}  // namespace game
