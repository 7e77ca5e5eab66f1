/*
 * Records a round's frame steps and input events compactly and packs them into a replay file.
 * beginFrame opens a frame and closes the one before; events collect in frameRecords_ until
 * closeFrame moves them to stream_, with the time step going to steps_ or into a run of identical
 * empty frames. serialise closes the last frame, compresses both streams and wraps them in a
 * header and checksum. The first failure is kept in error_ and makes serialise refuse the round.
 * Beside the bytes, a running digest takes in the exact inputs.
 */
#include "replay/Recorder.h"

#include <zstd.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "replay/Crc32.h"
#include "replay/StreamCoding.h"

namespace replay {

namespace {

using coding::bitsOf;
using coding::ByteWriter;

// The most a frame's tag (with an escaped count) and its step take, and an event's record (kind,
// two raw floats): what capacity reserves per frame and per event.
constexpr std::size_t kMaxTagBytes = 1 + 10;
constexpr std::size_t kMaxStepBytes = 10;
constexpr std::size_t kMaxFrameBytes = kMaxTagBytes + kMaxStepBytes;
constexpr std::size_t kMaxEventBytes = 1 + 4 + 4;
// Key names are defined once each, in the stream: the most they add.
constexpr std::size_t kKeyNameBytes = format::kMaxKeyNames * (1 + 1 + format::kMaxKeyName);

}  // namespace

// Allows for 240 frames and 600 events a second, with the length held between 0 and 24 hours: 60
// seconds give 14401 frames and 36000 events.
RecorderCapacity RecorderCapacity::forRound(double realSeconds) {
    const double s = std::clamp(realSeconds, 0.0, 24.0 * 3600.0);
    return {static_cast<std::size_t>(std::ceil(s * 240.0)) + 1, static_cast<std::size_t>(std::ceil(s * 600.0))};
}

// The capacity only sizes the reservations, to keep appends from reallocating during play. The
// hard limits are the format's, checked as frames and events arrive.
Recorder::Recorder(RecorderCapacity capacity, std::uint64_t tickRate)
    : tickRate_(tickRate <= format::kMaxTickRate ? tickRate : 0) {
    const std::size_t frames = std::min<std::size_t>(capacity.frames, format::kMaxFrames);
    const std::size_t events = std::min<std::size_t>(capacity.events, format::kMaxEvents);
    stream_.reserve(std::min(frames * kMaxTagBytes + events * kMaxEventBytes + kKeyNameBytes, format::kMaxStreamBytes));
    steps_.reserve(std::min(frames * kMaxStepBytes, format::kMaxStreamBytes));
    // A frame rarely holds more than a few dozen events; a busier one grows this once.
    frameRecords_.reserve(std::min<std::size_t>(events, 256) * kMaxEventBytes + kKeyNameBytes);
}

// Emptying the vectors keeps their memory for the next round. The grid, the last grid numbers and
// the last ticks must restart too, since the coming stream's deltas build on them.
void Recorder::clear() {
    stream_.clear();
    steps_.clear();
    frameRecords_.clear();
    open_ = false;
    openRecords_ = 0;
    haveStep_ = false;
    lastTicks_ = 0;
    pendingRun_ = 0;
    grid_[0] = grid_[1] = 1.0f;
    lastK_[0] = lastK_[1] = 0;
    keyCount_ = 0;
    frames_ = events_ = 0;
    error_ = nullptr;
    digest_ = kDigestStart;
}

void Recorder::mix(const void* bytes, std::size_t size) {
    const auto* b = static_cast<const std::uint8_t*>(bytes);
    // One FNV-1a step per byte, so the order of the calls is part of the result.
    for (std::size_t i = 0; i < size; ++i) digest_ = (digest_ ^ b[i]) * 1099511628211ull;
}

// The digest takes the kind and the touch bit but not the raw-coordinate flags, and setPointerGrid
// adds nothing to it: it depends on the inputs, not on how they were encoded.
void Recorder::mixKind(EventKind kind, bool touch) {
    const std::uint8_t b = static_cast<std::uint8_t>(static_cast<std::uint8_t>(kind) | (touch ? 0x10 : 0));
    mix(&b, 1);
}

// The 10 is the most a 64-bit varint takes, for the length that serialise puts in front; this is
// therefore an upper bound.
std::size_t Recorder::streamSize() const { return 10 + stream_.size() + steps_.size(); }

void Recorder::fail(const char* why) {
    // Keeps the first reason, as later ones may only follow from it. Just the pointer is stored,
    // so pass a string literal.
    if (!error_) error_ = why;
}

void Recorder::beginFrame(double seconds) {
    if (error_) return;
    if (open_) closeFrame();
    if (!coding::validStep(seconds)) return fail("a frame's time step is not a finite, non-negative number of seconds");
    if (frames_ >= format::kMaxFrames) return fail("the round has more frames than a replay may hold");
    open_ = true;
    openStep_ = seconds;
    openRecords_ = 0;
    ++frames_;
    const std::uint8_t tag = 0xF0;  // a frame begins: not an event kind
    mix(&tag, 1);
    const std::uint64_t bits = bitsOf(seconds);
    mix(&bits, sizeof bits);
}

// Refuses before writing anything, so callers must test error_ before they append coordinates or a
// name, which would otherwise lack their kind byte.
void Recorder::event(EventKind kind, std::uint8_t flags) {
    if (events_ >= format::kMaxEvents) return fail("the round has more events than a replay may hold");
    frameRecords_.push_back(static_cast<std::uint8_t>(static_cast<std::uint8_t>(kind) | flags));
    ++openRecords_;
    ++events_;
}

// A value on the grid is stored as the change in its grid number: on a grid of 1, x going from 100
// to 103 writes zigzag(3) = 6, a single byte. A raw value leaves lastK_ alone, so the next delta
// still counts from the last value on the grid.
void Recorder::axis(int i, float v) {
    ByteWriter w{frameRecords_};
    std::int64_t k = 0;
    if (coding::onGrid(v, grid_[i], k)) {
        w.varint(coding::zigzag(k - lastK_[i]));
        lastK_[i] = k;
    } else {
        w.f32(v);
    }
}

void Recorder::pointer(EventKind kind, float x, float y, bool touch) {
    if (!open_ && !error_) fail("an event came before the first frame");
    if (!recording()) return;
    if (!coding::validCoordinate(x) || !coding::validCoordinate(y))
        return fail("a pointer coordinate is not a finite number within a million pixels");
    std::int64_t k = 0;
    std::uint8_t flags = touch ? format::kTouch : 0;
    // The flags go into the kind byte ahead of the coordinates, so the grid test is made here
    // first and again in axis. Both must see the same grid, or flag and data disagree.
    if (!coding::onGrid(x, grid_[0], k)) flags |= format::kRawX;
    if (!coding::onGrid(y, grid_[1], k)) flags |= format::kRawY;
    event(kind, flags);
    if (error_) return;
    axis(0, x);
    axis(1, y);
    mixKind(kind, touch);
    const std::uint32_t bits[2] = {bitsOf(x), bitsOf(y)};
    mix(bits, sizeof bits);
}

void Recorder::pointerDown(float x, float y, bool touch) { pointer(EventKind::PointerDown, x, y, touch); }
void Recorder::pointerMove(float x, float y) { pointer(EventKind::PointerMove, x, y, false); }
void Recorder::pointerUp(float x, float y) { pointer(EventKind::PointerUp, x, y, false); }

// A key is written as its index in a table built as names first appear. A new name takes the next
// index and is followed by its length and characters; later uses write the index alone.
void Recorder::key(EventKind kind, std::string_view name) {
    if (!open_ && !error_) fail("an event came before the first frame");
    if (!recording()) return;
    if (!coding::validKeyName(name)) return fail("a key name is empty, longer than 32 bytes or holds a control character");
    std::size_t index = 0;
    while (index < keyCount_ && std::string_view(keyNames_[index].data(), keyLengths_[index]) != name) ++index;
    // Reached only by an unknown name with the table full; known names still pass, as their index
    // is lower.
    if (index == format::kMaxKeyNames) return fail("the round used more different keys than a replay may hold");
    event(kind, 0);
    if (error_) return;
    mixKind(kind);
    const auto length = static_cast<std::uint8_t>(name.size());
    // The length goes in before the characters, so the digest marks where a name ends.
    mix(&length, 1);
    mix(name.data(), name.size());
    ByteWriter w{frameRecords_};
    w.varint(index);
    if (index == keyCount_) {
        // Copied, so the caller's string need not outlive the call.
        std::memcpy(keyNames_[index].data(), name.data(), name.size());
        keyLengths_[index] = static_cast<std::uint8_t>(name.size());
        ++keyCount_;
        w.byte(static_cast<std::uint8_t>(name.size()));
        w.bytes(name.data(), name.size());
    }
}

void Recorder::keyDown(std::string_view name) { key(EventKind::KeyDown, name); }
void Recorder::keyUp(std::string_view name) { key(EventKind::KeyUp, name); }

// Focus changes and pauses carry no data: the kind byte is the whole record.
void Recorder::focusLost() {
    if (!open_ && !error_) fail("an event came before the first frame");
    if (!recording()) return;
    event(EventKind::FocusLost, 0);
    if (!error_) mixKind(EventKind::FocusLost);
}
void Recorder::focusGained() {
    if (!open_ && !error_) fail("an event came before the first frame");
    if (!recording()) return;
    event(EventKind::FocusGained, 0);
    if (!error_) mixKind(EventKind::FocusGained);
}
void Recorder::pause() {
    if (!open_ && !error_) fail("an event came before the first frame");
    if (!recording()) return;
    event(EventKind::Pause, 0);
    if (!error_) mixKind(EventKind::Pause);
}

void Recorder::setPointerGrid(float x, float y) {
    if (!open_ && !error_) fail("an event came before the first frame");
    if (!recording()) return;
    if (!coding::validGrid(x) || !coding::validGrid(y)) return fail("a pointer grid is not between 1/1024 and 1000");
    // Setting the same grid again writes nothing, which also leaves an otherwise empty frame free
    // to join a run.
    if (bitsOf(x) == bitsOf(grid_[0]) && bitsOf(y) == bitsOf(grid_[1])) return;
    // A record of the frame but not an event.
    frameRecords_.push_back(format::kGridRecord);
    ++openRecords_;
    ByteWriter w{frameRecords_};
    w.f32(x);
    w.f32(y);
    // Applies to the pointer events that follow, even within this frame. lastK_ is not reset, so
    // the next delta is a number on the new grid minus one on the old, and a reader has to carry
    // it over likewise.
    grid_[0] = x;
    grid_[1] = y;
}

// Must run before another frame is written, to keep the frames in order. Five repeats become the
// run byte and a count of 5, two bytes in place of five.
void Recorder::flushRun() {
    if (pendingRun_ == 0) return;
    ByteWriter w{stream_};
    if (pendingRun_ == 1) {
        w.byte(format::kSameStep);  // a lone repeat is one byte as a frame of its own
    } else {
        w.byte(format::kRun);
        w.varint(pendingRun_);
    }
    pendingRun_ = 0;
}

void Recorder::closeFrame() {
    open_ = false;
    // Compared bit for bit, so a repeated step plays back exactly; haveStep_ guards the first
    // frame, which has nothing to repeat.
    const bool sameStep = haveStep_ && bitsOf(openStep_) == bitsOf(lastStep_);
    if (sameStep && openRecords_ == 0) {
        ++pendingRun_;
        return;
    }
    flushRun();
    // Checked with room for the largest tag and step before anything is written, so a frame is
    // stored whole or not at all.
    if (streamSize() + frameRecords_.size() + kMaxFrameBytes > format::kMaxStreamBytes) {
        frameRecords_.clear();
        return fail("the round is longer than a replay may hold");
    }
    ByteWriter w{stream_};
    std::uint64_t ticks = 0;
    std::uint8_t code = format::kRawStep;
    if (sameStep)
        code = format::kSameStep;
    else if (coding::ticksOfStep(openStep_, tickRate_, ticks))
        code = format::kTickStep;
    const std::uint8_t count = static_cast<std::uint8_t>(std::min<std::uint64_t>(openRecords_, format::kCountEscape));
    // The step's code sits in the low two bits and the record count above them. A count of
    // kCountEscape or more is stored as kCountEscape with the excess after it, so exactly
    // kCountEscape records write an excess of 0.
    w.byte(static_cast<std::uint8_t>(code | (count << 2)));
    if (count == format::kCountEscape) w.varint(openRecords_ - format::kCountEscape);
    ByteWriter steps{steps_};
    if (code == format::kTickStep) {
        // Ticks are stored as the change from the last step that was written in ticks: 16667 then
        // 16650 gives zigzag(-17) = 33. Raw steps in between do not move that base.
        steps.varint(coding::zigzag(static_cast<std::int64_t>(ticks) - static_cast<std::int64_t>(lastTicks_)));
        lastTicks_ = ticks;
    } else if (code == format::kRawStep) {
        steps.f64(openStep_);
    }
    w.bytes(frameRecords_.data(), frameRecords_.size());
    frameRecords_.clear();
    haveStep_ = true;
    lastStep_ = openStep_;
}

// Ends the open frame, so further events need a new beginFrame. A failure returns false with the
// reason in error and leaves out as it was, since out is cleared only after the last check.
bool Recorder::serialise(const RoundInfo& info, std::vector<std::uint8_t>& out, std::string& error) {
    if (open_ && !error_) closeFrame();
    if (!error_) flushRun();
    // flushRun appends without a size check of its own, so the limit is tested again here.
    if (!error_ && streamSize() > format::kMaxStreamBytes) fail("the round is longer than a replay may hold");
    if (error_) {
        error = std::string("cannot record the round: ") + error_;
        return false;
    }
    if (!coding::validGameVersion(info.gameVersion)) {
        error = "cannot record the round: the game version is not at most 64 printable ASCII characters";
        return false;
    }
    // The records, then the steps: apart, the steps' noise does not blur the records' statistics.
    std::vector<std::uint8_t> stream;
    stream.reserve(streamSize());
    ByteWriter s{stream};
    // This length tells a reader where the records end and the steps begin.
    s.varint(stream_.size());
    s.bytes(stream_.data(), stream_.size());
    s.bytes(steps_.data(), steps_.size());
    // With the worst-case bound as its size, the buffer cannot be too small for the compressor.
    std::vector<std::uint8_t> packed(ZSTD_compressBound(stream.size()));
    ZSTD_CCtx* cctx = ZSTD_createCCtx();
    std::size_t packedSize = 0;
    if (cctx) {
        ZSTD_CCtx_setParameter(cctx, ZSTD_c_compressionLevel, format::kCompressionLevel);
        ZSTD_CCtx_setParameter(cctx, ZSTD_c_checksumFlag, 1);
        ZSTD_CCtx_setParameter(cctx, ZSTD_c_contentSizeFlag, 1);
        ZSTD_CCtx_setParameter(cctx, ZSTD_c_windowLog, format::kMaxWindowLog);
        packedSize = ZSTD_compress2(cctx, packed.data(), packed.size(), stream.data(), stream.size());
        ZSTD_freeCCtx(cctx);
    }
    if (!cctx || ZSTD_isError(packedSize)) {
        error = std::string("cannot record the round: compression failed (") +
                (cctx ? ZSTD_getErrorName(packedSize) : "out of memory") + ")";
        return false;
    }
    // The final size is known before writing, so one reservation is enough and an oversized file
    // is refused early.
    const std::size_t total = format::kFixedHeaderSize + info.gameVersion.size() + packedSize + format::kChecksumSize;
    if (total > format::kMaxFileBytes) {
        error = "cannot record the round: it is longer than a replay may hold";
        return false;
    }
    out.clear();
    out.reserve(total);
    ByteWriter w{out};
    w.bytes(format::kMagic, sizeof format::kMagic);
    w.u16(format::kFormatVersion);
    w.u64(info.simulationVersion);
    w.byte(info.mode);
    w.u64(info.seed);
    w.u64(static_cast<std::uint64_t>(info.dateUtcSeconds));
    w.u32(static_cast<std::uint32_t>(info.claimedScore));
    w.u64(tickRate_);
    w.u32(static_cast<std::uint32_t>(frames_));
    w.u32(static_cast<std::uint32_t>(events_));
    // The size before compression, including the length in front of the records.
    w.u32(static_cast<std::uint32_t>(stream.size()));
    w.u32(static_cast<std::uint32_t>(packedSize));
    // Fits one byte because the version was checked above to be at most 64 characters.
    w.byte(static_cast<std::uint8_t>(info.gameVersion.size()));
    w.f64(info.startGameSeconds);
    w.f64(info.startRealSeconds);
    w.u64(info.startFrame);
    w.bytes(info.gameVersion.data(), info.gameVersion.size());
    w.bytes(packed.data(), packedSize);
    // Covers every byte before it, so it must stay the last write.
    w.u32(crc32(out.data(), out.size()));
    return true;
}

}  // namespace replay
