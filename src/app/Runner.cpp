#include "app/Runner.h"

#include <SDL.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <future>

#include "app/Autoplay.h"
#include "app/HeadlessPlatform.h"
#include "app/InputScript.h"
#include "app/PoseDigest.h"
#include "app/Printable.h"
#include "app/Report.h"
#include "app/WindowPlatform.h"
#include "ArtFingerprint.h"
#include "assets/ArtCache.h"
#include "assets/Library.h"
#include "assets/sounds/GameSounds.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UiModule.h"
#include "gameplay/GameVariables.h"
#include "pb_config.h"
#include "platform/DesktopPlatform.h"
#include "platform/LocalGameServices.h"
#include "scenes/Resources.h"
#include "scenes/RunState.h"
#include "scenes/SceneTable.h"
#include "services/AdmobController.h"

namespace app {

namespace {

std::atomic<bool> g_stop{false};
void onSignal(int) { g_stop = true; }

std::filesystem::path defaultDataDir() {
    if (char* p = SDL_GetPrefPath("", "pulpblade")) {
        std::filesystem::path dir(p);
        SDL_free(p);
        return dir;
    }
    return std::filesystem::path(".");
}

}  // namespace

int run(const Options& o) {
    InputScript script;
    if (!o.inputFile.empty()) {
        std::string error;
        if (!InputScript::load(o.inputFile, script, error)) {
            std::fprintf(stderr, "pulpblade: %s\n", error.c_str());
            return 2;
        }
    }
    if (!o.logFile.empty() && !eng::Log::instance().openFile(o.logFile)) {
        std::fprintf(stderr, "pulpblade: cannot write the log to %s\n", printable(o.logFile).c_str());
        return 2;
    }

    std::unique_ptr<Platform> platform;
    if (o.headless) {
        // The game logic reads only sizes and lengths: scenes::art() and sounds() make those alone.
        platform = std::make_unique<HeadlessPlatform>(o.frameDt);
    } else {
        // Art and sound are made (or loaded from the cache) while the window and its context open.
        auto art = std::async(std::launch::async, [] {
            // Keyed by the art code too: a build that paints differently never shows older art.
            const assets::ArtCache cache(assets::ArtCache::defaultDir(PB_VERSION "-" PB_ART_FINGERPRINT));
            cache.pruneOthers();
            return assets::Library::generate({.pixels = true, .cacheDir = cache.dir()});
        });
        auto sound = std::async(std::launch::async, [] { return assets::makeGameSounds(); });
        std::string error;
        platform = makeWindowPlatform(o, error);
        if (!platform) {
            std::fprintf(stderr, "pulpblade: %s\n", error.c_str());
            return 1;
        }
        scenes::provideArt(art.get());
        scenes::provideSounds(sound.get());
    }

    const std::filesystem::path dataDir = o.dataDir.empty() ? defaultDataDir() : std::filesystem::path(o.dataDir);
    auto store = eng::SettingsStore::open(dataDir);

    int status = 0;
    {
        eng::Engine engine;
        engine.setStore(store.get());
        engine.random().setSeed(o.seed);
        engine.screen().width = o.width;
        engine.screen().height = o.height;
        scenes::resetRunState();
        game::AdmobController::spotsOffForRun = o.noSpots;
        game::GameServices::install(std::make_unique<game::LocalGameServices>());
        game::PlatformCalls::install(std::make_unique<game::DesktopPlatform>());
        // Back ends the game logic reads in every run; the platform adds the device ones.
        engine.addModule(std::make_unique<eng::UiModule>(engine)).drawing = !o.headless;
        platform->install(engine);
        // Everything on the device before the first frame (nothing to do headless).
        std::vector<eng::AudioClipPtr> clips;
        for (const auto& [name, clip] : scenes::sounds()) clips.push_back(clip);
        platform->preload(engine, scenes::art().allTextures(), scenes::art().allMeshes(), clips);
        engine.addModule(std::make_unique<eng::PhysicsWorld>());
        scenes::registerAll(engine.world());
        engine.world().loadSceneNow(o.scene);

        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
        std::unique_ptr<Autoplay> autoplay;
        if (o.autoplay) autoplay = std::make_unique<Autoplay>(*o.autoplay, o.seed);
        bool shotTaken = o.screenshotFile.empty();
        for (;;) {
            const double dt = platform->beginFrame(engine);
            const double now = engine.time().realtimeSinceStartup() + dt;
            script.feed(engine.input(), now,
                        glm::vec2(static_cast<float>(engine.screen().width), static_cast<float>(engine.screen().height)));
            if (autoplay) autoplay->feed(engine, now);
            engine.frame(dt);
            platform->endFrame(engine);
            const double real = engine.time().realtimeSinceStartup();
            if (!shotTaken && real + 1e-9 >= o.screenshotAt) {
                shotTaken = true;
                std::string error;
                if (!platform->saveScreenshot(o.screenshotFile, error))
                    std::fprintf(stderr, "pulpblade: no screenshot: %s\n", error.c_str());
            }
            if (engine.quitRequested() || platform->closeRequested() || g_stop) break;
            if (o.quitAfter && real + 1e-9 >= *o.quitAfter) break;
            if (o.quitAtGameOver && engine.counter("gameOvers") > 0) break;
        }
        // A headless run ends with the bodies' poses, so a determinism check sees physics drift
        // that the report's numbers would not show.
        if (o.headless) eng::log(poseDigestLine(engine.world()));
        if (!o.reportFile.empty()) {
            std::string error;
            if (!writeReport(o.reportFile, buildReport(engine), error)) {
                std::fprintf(stderr, "pulpblade: %s\n", printable(error).c_str());
                status = 1;
            }
        }
        platform.reset();
    }
    game::PlatformCalls::install(nullptr);
    game::GameServices::install(nullptr);
    eng::Log::instance().closeFile();
    return status;
}

}  // namespace app
