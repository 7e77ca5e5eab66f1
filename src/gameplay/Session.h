#pragma once
#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Module.h"
#include "engine/core/Ref.h"
#include "gameplay/GameModes.h"

namespace eng {
class Engine;
}

namespace game {

/// What a round leaves behind when its scene goes: the report reads it while no round is up.
struct RoundResult {
    GameModes mode = GameModes::Classic;
    std::int32_t score = 0;
    std::int32_t fruitCut = 0;
    std::int32_t misses = 0;
};

/// The game's state for as long as the engine runs, across scene loads: the audio switches, the
/// pop-up flags a reload hands to the next scene, where the next splatter goes, the last round's
/// result. One per engine (a new engine, a new run), reached through `session(engine)`.
class Session : public eng::Module {
public:
    bool music = true;  ///< the music switch
    bool sound = true;  ///< every sound effect plays only while this is on
    /// Set by a reload from the in-game menu: the mode's next scene shows the pause button at once.
    std::array<bool, 3> skipInfoPopUp{};
    bool watchingBladeVideo = false;  ///< a rewarded video was asked for by the blade shop
    bool watchingThemeVideo = false;  ///< ... by the theme shop
    bool houseSpotsOff = false;       ///< no house spots this run (the command line)
    /// The depth of the next splatter: each one lands a little nearer, so the newest is on top.
    float splatterDepth = 55.0f;
    RoundResult lastRound;
    // The scene fader, kept across scene loads: its component, its overlay's component, and
    // whether either has gone (the app is quitting: nothing fades any more).
    eng::Ref<eng::Component> fader;
    eng::Ref<eng::Component> faderOverlay;
    bool faderGone = false;
    bool faderOverlayGone = false;

    bool& skipInfoPopUpOf(GameModes mode) { return skipInfoPopUp[static_cast<std::size_t>(mode)]; }
};

/// The engine's session, made on first use; `scenes::registerAll` makes it before any frame.
Session& session(eng::Engine& engine);
/// The running engine's session.
Session& session();

}  // namespace game
