#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "replay/ReplayEvent.h"
#include "replay/ReplayFormat.h"
#include "replay/RoundInfo.h"

namespace replay {

/// How much a recorder reserves up front: frames and events it takes before its buffers grow.
struct RecorderCapacity {
    std::size_t frames = 0;
    std::size_t events = 0;

    /// Enough for `realSeconds` of play at up to 240 frames and 600 input events a second (a
    /// 1000 Hz mouse over a 60 Hz frame sends about 17 moves a frame, for stretches only).
    static RecorderCapacity forRound(double realSeconds);
};

/// Records the frames of a round as they are played: each frame's time step and the input
/// events fed in it, coded at once into a buffer reserved up front, so a frame allocates nothing
/// and touches no disk. After the round, serialise() compresses them into a replay file's bytes.
///
/// A round longer than the capacity still records (the buffers grow, an allocation now and then);
/// one longer than a replay may hold, or a value a replay cannot carry (a time step that is not a
/// finite non-negative number, a pointer coordinate beyond a million pixels, a bad key name),
/// stops the recording: failed() says so and serialise() refuses.
class Recorder {
public:
    /// `tickRate`: ticks per second of the clock the time steps are measured on (0: not known); a
    /// step that is a whole number of ticks is then stored as the change in ticks, 1-3 bytes.
    explicit Recorder(RecorderCapacity capacity, std::uint64_t tickRate = 0);

    /// Forgets the frames recorded, keeps the memory: the next round starts here.
    void clear();

    /// Starts a frame of `seconds` real seconds; the events that follow are fed in it.
    void beginFrame(double seconds);
    /// Pointer events at view pixels (1280x720 view).
    void pointerDown(float x, float y, bool touch = false);
    void pointerMove(float x, float y);
    void pointerUp(float x, float y);
    void keyDown(std::string_view name);
    void keyUp(std::string_view name);
    void focusLost();
    void focusGained();
    void pause();
    /// View pixels per window pixel, across and down: the step pointer coordinates come in, which
    /// lets them be stored as small whole numbers (any other value is still stored exactly).
    void setPointerGrid(float x, float y);

    std::uint64_t frameCount() const { return frames_; }
    std::uint64_t eventCount() const { return events_; }
    /// FNV-1a of what was recorded since clear(): every frame's step and every event, by value (not
    /// by coding), so a round and its re-simulation, fed the same, have the same digest.
    std::uint64_t digest() const { return digest_; }
    bool failed() const { return error_ != nullptr; }
    /// Why the recording stopped, or "".
    const char* error() const { return error_ ? error_ : ""; }

    /// Closes the frame in progress and writes the replay file's bytes to `out`. False, with one
    /// line in `error`, when the recording failed or `info` cannot be stored.
    bool serialise(const RoundInfo& info, std::vector<std::uint8_t>& out, std::string& error);

private:
    void event(EventKind kind, std::uint8_t flags);
    void pointer(EventKind kind, float x, float y, bool touch);
    void key(EventKind kind, std::string_view name);
    void axis(int i, float v);
    void closeFrame();
    void flushRun();
    void fail(const char* why);
    void mix(const void* bytes, std::size_t size);
    void mixKind(EventKind kind, bool touch = false);
    bool recording() const { return !error_ && open_; }
    /// The most the frame stream takes as it stands.
    std::size_t streamSize() const;

    std::uint64_t tickRate_;
    std::vector<std::uint8_t> stream_;        // closed frames' tags and records, coded
    std::vector<std::uint8_t> steps_;         // their time steps, coded
    std::vector<std::uint8_t> frameRecords_;  // the open frame's records, coded
    bool open_ = false;
    double openStep_ = 0.0;
    std::uint64_t openRecords_ = 0;
    bool haveStep_ = false;
    double lastStep_ = 0.0;
    std::uint64_t lastTicks_ = 0;
    std::uint64_t pendingRun_ = 0;  // empty frames with the last step, not yet written
    float grid_[2] = {1.0f, 1.0f};
    std::int64_t lastK_[2] = {0, 0};
    std::array<std::array<char, format::kMaxKeyName>, format::kMaxKeyNames> keyNames_{};
    std::array<std::uint8_t, format::kMaxKeyNames> keyLengths_{};
    std::size_t keyCount_ = 0;
    std::uint64_t frames_ = 0, events_ = 0;
    const char* error_ = nullptr;
    std::uint64_t digest_ = kDigestStart;
    static constexpr std::uint64_t kDigestStart = 1469598103934665603ull;
};

}  // namespace replay
