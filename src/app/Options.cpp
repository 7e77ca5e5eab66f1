/*
 * Turns the command line into either validated Options or a text and exit status. declareOptions()
 * binds the options to fields of Options and Declared, and the parse fills those while running the
 * per-option checks. parseOptions() then does what needs the whole line: the seed text, the output
 * paths, the optional values and the clash between headless runs and screenshots. The options are
 * handed out only after the last check passes.
 */
#include "app/Options.h"

#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "app/Printable.h"
#include "pb_config.h"

namespace app {

namespace {
// Keeps a refusal to one line, whatever the length of the parser's message.
std::string firstLine(std::string s) {
    const auto nl = s.find('\n');
    if (nl != std::string::npos) s.resize(nl);
    return s;
}

// Range checks alone let "nan" through: every comparison with it is false.
const CLI::Validator kFinite(
    [](std::string& s) -> std::string {
        char* end = nullptr;
        const double v = std::strtod(s.c_str(), &end);
        // The empty test is needed: strtod reads nothing from "" and leaves end at the terminator,
        // which would pass as 0.
        if (s.empty() || *end != '\0' || !std::isfinite(v)) return "expected a finite number, found '" + s + "'";
        return {};
    },
    "NUMBER");

// An empty dataDir means the default folder, so an empty argument is refused here instead of
// quietly selecting that default.
const CLI::Validator kNonEmpty([](std::string& s) -> std::string { return s.empty() ? "must not be empty" : ""; }, "PATH");

/// Why a file that the game writes at path cannot be written there; empty when it can. Only a
/// regular file is ever replaced (never a device, a pipe or what a symbolic link points to).
std::string outputProblem(const std::string& path) {
    struct stat st {};
    bool exists = false;
    // lstat looks at the link itself; stat would follow it and report the target as a regular
    // file.
    if (::lstat(path.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) return "is a symbolic link";
        if (!S_ISREG(st.st_mode)) return "is not a regular file";
        // Kept for the last check, where a writable existing file is accepted even if its folder
        // takes no new ones.
        exists = true;
    } else if (errno != ENOENT) {
        // A path that does not exist yet is fine; other errors, such as a parent that is not a
        // folder, are reported in the system's words.
        return std::strerror(errno);
    }
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare name such as "report.json" has no parent path and means the current folder.
    if (folder.empty()) folder = ".";
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return "its folder does not exist";
    // The report is written beside its target and renamed, so its folder must take new files.
    if (::access(folder.c_str(), W_OK | X_OK) != 0 && !(exists && ::access(path.c_str(), W_OK) == 0))
        return "its folder is not writable";
    return {};
}
/// What the command line gives in another form than its Options field, and the options that
/// are looked at again once the line is parsed.
struct Declared {
    // Held as text so that parseOptions() can apply its own strict check over the full 64-bit
    // range.
    std::string seedText;
    float skill = 0.9f;
    double quitAfterSeconds = 0;
    // These pointers belong to the CLI::App, so they hold only while it lives; declareOptions()
    // sets them.
    CLI::Option* seed = nullptr;
    CLI::Option* frameDt = nullptr;
    CLI::Option* autoplay = nullptr;
    CLI::Option* quitAfter = nullptr;
    CLI::Option* report = nullptr;
    CLI::Option* screenshot = nullptr;
    CLI::Option* log = nullptr;
};

/// Every option, in the order --help lists them.
void declareOptions(CLI::App& cli, Options& o, Declared& d) {
    // The parser keeps references to the fields of o and d, so both must stay in place until the
    // parse is over.
    cli.add_flag("--headless", o.headless, "No window, GPU or sound device; fixed frame step, as fast as it can");
    cli.add_option("--scene", o.scene, "Start in scene N: 0 start, 1 main menu, 2 Classic, 3 Arcade, 4 Relax")
        ->check(CLI::Range(0, 4));
    d.seed = cli.add_option("--seed", d.seedText, "Seed of the random source (0 to 18446744073709551615)");
    d.frameDt = cli.add_option("--frame-dt", o.frameDt, "Fixed real seconds per frame (headless default 1/60)")
                    ->check(kFinite)
                    ->check(CLI::Range(1e-4, 1.0));
    cli.add_option("--data-dir", o.dataDir, "Folder of the settings store (default: the XDG data directory)")
        ->check(kNonEmpty);
    // The value is optional: a bare --autoplay means a skill of 0.9.
    d.autoplay = cli.add_option("--autoplay", d.skill, "Built-in player; SKILL in [0, 1] (default 0.9)")
                     ->expected(0, 1)
                     ->default_str("0.9")
                     ->check(kFinite)
                     ->check(CLI::Range(0.0f, 1.0f));
    cli.add_option("--input", o.inputFile, "Replay pointer and key events from FILE")
        ->check(kNonEmpty)
        ->check(CLI::ExistingFile);
    // Goes through Declared because 0 is a valid limit and must differ from no limit at all.
    d.quitAfter = cli.add_option("--quit-after", d.quitAfterSeconds, "Quit after S seconds")
                      ->check(kFinite)
                      ->check(CLI::Range(0.0, 1e9));
    cli.add_flag("--quit-at-game-over", o.quitAtGameOver, "Quit when a round ends (--quit-after still limits the run)");
    d.report = cli.add_option("--report", o.reportFile, "Write a JSON report to FILE at exit")->check(kNonEmpty);
    d.screenshot = cli.add_option("--screenshot", o.screenshotFile, "Save a frame as PNG to FILE")->check(kNonEmpty);
    cli.add_option("--screenshot-at", o.screenshotAt, "Second at which --screenshot is taken")
        ->check(kFinite)
        ->check(CLI::Range(0.0, 1e9));
    d.log = cli.add_option("--log", o.logFile, "Also write the debug log to FILE")->check(kNonEmpty);
    cli.add_option("--width", o.width, "Window width in pixels")->check(CLI::Range(64, 16384));
    cli.add_option("--height", o.height, "Window height in pixels")->check(CLI::Range(64, 16384));
    cli.add_flag("--fullscreen", o.fullscreen, "Start in desktop fullscreen");
    cli.add_flag("--no-spots", o.noSpots, "Rewarded spots never load (locked shop items stay locked)");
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
    // Leaves out.options empty, which tells the caller to exit. The reason passes through
    // printable() because it may quote the user's own arguments.
    auto refuse = [&](const std::string& why) {
        out.exitStatus = 2;
        out.toStderr = true;
        out.text = "pulpblade: " + printable(why) + " (see --help)\n";
        return out;
    };
    // Help and version requests arrive as exceptions derived from ParseError, so their handlers
    // must stand before the general one, or they would be reported as errors with status 2.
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
    if (d.seed->count()) {
        // Both tests are needed: "12x" converts without an error but stops before the x, while
        // 18446744073709551616 sets ec as out of range. "-1" and an empty text are refused too.
        const auto [end, ec] = std::from_chars(d.seedText.data(), d.seedText.data() + d.seedText.size(), o.seed);
        if (ec != std::errc() || end != d.seedText.data() + d.seedText.size())
            return refuse("--seed: expected a whole number from 0 to 18446744073709551615, found '" + d.seedText + "'");
    }
    // Checked before the game starts, so an unusable path is reported now and not at the end of a
    // long run.
    for (auto [opt, path] : {std::pair{d.report, &o.reportFile}, std::pair{d.log, &o.logFile}})
        if (opt->count())
            if (const std::string why = outputProblem(*path); !why.empty())
                return refuse(opt->get_name() + ": cannot write " + *path + ": " + why);
    // Copied only when the option was given, so an empty optional still means no built-in player.
    if (d.autoplay->count()) o.autoplay = d.skill;
    if (d.quitAfter->count()) o.quitAfter = d.quitAfterSeconds;
    // Tells a typed 1/60 from the default of the same value.
    o.frameDtGiven = d.frameDt->count() > 0;
    if (o.headless && d.screenshot->count()) return refuse("--screenshot needs a window; drop --headless");
    out.options = o;
    return out;
}

}  // namespace app
