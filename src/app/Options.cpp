#include "app/Options.h"

#include <CLI/CLI.hpp>

namespace app {

namespace {
std::string firstLine(std::string s) {
    const auto nl = s.find('\n');
    if (nl != std::string::npos) s.resize(nl);
    return s;
}
}  // namespace

ParseOutcome parseOptions(int argc, const char* const* argv) {
    Options o;
    CLI::App cli{"Pulp Blade: slice the fruit, dodge the bombs.", "pulpblade"};
    cli.set_version_flag("--version", std::string("pulpblade ") + PB_VERSION);
    cli.get_formatter()->column_width(34);

    cli.add_flag("--headless", o.headless, "No window, GPU or sound device; fixed frame step, as fast as it can");
    cli.add_option("--scene", o.scene, "Start in scene N: 0 start, 1 main menu, 2 Classic, 3 Arcade, 4 Relax")
        ->check(CLI::Range(0, 4));
    cli.add_option("--seed", o.seed, "Seed of the random source");
    auto* dt = cli.add_option("--frame-dt", o.frameDt, "Fixed real seconds per frame (headless default 1/60)")
                   ->check(CLI::Range(1e-4, 1.0));
    cli.add_option("--data-dir", o.dataDir, "Folder of the settings store (default: the XDG data directory)");
    float skill = 0.9f;
    auto* ap = cli.add_option("--autoplay", skill, "Built-in player; SKILL in [0, 1] (default 0.9)")
                   ->expected(0, 1)
                   ->default_str("0.9")
                   ->check(CLI::Range(0.0f, 1.0f));
    cli.add_option("--input", o.inputFile, "Replay pointer and key events from FILE")->check(CLI::ExistingFile);
    double quitAfter = 0;
    auto* qa = cli.add_option("--quit-after", quitAfter, "Quit after S seconds")->check(CLI::Range(0.0, 1e9));
    cli.add_option("--report", o.reportFile, "Write a JSON report to FILE at exit");
    auto* shot = cli.add_option("--screenshot", o.screenshotFile, "Save a frame as PNG to FILE");
    cli.add_option("--screenshot-at", o.screenshotAt, "Second at which --screenshot is taken")
        ->check(CLI::Range(0.0, 1e9));
    cli.add_option("--log", o.logFile, "Also write the debug log to FILE");
    cli.add_option("--width", o.width, "Window width in pixels")->check(CLI::Range(64, 16384));
    cli.add_option("--height", o.height, "Window height in pixels")->check(CLI::Range(64, 16384));
    cli.add_flag("--fullscreen", o.fullscreen, "Start in desktop fullscreen");
    cli.add_flag("--no-spots", o.noSpots, "Rewarded spots never load (locked shop items stay locked)");

    ParseOutcome out;
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out.text = cli.help();
        return out;
    } catch (const CLI::CallForVersion& e) {
        out.text = std::string("pulpblade ") + PB_VERSION + "\n";
        return out;
    } catch (const CLI::ParseError& e) {
        out.exitStatus = 2;
        out.toStderr = true;
        out.text = "pulpblade: " + firstLine(e.what()) + " (see --help)\n";
        return out;
    }
    if (ap->count()) o.autoplay = skill;
    if (qa->count()) o.quitAfter = quitAfter;
    o.frameDtGiven = dt->count() > 0;
    if (o.headless && shot->count()) {
        out.exitStatus = 2;
        out.toStderr = true;
        out.text = "pulpblade: --screenshot needs a window; drop --headless (see --help)\n";
        return out;
    }
    out.options = o;
    return out;
}

}  // namespace app
