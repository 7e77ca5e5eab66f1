#pragma once
#include <memory>

#include "app/Options.h"
#include "replay/Replay.h"

namespace eng {
class Engine;
}

namespace app {

class Platform;

/// Runs the game with validated options; returns the process exit status.
int run(const Options& options);

/// Puts all the game's art and sound on the platform's devices, before the first frame.
void preloadGameAssets(Platform& platform, eng::Engine& engine);

/// The same run a frame at a time, for hosts that own the loop (the browser calls frame() from its
/// animation frames): start(), frame() until it returns false, then finish() once.
class Run {
public:
    /// Null when the run cannot start (a bad input file, no window); `status` is then the exit status.
    static std::unique_ptr<Run> start(const Options& options, int& status);
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    /// One frame; false once the run should end (quit, closed, --quit-after, --quit-at-game-over).
    bool frame();
    /// Writes the report and shuts down; the exit status.
    int finish();

private:
    Run();
    /// Feeds this frame's step and input to the round's recorder (starting a round on a mode scene).
    void recordFrame(double dt);
    /// Closes the round once it is over, left, or the run ends: its replay bytes are kept for exit.
    void endRound(bool runEnds);
    /// Feeds a replay's frame's events into the input, in the screen's pixels.
    void feedReplayFrame(const replay::Replay::Frame& frame, double now);
    /// --verify: prints whether the re-simulated round scored as its file claims; the exit status.
    int replayVerdict() const;
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace app
