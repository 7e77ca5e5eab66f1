#include "app/Report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <variant>

#include "engine/core/Engine.h"
#include "engine/store/SettingsStore.h"
#include "gameplay/BestScore.h"
#include "gameplay/Round.h"
#include "gameplay/Session.h"
#include "gameplay/StoredRecords.h"

namespace app {

using nlohmann::ordered_json;

namespace {
ordered_json perMode(int classic, int arcade, int relax) {
    return ordered_json{{"classic", classic}, {"arcade", arcade}, {"relax", relax}};
}
/// Temporary files of a report that a killed run left beside its target (older than a minute, so
/// never another copy's report being written now).
void removeStaleTemps(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    const std::string prefix = target.filename().string() + ".tmp-";
    const auto cutoff = fs::file_time_type::clock::now() - std::chrono::minutes(1);
    std::error_code ec;
    const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        // mkstemp's six characters after the prefix, and nothing else.
        if (name.size() != prefix.size() + 6 || name.rfind(prefix, 0) != 0) continue;
        std::error_code fec;
        if (e.is_regular_file(fec) && !e.is_symlink(fec) && e.last_write_time(fec) < cutoff && !fec)
            fs::remove(e.path(), fec);
    }
}
}  // namespace

ordered_json buildReport(eng::Engine& engine) {
    const auto& t = engine.time();
    ordered_json r;
    r["frames"] = t.frameCount();
    r["realSeconds"] = t.realtimeSinceStartup();
    r["gameSeconds"] = t.time();
    r["scene"] = engine.world().currentScene();
    r["seed"] = engine.random().seed();
    r["timeScale"] = t.timeScale();
    // The live round, or while none is up the one the last mode scene left.
    const game::Round* round = game::Round::in(engine.world());
    const game::RoundResult last = round ? round->result() : game::session(engine).lastRound;
    auto inMode = [&](game::GameModes m, std::int32_t v) { return last.mode == m ? v : 0; };
    auto forModes = [&](std::int32_t v) {
        return perMode(inMode(game::GameModes::Classic, v), inMode(game::GameModes::Arcade, v),
                       inMode(game::GameModes::Relax, v));
    };
    const eng::SettingsStore* saved = engine.store();
    r["gameMode"] = round ? ordered_json(game::modeName(round->mode())) : ordered_json(nullptr);
    r["gameIsRunning"] = round ? ordered_json(round->running()) : ordered_json(nullptr);
    r["scores"] = forModes(last.score);
    r["highest"] = perMode(game::storedBestScore(saved, game::GameModes::Classic),
                           game::storedBestScore(saved, game::GameModes::Arcade),
                           game::storedBestScore(saved, game::GameModes::Relax));
    r["fruitCut"] = forModes(last.fruitCut);
    const std::int32_t experience = game::storedExperience(saved);
    r["experience"] = experience;
    r["level"] = game::levelOf(experience);
    r["fruitMissed"] = last.misses;

    ordered_json store = ordered_json::object();
    if (const eng::SettingsStore* s = engine.store()) {
        // Appended straight to the object: the keys come sorted and unique, and a lookup per key
        // would make a large store quadratic.
        auto& fields = store.get_ref<ordered_json::object_t&>();
        fields.reserve(s->entries().size());
        for (const auto& [key, value] : s->entries()) {
            if (auto* i = std::get_if<std::int32_t>(&value))
                fields.ordered_json::object_t::Container::emplace_back(key, *i);
            else
                fields.ordered_json::object_t::Container::emplace_back(key, std::get<std::string>(value));
        }
    }
    r["store"] = std::move(store);
    // Keys whose value above is not in the file (the store was locked, full or read-only to the
    // end); only when there are some, so a run that saved everything reports as it always did.
    if (const eng::SettingsStore* s = engine.store())
        if (const std::vector<std::string> keys = s->unsaved(); !keys.empty()) r["unsaved"] = keys;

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
    auto fail = [&](const std::string& why) {
        error = "cannot write the report to " + path + ": " + why;
        return false;
    };
    // Only a regular file is replaced: never a device, a pipe or what a symbolic link points to.
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return fail("not a regular file");
    // Text that is not UTF-8 (a stored name, say) is written with replacement characters, so the
    // report is always valid JSON.
    const std::string text = report.dump(2, ' ', false, ordered_json::error_handler_t::replace) + '\n';
    removeStaleTemps(path);
    // Written beside the target and renamed, so a reader never sees half a report.
    std::string tmp = path + ".tmp-XXXXXX";
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) return fail(std::strerror(errno));
    bool ok = ::fchmod(fd, 0644) == 0;
    for (std::size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    int why = ok ? 0 : errno;  // the failed fchmod's or write's
    // A write error can surface only at close (a full disk, a network file system).
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = errno;
    }
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        why = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return fail(std::strerror(why));
    }
    return true;
}

}  // namespace app
