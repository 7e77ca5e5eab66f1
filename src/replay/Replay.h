#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "replay/ReplayError.h"
#include "replay/ReplayEvent.h"
#include "replay/ReplayFormat.h"
#include "replay/RoundInfo.h"

namespace replay {

/// What a reader accepts; the defaults are the format's hard limits and may only be tightened.
struct ReadLimits {
    std::size_t fileBytes = format::kMaxFileBytes;
    std::size_t streamBytes = format::kMaxStreamBytes;
    std::uint32_t frames = format::kMaxFrames;
    std::uint32_t events = format::kMaxEvents;
};

struct ReadOptions {
    /// When set, a replay recorded against another simulation version is refused.
    std::optional<std::uint64_t> simulationVersion;
    ReadLimits limits;
};

/// A replay file, read and checked: its round's header and its frames, each frame's time step
/// (bit for bit as recorded) with the input events fed in it.
class Replay {
public:
    struct Frame {
        double seconds = 0.0;  ///< real seconds of the frame
        std::span<const Event> events;
    };

    /// Walks the frames in order: while (cursor.next(frame)) ...
    class FrameCursor {
    public:
        explicit FrameCursor(const Replay& replay) : replay_(&replay) {}
        bool next(Frame& frame);

    private:
        const Replay* replay_;
        std::size_t run_ = 0;
        std::uint32_t inRun_ = 0;
    };

    /// Reads a replay from its bytes. Never trusts a size before checking it against the bytes
    /// there are and the limits; every way a file can be wrong gives one ReplayError.
    static std::optional<ReplayError> read(std::span<const std::uint8_t> bytes, const ReadOptions& options, Replay& out);
    /// The same from a file, refused unread when it is larger than the limit.
    static std::optional<ReplayError> readFile(const std::string& path, const ReadOptions& options, Replay& out);

    const RoundInfo& info() const { return info_; }
    std::uint64_t tickRate() const { return tickRate_; }
    std::uint32_t frameCount() const { return frameCount_; }
    std::uint32_t eventCount() const { return static_cast<std::uint32_t>(events_.size()); }
    std::size_t keyCount() const { return keyCount_; }
    /// The name of a key event's key ("" for an index beyond the names).
    std::string_view keyName(std::uint8_t index) const;
    FrameCursor frames() const { return FrameCursor(*this); }

private:
    friend class StreamDecoder;
    // Frames as runs: a frame with events is a run of one; empty frames with the same step share
    // a run, so a long pause costs no more memory than it cost file.
    struct Run {
        double seconds;
        std::uint32_t frames;
        std::uint32_t firstEvent, eventCount;
    };

    RoundInfo info_;
    std::uint64_t tickRate_ = 0;
    std::uint32_t frameCount_ = 0;
    std::vector<Run> runs_;
    std::vector<Event> events_;
    std::array<std::array<char, format::kMaxKeyName>, format::kMaxKeyNames> keyNames_{};
    std::array<std::uint8_t, format::kMaxKeyNames> keyLengths_{};
    std::size_t keyCount_ = 0;
};

}  // namespace replay
