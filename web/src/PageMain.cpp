// The page's entry point: the same options and run as the desktop's main, but the browser owns the
// loop: each animation frame runs one frame of the game, and main returns to the browser at once.
#include <emscripten.h>

#include <cstdio>
#include <memory>

#include "app/Options.h"
#include "app/Runner.h"

namespace {

std::unique_ptr<app::Run> g_run;

void oneFrame() {
    // A page held away from the player (upright, hidden) runs no frames once one has taken in the
    // focus loss: nothing is drawn while nobody can see it (page/pre.js lets them run again). The
    // browser's loop itself keeps going: stopping and restarting emscripten's breaks it.
    if (EM_ASM_INT({ return Module.pbStopped ? 1 : 0; })) return;
    const bool more = g_run->frame();
    // Frames shown and the time of the first, for the page's tests and its frame-rate figure.
    EM_ASM({
        if (!Module.pbFrames) Module.pbFirstFrameMs = performance.now();
        Module.pbFrames = (Module.pbFrames || 0) + 1;
        if (Module.pbFrames == 1 && Module.pbHoldCheck) Module.pbHoldCheck();
        if (Module.pbStopAfterFrame) {
            Module.pbStopAfterFrame = false;
            Module.pbStopped = true;
        }
    });
    if (more) return;
    emscripten_cancel_main_loop();
    const int status = g_run->finish();
    g_run.reset();
    // The store has closed its files (SQLite folds its -wal file in then): copy the final state.
    EM_ASM({
        if (Module.pbSave) Module.pbSave();
    });
    emscripten_force_exit(status);
}

}  // namespace

int main(int argc, char** argv) {
    const app::ParseOutcome parsed = app::parseOptions(argc, argv);
    if (!parsed.options) {
        std::fputs(parsed.text.c_str(), parsed.toStderr ? stderr : stdout);
        return parsed.exitStatus;
    }
    int status = 0;
    g_run = app::Run::start(*parsed.options, status);
    if (!g_run) return status;
    emscripten_set_main_loop(oneFrame, 0, 1);  // 0: at the display's rate; 1: main does not go on
    return 0;
}
