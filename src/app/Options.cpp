#include "app/Options.h"

#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/FileKinds.h"
#include "app/Printable.h"
#include "engine/store/SettingsStore.h"
#include "pb_config.h"

namespace app {

namespace {
namespace fs = std::filesystem;

// A line CLI11 wrote about a bad argument quotes it whole; a line on the terminal stays short.
constexpr std::size_t kLineBytes = 400;

// Keeps a refusal to one line, whatever the length of the parser's message.
std::string firstLine(std::string s) {
    const auto nl = s.find('\n');
    if (nl != std::string::npos) s.resize(nl);
    return s;
}

// An empty dataDir means the default folder, so an empty argument is refused here instead of
// quietly selecting that default.
const CLI::Validator kNonEmpty([](std::string& s) -> std::string { return s.empty() ? "must not be empty" : ""; }, "PATH");

/// A whole number only when the whole text spells it in decimal: no spaces, no sign but '-', no
/// hex or octal, nothing after it.
template <class T>
bool wholeText(const std::string& s, T& v) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

/// The same for a finite decimal number ("0.5", "-2", "1e-3"): no "inf", "nan" or hex. (The
/// browser build's library has no from_chars for floating point.)
bool wholeText(const std::string& s, double& v) {
    if (s.empty() || !(std::isdigit(static_cast<unsigned char>(s[0])) || s[0] == '-' || s[0] == '.')) return false;
    if (s.find_first_not_of("0123456789.-+eE") != std::string::npos) return false;
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(v);
}

/// Where this run's settings store lives: --data-dir, else the folder SDL's pref path gives on the
/// desktop (worked out, not created: a refused command line writes nothing).
fs::path storeFolder(const Options& o) {
    if (!o.dataDir.empty()) return o.dataDir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "pulpblade";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local" / "share" / "pulpblade";
    return ".";
}

/// True when path is one of the store's own files: every one (the store, its backup, their side
/// files, temporary and moved-aside copies) is named settings.db... in the store's folder; a hard
/// link to the store or the backup is one too.
bool isStoreFile(const std::string& path, const fs::path& folder) {
    std::error_code ec;
    const fs::path target = fs::weakly_canonical(fs::absolute(path, ec), ec);
    const fs::path home = fs::weakly_canonical(fs::absolute(folder, ec), ec);
    const std::string name = target.filename().string();
    if (target.parent_path() == home && name.rfind(eng::SettingsStore::kFileName, 0) == 0) return true;
    struct stat t {
    }, s{};
    if (::stat(path.c_str(), &t) != 0) return false;
    const std::string store = (folder / eng::SettingsStore::kFileName).string();
    for (const std::string& own : {store, store + ".bak"})
        if (::stat(own.c_str(), &s) == 0 && s.st_dev == t.st_dev && s.st_ino == t.st_ino) return true;
    return false;
}

/// Why a file that the game writes at path cannot be written there; empty when it can. Only a
/// regular file is ever replaced (never a device, a pipe, a kernel file such as /proc/self/mem,
/// what a symbolic link points to, or the settings store).
std::string outputProblem(const std::string& path, const fs::path& store) {
    struct stat st {};
    bool exists = false;
    if (::lstat(path.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) return "is a symbolic link";
        if (!S_ISREG(st.st_mode)) return "is not a regular file";
        exists = true;
    } else if (errno != ENOENT) {
        return std::strerror(errno);
    }
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) folder = ".";
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return "its folder does not exist";
    if (onKernelFileSystem(exists ? path : folder.string())) return "is a kernel file, not a regular one";
    if (isStoreFile(path, store)) return "is the settings store's own file";
    // The report is written beside its target and renamed, so its folder must take new files.
    if (::access(folder.c_str(), W_OK | X_OK) != 0 && !(exists && ::access(path.c_str(), W_OK) == 0))
        return "its folder is not writable";
    return {};
}

/// What the command line gives as text, converted once the line is parsed, and the options that
/// are looked at again.
struct Declared {
    std::string scene, seed, frameDt, skill, quitAfter, screenshotAt, width, height;
    bool emptySkill = false;  ///< "--autoplay=" or "--autoplay ''", which CLI11 reads as a bare --autoplay
    CLI::Option* report = nullptr;
    CLI::Option* record = nullptr;
    CLI::Option* screenshot = nullptr;
    CLI::Option* log = nullptr;
    CLI::Option* replay = nullptr;
    CLI::Option* verify = nullptr;
};

/// Every option, in the order --help lists them. Numbers are taken as text and converted here,
/// whole-string, rather than by CLI11 (which reads " 1", "0x10" and "010" as numbers).
void declareOptions(CLI::App& cli, Options& o, Declared& d) {
    cli.add_flag("--headless", o.headless, "No window, GPU or sound device; fixed frame step, as fast as it can");
    cli.add_option("--scene", d.scene, "Start in scene N: 0 start, 1 main menu, 2 Classic, 3 Arcade, 4 Relax")
        ->type_name("N");
    cli.add_option("--seed", d.seed, "Seed of the random source (0 to 18446744073709551615)")->type_name("N");
    cli.add_option("--frame-dt", d.frameDt, "Fixed real seconds per frame, 0.0001 to 1 (headless default 1/60)")
        ->type_name("S");
    cli.add_option("--data-dir", o.dataDir, "Folder of the settings store (default: the XDG data directory)")
        ->type_name("DIR")
        ->check(kNonEmpty);
    cli.add_option("--autoplay", d.skill, "Built-in player; SKILL in [0, 1] (default 0.9)")
        ->type_name("SKILL")
        ->expected(0, 1);
    cli.add_option("--input", o.inputFile, "Replay pointer and key events from FILE")
        ->type_name("FILE")
        ->check(kNonEmpty)
        ->check(CLI::ExistingFile);
    cli.add_option("--quit-after", d.quitAfter, "Quit after S seconds")->type_name("S");
    cli.add_flag("--quit-at-game-over", o.quitAtGameOver, "Quit when a round ends (--quit-after still limits the run)");
    d.report =
        cli.add_option("--report", o.reportFile, "Write a JSON report to FILE at exit")->type_name("FILE")->check(kNonEmpty);
    d.record = cli.add_option("--record", o.recordFile, "Save the run's last round as a replay to FILE at exit")
                   ->type_name("FILE")
                   ->check(kNonEmpty);
    d.replay = cli.add_option("--replay", o.replayFile, "Re-simulate the round of a replay FILE (with --headless)")
                   ->type_name("FILE")
                   ->check(kNonEmpty);
    d.verify =
        cli.add_option("--verify", o.verifyFile,
                       "Re-simulate a replay FILE headless: status 0 when it scores as claimed, 1 if not, 2 if unusable")
            ->type_name("FILE")
            ->check(kNonEmpty);
    d.screenshot =
        cli.add_option("--screenshot", o.screenshotFile, "Save a frame as PNG to FILE")->type_name("FILE")->check(kNonEmpty);
    cli.add_option("--screenshot-at", d.screenshotAt, "Second at which --screenshot is taken")->type_name("S");
    d.log = cli.add_option("--log", o.logFile, "Also write the debug log to FILE")->type_name("FILE")->check(kNonEmpty);
    cli.add_flag("--verbose", o.verbose, "Also show the debug log's info and debug lines on stderr");
    cli.add_option("--width", d.width, "Window width in pixels, 64 to 16384")->type_name("W");
    cli.add_option("--height", d.height, "Window height in pixels, 64 to 16384")->type_name("H");
    cli.add_flag("--fullscreen", o.fullscreen, "Start in desktop fullscreen");
    cli.add_flag("--no-spots", o.noSpots, "Rewarded spots never load (locked shop items stay locked)");
}

/// Converts the numbers given; the first one that is not a number in its range, as a message.
std::string convertNumbers(const CLI::App& cli, const Declared& d, Options& o) {
    auto given = [&](const char* name) { return cli.get_option(name)->count() > 0; };
    auto found = [](const std::string& text) { return ", found '" + printableShort(text) + "'"; };
    struct Whole {
        const char* name;
        const std::string& text;
        int& value;
        int lo, hi;
    };
    for (const Whole w : {Whole{"--scene", d.scene, o.scene, 0, 4}, Whole{"--width", d.width, o.width, 64, 16384},
                          Whole{"--height", d.height, o.height, 64, 16384}}) {
        if (!given(w.name)) continue;
        int v = 0;
        if (!wholeText(w.text, v) || v < w.lo || v > w.hi)
            return std::string(w.name) + ": expected a whole number from " + std::to_string(w.lo) + " to " +
                   std::to_string(w.hi) + found(w.text);
        w.value = v;
    }
    if (given("--seed") && !wholeText(d.seed, o.seed))
        return "--seed: expected a whole number from 0 to 18446744073709551615" + found(d.seed);
    struct Real {
        const char* name;
        const std::string& text;
        double& value;
        double lo, hi;
        const char* range;
    };
    double skill = 0.9, quitAfter = 0;
    for (const Real r : {Real{"--frame-dt", d.frameDt, o.frameDt, 1e-4, 1.0, "from 0.0001 to 1"},
                         Real{"--autoplay", d.skill, skill, 0.0, 1.0, "from 0 to 1"},
                         Real{"--quit-after", d.quitAfter, quitAfter, 0.0, 1e9, "from 0 to 1e9"},
                         Real{"--screenshot-at", d.screenshotAt, o.screenshotAt, 0.0, 1e9, "from 0 to 1e9"}}) {
        if (!given(r.name)) continue;
        if (&r.value == &skill && r.text.empty() && !d.emptySkill) continue;  // a bare --autoplay
        double v = 0;
        if (!wholeText(r.text, v) || v < r.lo || v > r.hi)
            return std::string(r.name) + ": expected a number " + r.range + found(r.text);
        r.value = v;
    }
    o.frameDtGiven = given("--frame-dt");
    if (given("--autoplay")) o.autoplay = static_cast<float>(skill);
    if (given("--quit-after")) o.quitAfter = quitAfter;
    return {};
}

}  // namespace

ParseOutcome parseOptions(int argc, const char* const* argv) {
    Options o;
    CLI::App cli{"Pulp Blade: slice the fruit, dodge the bombs.", "pulpblade"};
    cli.set_version_flag("--version", std::string("pulpblade ") + PB_VERSION);
    cli.get_formatter()->column_width(34);
    Declared d;
    declareOptions(cli, o, d);

    ParseOutcome out;
    auto refuse = [&](const std::string& why) {
        out.exitStatus = 2;
        out.toStderr = true;
        out.text = "pulpblade: " + printableShort(why, kLineBytes) + " (see --help)\n";
        return out;
    };
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--autoplay=") == 0 ||
            (std::strcmp(argv[i], "--autoplay") == 0 && i + 1 < argc && argv[i + 1][0] == '\0'))
            d.emptySkill = true;
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out.text = cli.help();
        return out;
    } catch (const CLI::CallForVersion& e) {
        out.text = std::string("pulpblade ") + PB_VERSION + "\n";
        return out;
    } catch (const CLI::ParseError& e) {
        return refuse(firstLine(e.what()));
    }
    if (const std::string why = convertNumbers(cli, d, o); !why.empty()) return refuse(why);
    const fs::path store = storeFolder(o);
    for (const CLI::Option* opt : {d.report, d.record, d.log, d.screenshot}) {
        if (!opt->count()) continue;
        const std::string& path = opt->as<std::string>();
        if (const std::string why = outputProblem(path, store); !why.empty())
            return refuse(opt->get_name() + ": cannot write " + printableShort(path) + ": " + why);
    }
    if (o.headless && d.screenshot->count()) return refuse("--screenshot needs a window; drop --headless");
    if (d.replay->count() || d.verify->count()) {
        if (d.replay->count() && d.verify->count()) return refuse("--replay and --verify: give one of them");
        // A replay's frames are all the input its round takes; the scene and seed are its own.
        for (const char* other : {"--input", "--autoplay", "--scene", "--seed", "--frame-dt", "--screenshot"})
            if (cli.get_option(other)->count())
                return refuse(std::string(other) + " cannot be used with " + (d.replay->count() ? "--replay" : "--verify"));
        if (d.replay->count() && !o.headless)
            return refuse("--replay in a window is not there yet; add --headless to re-simulate the round");
        o.headless = true;
    }
    out.options = o;
    return out;
}

}  // namespace app
