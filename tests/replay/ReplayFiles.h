#pragma once
#include <zstd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "replay/Crc32.h"
#include "replay/Recorder.h"
#include "replay/Replay.h"
#include "replay/ReplayFormat.h"

namespace test {

/// A round's info as the tests record it.
inline replay::RoundInfo roundInfo(std::int32_t score = 45) {
    replay::RoundInfo info;
    info.simulationVersion = 0x5EED'0001'0002'0003ull;
    info.mode = 1;
    info.seed = 11;
    info.gameVersion = "0.1.0";
    info.dateUtcSeconds = 1'700'000'000;
    info.claimedScore = score;
    return info;
}

inline std::vector<std::uint8_t> serialise(replay::Recorder& r, const replay::RoundInfo& info = roundInfo()) {
    std::vector<std::uint8_t> out;
    std::string error;
    if (!r.serialise(info, out, error)) out.clear();
    return out;
}

/// A frame step as a nanosecond frame clock measures it (what SDL's counter gives on Linux).
inline double nanosecondStep(std::uint64_t ns) { return static_cast<double>(ns) / 1e9; }

/// How a recorded round's frame steps were measured.
enum class Steps {
    Fixed,         ///< 1/60 s every frame, as headless runs step
    Microseconds,  ///< measured, whole microseconds (tick rate 10^6)
    Nanoseconds,   ///< measured, whole nanoseconds (tick rate 10^9)
};
inline std::uint64_t tickRate(Steps s) { return s == Steps::Nanoseconds ? 1'000'000'000 : 1'000'000; }

/// A person's 65 s round at 60 frames a second, as a window would record it: measured steps with
/// 0.2 ms of jitter, a swipe every 0.6 s or so (15 frames of drag at two mouse moves a frame), the
/// mouse hovering for half of each gap, a pause by Escape and a focus loss. The window's size is in
/// pixels; a mouse's positions are its whole pixels in view pixels, a finger's are fractions of the
/// window.
inline void recordPersonsRound(replay::Recorder& r, float windowWidth, float windowHeight, bool touch = false,
                               Steps steps = Steps::Nanoseconds) {
    std::mt19937_64 rng(23);
    std::normal_distribution<double> jitter(0.0, 200'000.0);
    std::uniform_real_distribution<float> across(0.1f, 0.9f);
    const float sx = 1280.0f / windowWidth, sy = 720.0f / windowHeight;
    auto viewX = [&](float px) { return touch ? px / windowWidth * 1280.0f : std::round(px) * sx; };
    auto viewY = [&](float py) { return touch ? py / windowHeight * 720.0f : std::round(py) * sy; };
    const int frames = 65 * 60;
    int swipeLeft = 0, gap = 20;
    float x = windowWidth / 2, y = windowHeight / 2, vx = 0, vy = 0;
    bool first = true;
    for (int f = 0; f < frames; ++f) {
        const auto ns = static_cast<std::uint64_t>(16'666'667.0 + jitter(rng));
        if (steps == Steps::Fixed) r.beginFrame(1.0 / 60.0);
        if (steps == Steps::Microseconds) r.beginFrame(static_cast<double>((ns + 500) / 1000) / 1e6);
        if (steps == Steps::Nanoseconds) r.beginFrame(nanosecondStep(ns));
        if (first) {
            if (!touch) r.setPointerGrid(sx, sy);
            first = false;
        }
        if (f == 1200) r.keyDown("Escape");
        if (f == 1201) r.keyUp("Escape");
        if (f == 1500) r.keyDown("Escape");
        if (f == 1501) r.keyUp("Escape");
        if (f == 2400) r.focusLost();
        if (f == 2460) r.focusGained();
        if (swipeLeft == 0 && gap == 0) {
            x = across(rng) * windowWidth;
            y = (across(rng) * 0.5f + 0.4f) * windowHeight;
            vx = (across(rng) - 0.5f) * windowWidth / 8;
            vy = -windowHeight / 40 * across(rng);
            r.pointerDown(viewX(x), viewY(y), touch);
            swipeLeft = 15;
            continue;
        }
        if (swipeLeft > 0) {
            for (int m = 0; m < 2; ++m) {
                x += vx / 2;
                y += vy / 2;
                r.pointerMove(viewX(x), viewY(y));
            }
            if (--swipeLeft == 0) {
                r.pointerUp(viewX(x), viewY(y));
                gap = 15 + static_cast<int>(rng() % 20);
            }
            continue;
        }
        if (!touch && gap % 2 == 0 && gap > 10) {  // the mouse drifts towards the next fruit
            x += 3;
            y -= 2;
            r.pointerMove(viewX(x), viewY(y));
        }
        --gap;
    }
}

/// The header fields of a file, to build damaged and hostile ones.
struct FileParts {
    std::uint16_t formatVersion = replay::format::kFormatVersion;
    replay::RoundInfo info = roundInfo();
    std::uint64_t tickRate = 0;
    std::uint32_t frames = 0, events = 0;
    std::vector<std::uint8_t> stream;
    std::optional<std::uint32_t> streamSize;          // else the stream's
    std::optional<std::vector<std::uint8_t>> packed;  // else the stream compressed
    std::optional<std::uint32_t> packedSize;          // else packed's
    bool fixChecksum = true;
};

inline void put(std::vector<std::uint8_t>& out, std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

inline std::vector<std::uint8_t> compress(const std::vector<std::uint8_t>& stream, int level = 3) {
    std::vector<std::uint8_t> packed(ZSTD_compressBound(stream.size()));
    packed.resize(ZSTD_compress(packed.data(), packed.size(), stream.data(), stream.size(), level));
    return packed;
}

/// A file as the writer lays it out, from its parts (with a correct checksum unless told not to).
inline std::vector<std::uint8_t> buildFile(const FileParts& p) {
    const std::vector<std::uint8_t> packed = p.packed ? *p.packed : compress(p.stream);
    std::vector<std::uint8_t> out(replay::format::kMagic, replay::format::kMagic + 8);
    put(out, p.formatVersion, 2);
    put(out, p.info.simulationVersion, 8);
    put(out, p.info.mode, 1);
    put(out, p.info.seed, 8);
    put(out, static_cast<std::uint64_t>(p.info.dateUtcSeconds), 8);
    put(out, static_cast<std::uint32_t>(p.info.claimedScore), 4);
    put(out, p.tickRate, 8);
    put(out, p.frames, 4);
    put(out, p.events, 4);
    put(out, p.streamSize.value_or(static_cast<std::uint32_t>(p.stream.size())), 4);
    put(out, p.packedSize.value_or(static_cast<std::uint32_t>(packed.size())), 4);
    put(out, p.info.gameVersion.size(), 1);
    std::uint64_t bits = 0;
    std::memcpy(&bits, &p.info.startGameSeconds, 8);
    put(out, bits, 8);
    std::memcpy(&bits, &p.info.startRealSeconds, 8);
    put(out, bits, 8);
    put(out, p.info.startFrame, 8);
    out.insert(out.end(), p.info.gameVersion.begin(), p.info.gameVersion.end());
    out.insert(out.end(), packed.begin(), packed.end());
    put(out, p.fixChecksum ? replay::crc32(out.data(), out.size()) : 0u, 4);
    return out;
}

/// Sets the checksum of a file changed in place.
inline void fixChecksum(std::vector<std::uint8_t>& file) {
    const std::size_t body = file.size() - 4;
    const std::uint32_t crc = replay::crc32(file.data(), body);
    for (int i = 0; i < 4; ++i) file[body + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
}

inline std::optional<replay::ReplayError> readBytes(const std::vector<std::uint8_t>& file,
                                                    const replay::ReadOptions& options = {}) {
    replay::Replay r;
    return replay::Replay::read(file, options, r);
}

}  // namespace test
