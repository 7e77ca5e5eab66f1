#include "app/Report.h"

#include <cstdio>
#include <fstream>
#include <variant>

#include "engine/core/Engine.h"
#include "engine/store/SettingsStore.h"
#include "gameplay/GameController.h"
#include "gameplay/GameVariables.h"

namespace app {

using nlohmann::ordered_json;

namespace {
ordered_json perMode(int classic, int arcade, int relax) {
    return ordered_json{{"classic", classic}, {"arcade", arcade}, {"relax", relax}};
}
}  // namespace

ordered_json buildReport(eng::Engine& engine) {
    const auto& t = engine.time();
    game::GameVariables& g = game::gv();
    ordered_json r;
    r["frames"] = t.frameCount();
    r["realSeconds"] = t.realtimeSinceStartup();
    r["gameSeconds"] = t.time();
    r["scene"] = engine.world().currentScene();
    r["seed"] = engine.random().seed();
    r["timeScale"] = t.timeScale();
    const game::GameController* gc = game::GameController::GameControllerInstance.get();
    r["gameMode"] = gc ? ordered_json(game::modeName(gc->gameModes)) : ordered_json(nullptr);
    r["gameIsRunning"] = gc ? ordered_json(gc->gameIsRunning) : ordered_json(nullptr);
    r["scores"] = perMode(g.ClassicModeScore, g.ArcadeModeScore, g.RelaxModeScore);
    r["highest"] = perMode(g.ClassicModeHighestScore, g.ArcadeModeHighestScore, g.RelaxModeHighestScore);
    r["fruitCut"] = perMode(game::GameController::FruitcutscoreClassic, game::GameController::FruitcutscoreArcade,
                            game::GameController::FruitcutscoreRelax);
    r["experience"] = g.Experience;
    r["level"] = g.Level();
    r["fruitMissed"] = g.FruitMissed;

    ordered_json store = ordered_json::object();
    if (const eng::SettingsStore* s = engine.store())
        for (const auto& [key, value] : s->entries()) {
            if (auto* i = std::get_if<std::int32_t>(&value))
                store[key] = *i;
            else
                store[key] = std::get<std::string>(value);
        }
    r["store"] = store;

    ordered_json events = ordered_json::object();
    for (const char* name : {"thrown", "cut", "missed", "bombsCut", "powerUpsCut", "combos", "sceneLoads", "adsShown",
                             "interstitialsShown", "rewardedShown", "achievements"})
        events[name] = engine.counter(name);
    for (const auto& [name, n] : engine.counters())
        if (!events.contains(name)) events[name] = n;
    r["events"] = events;
    return r;
}

bool writeReport(const std::string& path, const ordered_json& report, std::string& error) {
    // Write beside the target and rename, so a reader never sees half a report.
    const std::string tmp = path + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f) {
            error = "cannot write the report to " + path;
            return false;
        }
        f << report.dump(2) << '\n';
        if (!f.flush()) {
            error = "cannot write the report to " + path;
            return false;
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        error = "cannot write the report to " + path;
        return false;
    }
    return true;
}

}  // namespace app
