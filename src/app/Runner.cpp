#include "app/Runner.h"

#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>

#include "ArtFingerprint.h"
#include "app/Autoplay.h"
#include "app/BuildChoices.h"
#include "app/FrameTimes.h"
#include "app/HeadlessPlatform.h"
#include "app/InputScript.h"
#include "app/PoseDigest.h"
#include "app/Printable.h"
#include "app/Report.h"
#include "app/WindowPlatform.h"
#include "assets/ArtCache.h"
#include "assets/Library.h"
#include "assets/sounds/GameSounds.h"
#include "customisation/AdmobController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/sdl/SdlDesktop.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UiModule.h"
#include "gameplay/Round.h"
#include "gameplay/Session.h"
#include "gameplay/StoredRecords.h"
#include "pb_config.h"
#include "platform/LocalGameServices.h"
#include "replay/Recorder.h"
#include "replay/Replay.h"
#include "replay/SimulationVersion.h"
#include "scenes/Resources.h"
#include "scenes/SceneTable.h"

namespace app {

namespace {

// Set from the signal handler and read at the end of each frame, so an interrupted run still goes
// through finish() and writes its report.
std::atomic<bool> g_stop{false};
void onSignal(int) { g_stop = true; }

/// Measured steps are rounded to whole microseconds before the simulation uses them, so the live
/// round and its replay take the very same steps (and the replay stores 1-3 bytes a step).
constexpr std::uint64_t kMicroseconds = 1'000'000;

/// Scene numbers of the three modes, in the replay's mode order (Classic, Arcade, Relax).
int modeOfScene(int scene) { return scene >= 2 && scene <= 4 ? scene - 2 : -1; }

const char* const kModeNames[] = {"classic", "arcade", "relax"};

/// The seed of the run's `ordinal`-th round (from 0): the first takes the run's own seed, so a run
/// that starts in a mode scene plays as it always did; each later one a seed of its own.
std::uint64_t roundSeed(std::uint64_t runSeed, std::int64_t ordinal) {
    if (ordinal == 0) return runSeed;
    return eng::Random::derived(runSeed, static_cast<eng::Random::Stream>(0x100 + static_cast<std::uint64_t>(ordinal)));
}

std::string hex64(std::uint64_t v) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

// Falls back to the current directory when no preference path is available.
std::filesystem::path defaultDataDir() { return eng::sdl::prefPath("pulpblade").value_or(std::filesystem::path(".")); }

}  // namespace

void preloadGameAssets(Platform& platform, eng::Engine& engine) {
    std::vector<eng::AudioClipPtr> clips;
    for (const auto& [name, clip] : scenes::sounds()) clips.push_back(clip);
    platform.preload(engine, scenes::art().allTextures(), scenes::art().allMeshes(), clips);
}

struct Run::State {
    Options o;
    InputScript script;
    std::unique_ptr<Platform> platform;
    std::unique_ptr<eng::SettingsStore> store;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<Autoplay> autoplay;
    std::optional<FrameTimes> times;  // windowed runs only: a headless report stays the same bytes
    // Every round is recorded: from the first frame of a mode scene to the end of the frame its
    // round ends in. The recorder is reserved at start, so a frame allocates nothing for it.
    replay::Recorder recorder{replay::RecorderCapacity::forRound(75.0), kMicroseconds};
    bool inRound = false;
    int roundMode = 0;
    std::int64_t gameOvers = 0;
    std::int64_t endedAtLoad = -1;        // the scene loads when the last round ended: a new one needs a new load
    std::vector<std::uint8_t> lastRound;  // the last round's replay bytes, written at exit
    bool shotTaken = true;
    std::int64_t modeLoads = 0;     // mode scenes loaded so far: the next round's ordinal
    std::uint64_t currentSeed = 0;  // the seed the loaded mode scene's round was started from
    // The clocks as that scene loaded: a replay starts its round from the same ones.
    double startGame = 0.0, startReal = 0.0;
    std::uint64_t startFrame = 0;
    bool hadFocus = true;
    double roundStartTime = 0.0;  // game seconds when the round's first frame began
    nlohmann::ordered_json rounds = nlohmann::ordered_json::array();
    // --replay / --verify: the file's frames drive the run in place of a player.
    std::optional<replay::Replay> replay;
    std::optional<replay::Replay::FrameCursor> cursor;
    std::vector<std::string> keysToRelease;
    std::optional<std::int32_t> replayScore;  // the re-simulated round's score
};

Run::Run() : s_(std::make_unique<State>()) {}
// Defined here because the header only declares State, and unique_ptr needs the complete type to
// delete it.
Run::~Run() = default;

std::unique_ptr<Run> Run::start(const Options& o, int& status) {
    const auto started = FrameTimes::Clock::now();
    status = 0;
    std::unique_ptr<Run> run(new Run());
    State& s = *run->s_;
    s.o = o;
    eng::Log::instance().setVerbose(o.verbose);
    if (const std::string& file = o.verifyFile.empty() ? o.replayFile : o.verifyFile; !file.empty()) {
        s.replay.emplace();
        auto error = replay::Replay::readFile(file, {.simulationVersion = replay::kSimulationVersion, .limits = {}},
                                              *s.replay);
        if (!error && s.replay->info().mode >= std::size(kModeNames))
            error = replay::ReplayError{replay::ReplayError::Reason::Damaged, "is of a game mode this build does not have"};
        if (error) {
            std::fprintf(stderr, "pulpblade: %s: %s\n", printableShort(file).c_str(), error->message.c_str());
            status = 2;
            return nullptr;
        }
        s.o.scene = s.replay->info().mode + 2;
        s.o.seed = s.replay->info().seed;
        s.cursor.emplace(*s.replay);
    }
    if (!o.headless) s.times.emplace(started);
    if (!o.inputFile.empty()) {
        std::string error;
        if (!InputScript::load(o.inputFile, s.script, error)) {
            std::fprintf(stderr, "pulpblade: %s\n", error.c_str());
            status = 2;
            return nullptr;
        }
    }
    if (!o.logFile.empty() && !eng::Log::instance().openFile(o.logFile)) {
        std::fprintf(stderr, "pulpblade: cannot write the log to %s\n", printableShort(o.logFile).c_str());
        status = 2;
        return nullptr;
    }

    if (o.headless) {
        // The game logic reads only sizes and lengths: scenes::art() and sounds() make those alone.
        s.platform = std::make_unique<HeadlessPlatform>(o.frameDt);
    } else {
        // Art and sound are made (or loaded from the cache) while the window and its context open,
        // on threads started only once the display is connected.
        connectDisplay();
        auto art = std::async(backgroundLaunch(), [] {
            // Keyed by the art code too: a build that paints differently never shows older art.
            const assets::ArtCache cache(assets::ArtCache::defaultDir(PB_VERSION "-" PB_ART_FINGERPRINT));
            cache.pruneOthers();
            return assets::Library::generate({.pixels = true, .cacheDir = cache.dir()});
        });
        auto sound = std::async(backgroundLaunch(), [] { return assets::makeGameSounds(); });
        std::string error;
        s.platform = makeWindowPlatform(o, error);
        if (!s.platform) {
            std::fprintf(stderr, "pulpblade: %s\n", error.c_str());
            status = 1;
            return nullptr;
        }
        scenes::provideArt(art.get());
        scenes::provideSounds(sound.get());
    }

    const std::filesystem::path dataDir = o.dataDir.empty() ? defaultDataDir() : std::filesystem::path(o.dataDir);
    s.store = openStore(dataDir);
    game::declareMerges(*s.store);

    s.engine = std::make_unique<eng::Engine>();
    eng::Engine& engine = *s.engine;
    engine.setStore(s.store.get());
    engine.seedRandom(s.o.seed);
    engine.screen().width = o.width;
    engine.screen().height = o.height;
    game::session(engine).houseSpotsOff = o.noSpots;
    game::session(engine).installGameServices(std::make_unique<game::LocalGameServices>());
    game::session(engine).installPlatformCalls(makePlatformCalls());
    // Back ends the game logic reads in every run; the platform adds the device ones.
    engine.addModule(std::make_unique<eng::UiModule>(engine)).drawing = !o.headless;
    s.platform->install(engine);
    // Everything on the device before the first frame (nothing to do headless).
    preloadGameAssets(*s.platform, engine);
    engine.addModule(std::make_unique<eng::PhysicsWorld>());
    scenes::registerAll(engine.world());
    // Each round starts its random streams afresh, from its own seed, whatever the menus drew
    // before it: so a round is its seed and its frames, and its replay plays it again.
    engine.world().setSceneLoadHook([&s, &engine](int scene) {
        if (modeOfScene(scene) < 0) return;
        s.currentSeed = s.replay ? s.replay->info().seed : roundSeed(s.o.seed, s.modeLoads);
        ++s.modeLoads;
        engine.seedRandom(s.currentSeed);
        engine.restartFixedSteps();
        s.startGame = engine.time().time();
        s.startReal = engine.time().realtimeSinceStartup();
        s.startFrame = engine.time().frameCount();
    });
    if (s.replay) {
        const replay::RoundInfo& round = s.replay->info();
        engine.setClocks(round.startGameSeconds, round.startRealSeconds, round.startFrame);
    }
    engine.world().loadSceneNow(s.o.scene);

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    if (o.autoplay) s.autoplay = std::make_unique<Autoplay>(*o.autoplay, s.o.seed);
    s.shotTaken = o.screenshotFile.empty();
    return run;
}

bool Run::frame() {
    State& s = *s_;
    const Options& o = s.o;
    eng::Engine& engine = *s.engine;
    replay::Replay::Frame played;
    if (s.cursor && !s.cursor->next(played)) return false;  // the replay's round is over
    double dt = s.platform->beginFrame(engine);
    if (!o.headless && !o.frameDtGiven) dt = std::round(dt * static_cast<double>(kMicroseconds)) / kMicroseconds;
    if (s.cursor) dt = played.seconds;
    const double now = engine.time().realtimeSinceStartup() + dt;
    if (s.cursor) feedReplayFrame(played, now);
    s.script.feed(engine.input(), now,
                  glm::vec2(static_cast<float>(engine.screen().width), static_cast<float>(engine.screen().height)));
    if (s.autoplay) s.autoplay->feed(engine, now);
    recordFrame(dt);
    engine.frame(dt);
    endRound(false);
    s.platform->endFrame(engine);
    if (s.times) s.times->shown(FrameTimes::Clock::now());
    const double real = engine.time().realtimeSinceStartup();
    if (!s.shotTaken && real + 1e-9 >= o.screenshotAt) {
        s.shotTaken = true;
        std::string error;
        if (!s.platform->saveScreenshot(o.screenshotFile, error))
            std::fprintf(stderr, "pulpblade: no screenshot: %s\n", error.c_str());
    }
    if (engine.quitRequested() || s.platform->closeRequested() || g_stop) return false;
    if (o.quitAfter && real + 1e-9 >= *o.quitAfter) return false;
    if (o.quitAtGameOver && engine.counter("gameOvers") > 0) return false;
    return true;
}

void Run::feedReplayFrame(const replay::Replay::Frame& frame, double now) {
    State& s = *s_;
    eng::Engine& engine = *s.engine;
    eng::Input& input = engine.input();
    // Keys are pressed for one frame, as the recording saw them go down.
    for (const std::string& k : s.keysToRelease) input.keyUp(k);
    s.keysToRelease.clear();
    // View pixels to the screen's, as a recorded input file is.
    const glm::vec2 scale = glm::vec2(static_cast<float>(engine.screen().width),
                                      static_cast<float>(engine.screen().height)) /
                            glm::vec2(1280.0f, 720.0f);
    for (const replay::Event& e : frame.events) {
        const glm::vec2 p = glm::vec2(e.x, e.y) * scale;
        switch (e.kind) {
            case replay::EventKind::PointerDown:
                input.touchPointer = e.touch;
                input.pointerDown(p, now);
                break;
            case replay::EventKind::PointerMove: input.pointerMove(p, now); break;
            case replay::EventKind::PointerUp: input.pointerUp(p, now); break;
            case replay::EventKind::KeyDown:
                input.keyDown(std::string(s.replay->keyName(e.key)));
                s.keysToRelease.emplace_back(s.replay->keyName(e.key));
                break;
            case replay::EventKind::KeyUp: input.keyUp(s.replay->keyName(e.key)); break;
            case replay::EventKind::FocusLost:
                engine.screen().hasFocus = false;
                input.releaseAll(now);
                break;
            case replay::EventKind::FocusGained: engine.screen().hasFocus = true; break;
            case replay::EventKind::Pause: break;  // nothing records it yet
        }
    }
}

void Run::recordFrame(double dt) {
    State& s = *s_;
    eng::Engine& engine = *s.engine;
    const int mode = modeOfScene(engine.world().currentScene());
    bool first = false;
    if (!s.inRound && mode >= 0 && engine.counter("sceneLoads") != s.endedAtLoad) {
        first = true;
        s.recorder.clear();
        s.inRound = true;
        s.roundMode = mode;
        s.gameOvers = engine.counter("gameOvers");
        s.roundStartTime = engine.time().time();
        s.hadFocus = true;
    }
    if (!s.inRound) return;
    s.recorder.beginFrame(dt);
    const eng::Input& in = engine.input();
    // Pointer positions in view pixels of the 1280x720 view, whatever the window's size.
    const glm::vec2 toView = glm::vec2(1280.0f, 720.0f) /
                             glm::vec2(std::max(1, engine.screen().width), std::max(1, engine.screen().height));
    // They come in steps of one window pixel, which the recorder stores as small whole numbers.
    if (first) s.recorder.setPointerGrid(toView.x, toView.y);
    for (const eng::Input::Motion& m : in.motions()) {
        const glm::vec2 p = m.position * toView;
        switch (m.kind) {
            case eng::Input::Motion::Kind::Down: s.recorder.pointerDown(p.x, p.y, in.touchPointer); break;
            case eng::Input::Motion::Kind::Drag:
            case eng::Input::Motion::Kind::Hover: s.recorder.pointerMove(p.x, p.y); break;
            case eng::Input::Motion::Kind::Up: s.recorder.pointerUp(p.x, p.y); break;
        }
    }
    for (const std::string& key : in.keysWentDown()) s.recorder.keyDown(key);
    if (engine.screen().hasFocus != s.hadFocus) {
        s.hadFocus = engine.screen().hasFocus;
        if (s.hadFocus)
            s.recorder.focusGained();
        else
            s.recorder.focusLost();
    }
}

void Run::endRound(bool runEnds) {
    State& s = *s_;
    eng::Engine& engine = *s.engine;
    if (!s.inRound) return;
    const bool over = engine.counter("gameOvers") > s.gameOvers;
    const bool left = modeOfScene(engine.world().currentScene()) < 0;
    if (!over && !left && !runEnds) return;
    s.inRound = false;
    s.endedAtLoad = engine.counter("sceneLoads");
    // After the round's last frame: the compression and its allocations cost no frame of play.
    replay::RoundInfo info;
    info.simulationVersion = replay::kSimulationVersion;
    info.mode = static_cast<std::uint8_t>(s.roundMode);
    info.seed = s.currentSeed;
    info.gameVersion = PB_VERSION;
    info.dateUtcSeconds = static_cast<std::int64_t>(std::time(nullptr));
    info.startGameSeconds = s.startGame;
    info.startRealSeconds = s.startReal;
    info.startFrame = s.startFrame;
    const game::Round* round = game::Round::in(engine.world());
    if (round) info.claimedScore = round->score();
    if (s.replay) s.replayScore = info.claimedScore;
    s.rounds.push_back(nlohmann::ordered_json{{"mode", kModeNames[s.roundMode]},
                                              {"score", info.claimedScore},
                                              {"fruitCut", round ? round->fruitCut() : 0},
                                              {"combos", round ? round->combos() : 0},
                                              {"misses", round ? round->misses() : 0},
                                              {"gameSeconds", engine.time().time() - s.roundStartTime},
                                              {"replayDigest", hex64(s.recorder.digest())}});
    std::string error;
    std::vector<std::uint8_t> bytes;
    if (s.recorder.serialise(info, bytes, error))
        s.lastRound = std::move(bytes);
    else
        eng::log("round not recorded: " + error);
}

int Run::finish() {
    State& s = *s_;
    int status = 0;
    endRound(true);
    if (!s.o.recordFile.empty() && s.lastRound.empty()) {
        std::fprintf(stderr, "pulpblade: no round to record: the run played none\n");
        status = 1;
    } else if (!s.o.recordFile.empty()) {
        std::ofstream f(s.o.recordFile, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(s.lastRound.data()), static_cast<std::streamsize>(s.lastRound.size()));
        if (!f.flush()) {
            std::fprintf(stderr, "pulpblade: cannot write the replay to %s\n", printableShort(s.o.recordFile).c_str());
            status = 1;
        }
    }
    if (s.replay) status = std::max(status, replayVerdict());
    // A headless run ends with the bodies' poses, so a determinism check sees physics drift
    // that the report's numbers would not show.
    if (s.o.headless) eng::logInfo(poseDigestLine(s.engine->world()));
    // Before the report, so that it says what was saved.
    s.store->flushBeforeExit();
    if (!s.o.reportFile.empty()) {
        std::string error;
        nlohmann::ordered_json report = buildReport(*s.engine);
        report["rounds"] = s.rounds;
        if (s.times) s.times->addTo(report);
        if (!writeReport(s.o.reportFile, report, error)) {
            std::fprintf(stderr, "pulpblade: %s\n", printable(error).c_str());
            status = 1;
        }
    }
    // The order of the blocking loop's scopes: window, then the engine, then the store.
    s.platform.reset();
    s.autoplay.reset();
    s.engine.reset();
    eng::Log::instance().closeFile();
    s.store.reset();
    return status;
}

int Run::replayVerdict() const {
    const State& s = *s_;
    const std::string file = printableShort(s.o.verifyFile.empty() ? s.o.replayFile : s.o.verifyFile);
    const replay::RoundInfo& info = s.replay->info();
    const std::int32_t score = s.replayScore.value_or(0);
    if (s.o.verifyFile.empty()) return 0;
    if (score == info.claimedScore) {
        std::printf("%s: verified: the %s round of seed %llu scores %d, as claimed\n", file.c_str(), kModeNames[info.mode],
                    static_cast<unsigned long long>(info.seed), score);
        return 0;
    }
    std::printf("%s: not verified: the %s round of seed %llu scores %d, not the claimed %d\n", file.c_str(),
                kModeNames[info.mode], static_cast<unsigned long long>(info.seed), score, info.claimedScore);
    return 1;
}

int run(const Options& o) {
    int status = 0;
    std::unique_ptr<Run> r = Run::start(o, status);
    if (!r) return status;
    while (r->frame()) {
    }
    return r->finish();
}

}  // namespace app
