// Figures of a real start and a real window (run under Xvfb, software GL): the game binary's
// start-up time and peak memory, headless and windowed, and the cost of an Arcade frame next to a
// bare frame (clear, one post-process pass, swap) measured in the same run, so their ratio holds
// on a loaded machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/Autoplay.h"
#include "app/Options.h"
#include "app/Runner.h"
#include "app/WindowPlatform.h"
#include "assets/Library.h"
#include "assets/sounds/GameSounds.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessEffect.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UiModule.h"
#include "gameplay/Session.h"
#include "scenes/Resources.h"
#include "scenes/SceneTable.h"

namespace {

namespace fs = std::filesystem;

struct TempDir {
    fs::path path;
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "pulpblade-wbench-XXXXXX").string();
        path = mkdtemp(tmpl.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

struct Run {
    double seconds = 0.0;
    double peakMb = 0.0;
    bool ok = false;
};

/// Runs the game binary once with these arguments; wall time and the child's peak memory.
Run runGame(const std::vector<std::string>& args, const fs::path& cacheHome) {
    std::vector<std::string> all = {PB_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("XDG_CACHE_HOME", cacheHome.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(127);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    Run r;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

/// Start to exit of a run that simulates nothing, as a player's or a script's start.
void startAndExit(benchmark::State& state, bool headless) {
    if (!headless && !std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display (run under xvfb-run)");
        return;
    }
    TempDir dir;
    std::vector<std::string> args = {"--quit-after", "0", "--data-dir", (dir.path / "data").string()};
    if (headless) args.insert(args.begin(), "--headless");
    runGame(args, dir.path / "cache");  // fills the art cache: the figure is a second start
    std::vector<double> times, peaks;
    for (auto _ : state) {
        const Run r = runGame(args, dir.path / "cache");
        if (!r.ok) {
            state.SkipWithError("the game failed");
            return;
        }
        times.push_back(r.seconds * 1000.0);
        peaks.push_back(r.peakMb);
        state.SetIterationTime(r.seconds);
    }
    state.counters["start_ms_median"] = median(times);
    state.counters["peak_MB_median"] = median(peaks);
}
void BM_HeadlessStartToExit(benchmark::State& state) { startAndExit(state, true); }
void BM_WindowStartToExit(benchmark::State& state) { startAndExit(state, false); }
BENCHMARK(BM_HeadlessStartToExit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_WindowStartToExit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

/// Peak memory of 10 s of an Arcade round in a window with the built-in player.
void BM_WindowArcadePeakMemory(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display (run under xvfb-run)");
        return;
    }
    TempDir dir;
    const std::vector<std::string> args = {"--scene",
                                           "3",
                                           "--autoplay",
                                           "--seed",
                                           "7",
                                           "--frame-dt",
                                           "0.0166667",
                                           "--quit-after",
                                           "10",
                                           "--data-dir",
                                           (dir.path / "data").string()};
    runGame({"--quit-after", "0", "--data-dir", (dir.path / "data").string()}, dir.path / "cache");
    std::vector<double> peaks;
    for (auto _ : state) {
        const Run r = runGame(args, dir.path / "cache");
        if (!r.ok) {
            state.SkipWithError("the game failed");
            return;
        }
        peaks.push_back(r.peakMb);
    }
    state.counters["peak_MB_median"] = median(peaks);
}
BENCHMARK(BM_WindowArcadePeakMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

/// One engine in a real window, as the game's runner sets it up.
struct Windowed {
    std::unique_ptr<app::Platform> platform;
    std::unique_ptr<eng::SettingsStore> store = eng::SettingsStore::inMemory();
    std::unique_ptr<eng::Engine> engine;

    bool open(bool game) {
        app::Options o;
        o.frameDtGiven = true;
        o.frameCapHz = -1;  // as fast as it draws
        std::string error;
        platform = app::makeWindowPlatform(o, error);
        if (!platform) return false;
        engine = std::make_unique<eng::Engine>();
        engine->setStore(store.get());
        engine->seedRandom(7);
        engine->screen().width = o.width;
        engine->screen().height = o.height;
        if (game) {
            game::session(*engine);
            engine->addModule(std::make_unique<eng::UiModule>(*engine)).drawing = true;
        }
        platform->install(*engine);
        if (game) {
            engine->addModule(std::make_unique<eng::PhysicsWorld>());
            app::preloadGameAssets(*platform, *engine);
            scenes::registerAll(engine->world());
        }
        return true;
    }
    /// One frame; returns its milliseconds (input, logic, drawing and the swap).
    double frame(double dt, app::Autoplay* bot) {
        const auto t0 = std::chrono::steady_clock::now();
        platform->beginFrame(*engine);
        if (bot) bot->feed(*engine, engine->time().realtimeSinceStartup() + dt);
        engine->frame(dt);
        platform->endFrame(*engine);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    ~Windowed() {
        platform.reset();  // the window goes first, as in the game
        engine.reset();
    }
};

/// An Arcade frame with the built-in player next to a bare frame, 1280 x 720, in the same run.
void BM_WindowArcadeFrameVsBare(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display (run under xvfb-run)");
        return;
    }
    eng::Log::instance().setStderr(false);
    TempDir dir;
    scenes::provideArt(assets::Library::generate({.pixels = true, .cacheDir = dir.path}));
    scenes::provideSounds(assets::makeGameSounds());
    constexpr double kDt = 1.0 / 60.0;
    std::vector<double> bare, arcade;
    double worst = 0.0;
    auto bareFrames = [&]() {
        Windowed w;
        if (!w.open(false)) return false;
        eng::SceneObject& cam = w.engine->world().create("Main Camera");
        cam.tag = "MainCamera";
        cam.transform().setPosition({0.0f, 0.0f, -80.0f});
        cam.add<eng::Camera>();
        cam.add<eng::PostProcessEffect>();
        for (int i = 0; i < 30; ++i) w.frame(kDt, nullptr);
        for (int i = 0; i < 240; ++i) bare.push_back(w.frame(kDt, nullptr));
        return true;
    };
    for (auto _ : state) {
        // Bare frames before and after the round, so a change in the machine's load shows in both.
        if (!bareFrames()) {
            state.SkipWithError("no window");
            return;
        }
        {
            Windowed w;
            if (!w.open(true)) {
                state.SkipWithError("no window");
                return;
            }
            w.engine->world().loadSceneNow(3);
            app::Autoplay bot(0.9f, 7);
            // The first 8 s: the info pop-up, the round's start and the first salvos (not timed).
            for (int i = 0; i < 480; ++i) w.frame(kDt, &bot);
            for (int i = 0; i < 1200; ++i) {
                arcade.push_back(w.frame(kDt, &bot));
                worst = std::max(worst, arcade.back());
            }
        }
        if (!bareFrames()) {
            state.SkipWithError("no window");
            return;
        }
    }
    const double b = median(bare), a = median(arcade);
    state.counters["bare_ms_median"] = b;
    state.counters["arcade_ms_median"] = a;
    state.counters["arcade_over_bare"] = b > 0.0 ? a / b : 0.0;
    state.counters["arcade_ms_worst"] = worst;  // after the first 8 s: play, not loading
}
BENCHMARK(BM_WindowArcadeFrameVsBare)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
