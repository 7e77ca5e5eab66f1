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
#include "replay/SimulationVersion.h"
#include "scenes/Resources.h"
#include "scenes/SceneTable.h"

namespace app {

namespace {

std::atomic<bool> g_stop{false};
void onSignal(int) { g_stop = true; }

/// Measured steps are rounded to whole microseconds before the simulation uses them, so the live
/// round and its replay take the very same steps (and the replay stores 1-3 bytes a step).
constexpr std::uint64_t kMicroseconds = 1'000'000;

/// Scene numbers of the three modes, in the replay's mode order (Classic, Arcade, Relax).
int modeOfScene(int scene) { return scene >= 2 && scene <= 4 ? scene - 2 : -1; }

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
};

Run::Run() : s_(std::make_unique<State>()) {}
Run::~Run() = default;

std::unique_ptr<Run> Run::start(const Options& o, int& status) {
    const auto started = FrameTimes::Clock::now();
    status = 0;
    std::unique_ptr<Run> run(new Run());
    State& s = *run->s_;
    s.o = o;
    eng::Log::instance().setVerbose(o.verbose);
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
    engine.seedRandom(o.seed);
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
    engine.world().loadSceneNow(o.scene);

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    if (o.autoplay) s.autoplay = std::make_unique<Autoplay>(*o.autoplay, o.seed);
    s.shotTaken = o.screenshotFile.empty();
    return run;
}

bool Run::frame() {
    State& s = *s_;
    const Options& o = s.o;
    eng::Engine& engine = *s.engine;
    double dt = s.platform->beginFrame(engine);
    if (!o.headless && !o.frameDtGiven) dt = std::round(dt * static_cast<double>(kMicroseconds)) / kMicroseconds;
    const double now = engine.time().realtimeSinceStartup() + dt;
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
    info.seed = s.o.seed;
    info.gameVersion = PB_VERSION;
    info.dateUtcSeconds = static_cast<std::int64_t>(std::time(nullptr));
    if (const game::Round* round = game::Round::in(engine.world())) info.claimedScore = round->score();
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
    // A headless run ends with the bodies' poses, so a determinism check sees physics drift
    // that the report's numbers would not show.
    if (s.o.headless) eng::logInfo(poseDigestLine(s.engine->world()));
    // Before the report, so that it says what was saved.
    s.store->flushBeforeExit();
    if (!s.o.reportFile.empty()) {
        std::string error;
        nlohmann::ordered_json report = buildReport(*s.engine);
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

int run(const Options& o) {
    int status = 0;
    std::unique_ptr<Run> r = Run::start(o, status);
    if (!r) return status;
    while (r->frame()) {
    }
    return r->finish();
}

}  // namespace app
