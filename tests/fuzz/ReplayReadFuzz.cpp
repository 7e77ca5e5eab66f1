// libFuzzer target for the replay reader: any bytes give a replay or one error, never a crash, a
// sanitizer report or an allocation beyond the limits. Built and run by scripts/fuzz-replay.sh.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "replay/Recorder.h"
#include "replay/Replay.h"

namespace {

// Seeds for an empty corpus folder: small real replays with every kind of step and event.
void writeSeeds(const std::filesystem::path& dir) {
    for (int seed = 0; seed < 3; ++seed) {
        replay::Recorder r(replay::RecorderCapacity::forRound(2.0), seed == 0 ? 0 : 1'000'000'000);
        for (int i = 0; i < 40; ++i) {
            r.beginFrame(seed == 2 ? 1.0 / 60.0 : static_cast<double>(16'600'000 + (i % 5) * 7919) / 1e9);
            if (i == 1) r.setPointerGrid(1.28f, 1.25f);
            if (i % 10 == 2) r.pointerDown(10.0f * static_cast<float>(i), 300.0f, seed == 1);
            if (i % 10 > 2 && i % 10 < 8) r.pointerMove(10.0f * static_cast<float>(i) + 0.3f, 290.0f);
            if (i % 10 == 8) r.pointerUp(10.0f * static_cast<float>(i), 280.0f);
            if (i == 20) r.keyDown("Escape");
            if (i == 21) r.keyUp("Escape");
            if (i == 30) r.focusLost();
            if (i == 31) r.focusGained();
            if (i == 33) r.pause();
        }
        replay::RoundInfo info;
        info.gameVersion = "0.1.0";
        info.claimedScore = 12;
        std::vector<std::uint8_t> bytes;
        std::string error;
        if (!r.serialise(info, bytes, error)) continue;
        std::ofstream(dir / ("seed" + std::to_string(seed) + ".pbreplay"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    for (int i = 1; i < *argc; ++i) {
        const std::string_view arg = (*argv)[i];
        if (arg.empty() || arg[0] == '-') continue;
        std::error_code ec;
        const std::filesystem::path dir(arg);
        if (std::filesystem::is_directory(dir, ec) && std::filesystem::is_empty(dir, ec)) writeSeeds(dir);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    replay::Replay r;
    if (replay::Replay::read({data, size}, {}, r)) return 0;
    // A replay that reads is walked to its end, as playback would.
    replay::Replay::Frame f;
    std::size_t events = 0;
    for (auto cursor = r.frames(); cursor.next(f);) events += f.events.size();
    if (events != r.eventCount()) __builtin_trap();
    return 0;
}
