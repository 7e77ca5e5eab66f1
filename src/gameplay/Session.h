#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Module.h"
#include "engine/core/Ref.h"
#include "gameplay/AdsController.h"
#include "gameplay/GameModes.h"
#include "gameplay/GameServices.h"
#include "gameplay/PlatformCalls.h"

namespace eng {
class Engine;
}

namespace game {

class AdmobController;
class PremiumFeaturesManager;
class ScoreReporter;
class SceneTransition;

/// What a round leaves behind when its scene goes: the report reads it while no round is up.
struct RoundResult {
    GameModes mode = GameModes::Classic;
    std::int32_t score = 0;
    std::int32_t fruitCut = 0;
    std::int32_t misses = 0;
};

/// The game's state for as long as the engine runs, across scene loads: the audio switches, the
/// pop-up flags a reload hands to the next scene, where the next splatter goes, the last round's
/// result, and the run's one copy of the components every scene brings (the first one stays).
/// One per engine (a new engine, a new run), reached through `session(engine)`.
class Session : public eng::Module {
public:
    Session();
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
    // The scene transition, kept across scene loads, and whether it has gone (the app is
    // quitting: nothing fades any more).
    eng::Ref<SceneTransition> transition;
    bool transitionGone = false;

    // The run's one copy of each of these; a copy a reloaded scene brings removes itself.
    eng::Ref<AdsController> ads;
    eng::Ref<AdmobController> videos;
    eng::Ref<ScoreReporter> scoreReporter;
    eng::Ref<PremiumFeaturesManager> settingsKeeper;

    bool& skipInfoPopUpOf(GameModes mode) { return skipInfoPopUp[static_cast<std::size_t>(mode)]; }

    /// Leaderboards and achievements: the installed ones, else ones that do nothing.
    GameServices& gameServices() { return *services_; }
    /// nullptr: back to none.
    void installGameServices(std::unique_ptr<GameServices> services);
    /// The system's calls: the installed ones, else ones that do nothing and fail.
    PlatformCalls& platformCalls() { return *calls_; }
    void installPlatformCalls(std::unique_ptr<PlatformCalls> calls);

    /// The user-signed-in event, whichever services raise it.
    void addSignedInListener(const void* owner, std::function<void()> listener);
    void removeSignedInListener(const void* owner);

private:
    void raiseSignedIn();
    std::unique_ptr<GameServices> services_;
    std::unique_ptr<PlatformCalls> calls_;
    std::map<const void*, std::function<void()>> signedInListeners_;
};

/// The engine's session, made on first use; `scenes::registerAll` makes it before any frame.
Session& session(eng::Engine& engine);
/// The running engine's session.
Session& session();

}  // namespace game
