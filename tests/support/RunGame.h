#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "support/TempDir.h"

namespace test {

struct GameRun {
    int status = -1;
    std::string out, err;
};

/// Runs a shell command line (the game binary under strace, say: with ASAN_OPTIONS=detect_leaks=0,
/// since the leak checker cannot run under ptrace).
inline GameRun runCommand(const std::string& command) {
    TempDir io;
    const std::string cmd = command + " >" + (io / "out").string() + " 2>" + (io / "err").string() + " </dev/null";
    const int raw = std::system(cmd.c_str());
    GameRun r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = readFile(io / "out");
    r.err = readFile(io / "err");
    return r;
}

/// Runs the game binary with these arguments (a shell fragment).
inline GameRun runGame(const std::string& args) { return runCommand(std::string(PB_BINARY) + " " + args); }

}  // namespace test
