/*
 * Turns the bytes of a replay file into a Replay, or into one ReplayError that says why it cannot
 * be used. Data goes one way: readFile() loads a regular file and hands it to read(), which checks
 * sizes, checksum, header fields and limits in that order, has inflate() unpack the frame stream,
 * and lets StreamDecoder turn the stream into runs and events. Each stage relies on the checks
 * before it, so their order matters. The decoder works on a local Replay that is moved to the
 * caller only once all of it has passed. Afterwards FrameCursor unfolds the runs into single
 * frames again.
 */
#include "replay/Replay.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zstd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "replay/Crc32.h"
#include "replay/StreamCoding.h"

namespace replay {

namespace {

using Reason = ReplayError::Reason;
using coding::ByteReader;

// Success is an empty optional throughout this code, so `if (auto e = ...)` takes the branch on
// failure.
std::optional<ReplayError> error(Reason reason, std::string message) { return ReplayError{reason, std::move(message)}; }

std::string hex(std::uint64_t v) {
    // Sixteen digits and the terminator fit in 24. Zero padding keeps versions the same width:
    // 0x2a prints as 000000000000002a.
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

std::string damaged(const std::string& what) { return "is damaged (" + what + ")"; }

// Lets a unique_ptr own the context, so each early return in inflate() releases it.
struct ZstdFree {
    void operator()(ZSTD_DCtx* d) const { ZSTD_freeDCtx(d); }
};

/// Inflates the one zstd frame of `packed` into exactly `expected` bytes. The output grows only as
/// real output arrives and never past `expected` (+1 to see a frame that holds more), so neither a
/// lying header nor a decompression bomb gets more memory than the limit the caller checked.
std::optional<ReplayError> inflate(const std::uint8_t* packed, std::size_t size, std::size_t expected,
                                   std::vector<std::uint8_t>& out) {
    // The size in the zstd frame is optional. When it is absent the bytes actually produced are
    // counted against `expected`; when present, a mismatch is refused before anything is unpacked.
    const unsigned long long content = ZSTD_getFrameContentSize(packed, size);
    if (content == ZSTD_CONTENTSIZE_ERROR) return error(Reason::Damaged, damaged("the frame stream is not zstd data"));
    if (content != ZSTD_CONTENTSIZE_UNKNOWN && content != expected)
        return error(Reason::Damaged, damaged("the frame stream's size disagrees with the header"));
    std::unique_ptr<ZSTD_DCtx, ZstdFree> dctx(ZSTD_createDCtx());
    if (!dctx) return error(Reason::Unreadable, "cannot be read (out of memory)");
    // Bounds the window a frame may ask for, which is memory zstd takes besides `out`. A frame
    // that needs a larger one makes ZSTD_decompressStream return an error and ends up as Damaged.
    ZSTD_DCtx_setParameter(dctx.get(), ZSTD_d_windowLogMax, format::kMaxWindowLog);
    const std::size_t cap = expected + 1;
    out.clear();
    // Starts at 64 KiB at most and doubles. With `expected` at 200000 the sizes are 65536, 131072
    // and then 200001, the cap.
    out.resize(std::min<std::size_t>(cap, 64 * 1024));
    ZSTD_inBuffer in{packed, size, 0};
    std::size_t produced = 0;
    for (;;) {
        if (produced == out.size()) {
            // A buffer full at the cap holds expected + 1 bytes, one more than the header allows.
            if (out.size() == cap)
                return error(Reason::Damaged, damaged("the frame stream holds more than the header says"));
            out.resize(std::min(cap, out.size() * 2));
        }
        // Rebuilt on each pass because resize() may have moved the buffer. Starting at `produced`
        // appends to what is already there.
        ZSTD_outBuffer o{out.data(), out.size(), produced};
        const std::size_t before = in.pos;
        const std::size_t r = ZSTD_decompressStream(dctx.get(), &o, &in);
        if (ZSTD_isError(r)) return error(Reason::Damaged, damaged(std::string("zstd: ") + ZSTD_getErrorName(r)));
        const bool progressed = o.pos != produced || in.pos != before;
        produced = o.pos;
        if (r == 0) break;  // the frame is complete and flushed
        // No movement with room left in the output means zstd wants input that does not exist.
        // With a full buffer the same standstill only means it needs space, so the loop goes round
        // and grows it.
        if (!progressed && produced < out.size()) return error(Reason::Damaged, damaged("the frame stream ends early"));
    }
    // A single frame is decoded, so a second zstd frame appended to the first is refused here too.
    if (in.pos != in.size) return error(Reason::Damaged, damaged("bytes after the frame stream"));
    if (produced != expected) return error(Reason::Damaged, damaged("the frame stream holds less than the header says"));
    out.resize(produced);
    return std::nullopt;
}

}  // namespace

/// Decodes the frame stream into a Replay, checking every record.
class StreamDecoder {
public:
    // `out` must be a fresh Replay with tickRate_ already set: events and key names are appended
    // to it, and tick-coded steps need the rate. `stream` must outlive the decoder, which reads it
    // in place. Both readers cover the whole stream until run() splits it.
    StreamDecoder(const std::vector<std::uint8_t>& stream, std::uint32_t frames, std::uint32_t events, Replay& out)
        : in_{stream.data(), stream.size()},
          steps_{stream.data(), stream.size()},
          frames_(frames),
          events_(events),
          out_(out) {}

    // Returns what is wrong, or nothing on success. The stream is a varint length, that many bytes
    // of tags and records, then the time steps. In a 100-byte stream whose one-byte length says
    // 70, in_ gets the next 70 bytes and steps_ the last 29. After a failure out_ is left half
    // filled, and the caller has to drop it.
    std::optional<std::string> run() {
        ByteReader whole{in_.data, in_.size};
        const std::uint64_t length = whole.varint();
        if (!whole.ok || length > whole.left()) return "the frames' length is past the end of the stream";
        in_ = ByteReader{in_.data + whole.pos, static_cast<std::size_t>(length)};
        // in_.data already points past the length here, so this line must follow the one that
        // narrows in_.
        steps_ = ByteReader{in_.data + length, whole.left() - static_cast<std::size_t>(length)};
        // Each event takes at least a byte of stream, so this is no more than the stream holds.
        out_.events_.reserve(std::min<std::size_t>(events_, in_.size));
        std::uint64_t frame = 0;
        while (!in_.atEnd()) {
            frame_ = frame;
            if (frame >= frames_) return "more frames than the header says";
            const std::uint8_t tag = in_.byte();
            // The low two bits say how the time step is coded, the upper six count the records: a
            // tag of 20 plus the code means five records.
            const std::uint8_t code = tag & 3u;
            if (code == format::kRun) {
                if (tag != format::kRun) return at("a run with records");
                const std::uint64_t n = in_.varint();
                if (!in_.ok) return at("cut short");
                if (!haveStep_) return at("a repeated time step before any");
                if (n == 0) return at("an empty run");
                // `frame` is below frames_ at this point, so the subtraction cannot wrap. The
                // bound also makes the narrowing of `n` to 32 bits lossless.
                if (n > frames_ - frame) return at("a run of more frames than the header says");
                addRun(lastStep_, static_cast<std::uint32_t>(n), static_cast<std::uint32_t>(out_.events_.size()));
                frame += n;
                continue;
            }
            std::uint64_t records = tag >> 2;
            if (records == format::kCountEscape) {
                const std::uint64_t more = in_.varint();
                // Each record takes at least a byte, so a count past the stream's end is a lie.
                if (!in_.ok || more > in_.left()) return at("a record count past the end of the stream");
                // The escape value counts as well: the total is kCountEscape plus the varint, not
                // the varint alone.
                records += more;
            }
            double step = lastStep_;
            if (code == format::kSameStep) {
                if (!haveStep_) return at("a repeated time step before any");
            } else if (code == format::kTickStep) {
                if (out_.tickRate_ == 0) return at("a tick-coded time step without a tick rate");
                // The change is relative to the last tick-coded step, not to the last step. A step
                // stored as a raw double leaves lastTicks_ alone, and a writer has to follow the
                // same rule. The first change counts from 0.
                const std::int64_t change = coding::unzigzag(steps_.varint());
                if (!steps_.ok) return at("the time steps cut short");
                const auto last = static_cast<std::int64_t>(lastTicks_);
                constexpr auto kMax = static_cast<std::int64_t>(format::kMaxTicks);
                // Tested before adding, so the sum stays within 0 and kMaxTicks and cannot
                // overflow. With 5 ticks before, a change of -6 is refused and -5 gives a step of
                // 0 ticks.
                if (change < -last || change > kMax - last) return at("a tick count out of range");
                lastTicks_ = static_cast<std::uint64_t>(last + change);
                // Computed from the whole tick count instead of being added to the previous step,
                // so rounding errors do not pile up over a round.
                step = coding::stepOfTicks(lastTicks_, out_.tickRate_);
            } else {
                step = steps_.f64();
                if (!steps_.ok) return at("the time steps cut short");
            }
            if (!coding::validStep(step)) return at("a time step that is not a finite, non-negative number");
            haveStep_ = true;
            lastStep_ = step;
            // Taken before the records are read: addRun() finds the frame's event count from how
            // far events_ has grown since.
            const auto first = static_cast<std::uint32_t>(out_.events_.size());
            for (std::uint64_t i = 0; i < records; ++i)
                if (auto e = record()) return e;
            addRun(step, 1, first);
            ++frame;
        }
        frame_ = frame;
        if (frame != frames_) return "fewer frames than the header says";
        // Both parts must be used up exactly. Spare steps mean that the tags and the steps do not
        // belong together.
        if (!steps_.atEnd()) return "time steps that no frame uses";
        // Only a shortfall can show here, since record() already refuses an event beyond the
        // header's count.
        if (out_.events_.size() != events_) return "fewer events than the header says";
        out_.frameCount_ = frames_;
        return std::nullopt;
    }

private:
    std::string at(const std::string& what) const { return "frame " + std::to_string(frame_) + ": " + what; }

    // Appends frames to the runs. The count comes from events, not records, so a frame that held
    // nothing but a pointer grid counts as empty and may join a run.
    void addRun(double seconds, std::uint32_t frames, std::uint32_t firstEvent) {
        const auto count = static_cast<std::uint32_t>(out_.events_.size()) - firstEvent;
        // Empty frames of one step share a run, however the writer split them.
        if (count == 0 && !out_.runs_.empty()) {
            Replay::Run& last = out_.runs_.back();
            // Compared by bits, so that merging cannot change a recorded step even where two
            // different bit patterns compare equal as numbers.
            if (last.eventCount == 0 && coding::bitsOf(last.seconds) == coding::bitsOf(seconds)) {
                // Cannot overflow: run() keeps the total within frames_, which is itself 32 bits.
                last.frames += frames;
                return;
            }
        }
        out_.runs_.push_back({seconds, frames, firstEvent, count});
    }

    // Reads one record: the low four bits of its first byte are the kind, the high four the flags.
    // Flags with no meaning for a kind are refused rather than ignored. A grid record changes
    // decoder state and adds no event.
    std::optional<std::string> record() {
        const std::uint8_t head = in_.byte();
        if (!in_.ok) return at("cut short");
        const std::uint8_t kind = head & 0x0Fu;
        const std::uint8_t flags = head & 0xF0u;
        if (flags & format::kReservedBit) return at("a record with its reserved bit set");
        if (kind == format::kGridRecord) {
            if (flags) return at("a pointer grid with flags");
            const float x = in_.f32(), y = in_.f32();
            if (!in_.ok) return at("cut short");
            if (!coding::validGrid(x) || !coding::validGrid(y)) return at("a pointer grid out of range");
            // Applies to the pointer records that follow. lastK_ is kept, so the next change still
            // counts from the old whole number, which is then scaled by the new grid.
            grid_[0] = x;
            grid_[1] = y;
            return std::nullopt;
        }
        if (kind >= kEventKindCount) return at("unknown event kind " + std::to_string(kind));
        // Checked before appending, so events_ stays within the count that read() held against the
        // limits.
        if (out_.events_.size() >= events_) return at("more events than the header says");
        Event e;
        e.kind = static_cast<EventKind>(kind);
        if (isPointer(e.kind)) {
            if ((flags & format::kTouch) && e.kind != EventKind::PointerDown)
                return at("a touch flag on a pointer move or up");
            e.touch = (flags & format::kTouch) != 0;
            // The x axis comes first in the stream, and y is not read if x fails. in_.ok then
            // tells a stream that ran out from a value out of range.
            if (!axis(0, (flags & format::kRawX) != 0, e.x) || !axis(1, (flags & format::kRawY) != 0, e.y))
                return at(in_.ok ? "a pointer coordinate out of range" : "cut short");
        } else if (isKey(e.kind)) {
            if (flags) return at("a key event with flags");
            const std::uint64_t index = in_.varint();
            if (!in_.ok) return at("cut short");
            // Names are introduced in order, at first use. With two names known, indexes 0 and 1
            // refer back, 2 must bring its own length and name, and 3 is refused. The second test
            // keeps the index inside the name arrays.
            if (index > out_.keyCount_ || index >= format::kMaxKeyNames) return at("a key that was never named");
            if (index == out_.keyCount_) {
                const std::uint8_t length = in_.byte();
                if (!in_.ok || length > in_.left()) return at("cut short");
                const std::string_view name(reinterpret_cast<const char*>(in_.data + in_.pos), length);
                // This check must hold the length to kMaxKeyName, because the copy below has no
                // bound of its own.
                if (!coding::validKeyName(name)) return at("a key name that is empty, too long or holds control characters");
                std::memcpy(out_.keyNames_[index].data(), name.data(), length);
                out_.keyLengths_[index] = length;
                ++out_.keyCount_;
                // The name was viewed in place rather than read through the reader, so the
                // position has to be moved past it by hand.
                in_.pos += length;
            }
            e.key = static_cast<std::uint8_t>(index);
        } else if (flags) {
            return at("a focus or pause event with flags");
        }
        out_.events_.push_back(e);
        return std::nullopt;
    }

    // Reads one coordinate, either as a raw float or as a change in grid steps: after 100, a
    // change of 3 gives 103, which gridValue() scales by this axis's grid. A raw value leaves
    // lastK_ alone, so the next change counts from the last grid-coded coordinate. False means out
    // of range or cut short.
    bool axis(int i, bool raw, float& v) {
        if (raw) {
            v = in_.f32();
        } else {
            const std::int64_t change = coding::unzigzag(in_.varint());
            // Any k that lands within the coordinate limit is far inside these bounds.
            constexpr std::int64_t kBound = std::int64_t{1} << 40;
            // Bounding the change before adding it keeps the sum within 2^41, far from signed
            // overflow. The total is bounded again below, so that many changes cannot creep
            // upwards.
            if (change < -kBound || change > kBound) return false;
            lastK_[i] += change;
            if (lastK_[i] < -kBound || lastK_[i] > kBound) return false;
            v = coding::gridValue(lastK_[i], grid_[i]);
        }
        return in_.ok && coding::validCoordinate(v);
    }

    ByteReader in_, steps_;
    std::uint32_t frames_, events_;
    Replay& out_;
    // Serves only to name the frame in messages.
    std::uint64_t frame_ = 0;
    // Set by the first step read; a repeat or a run before that has nothing to repeat and is
    // refused.
    bool haveStep_ = false;
    double lastStep_ = 0.0;
    std::uint64_t lastTicks_ = 0;
    float grid_[2] = {1.0f, 1.0f};
    std::int64_t lastK_[2] = {0, 0};
};

std::optional<ReplayError> Replay::read(std::span<const std::uint8_t> bytes, const ReadOptions& options, Replay& out) {
    // Cleared first, so a failed read leaves an empty Replay and not the previous one.
    out = Replay{};
    // A caller may tighten the limits, never loosen them.
    ReadLimits limits;
    limits.fileBytes = std::min(options.limits.fileBytes, limits.fileBytes);
    limits.streamBytes = std::min(options.limits.streamBytes, limits.streamBytes);
    limits.frames = std::min(options.limits.frames, limits.frames);
    limits.events = std::min(options.limits.events, limits.events);
    if (bytes.size() > limits.fileBytes)
        return error(Reason::TooLarge, "is " + std::to_string(bytes.size()) + " bytes, more than a replay may take (" +
                                           std::to_string(limits.fileBytes) + ")");
    const std::size_t magic = sizeof format::kMagic;
    // Compares as much of the magic as there is. A file cut inside a correct magic passes here and
    // is reported as truncated below, while an empty one is not a replay.
    if (bytes.empty() || std::memcmp(bytes.data(), format::kMagic, std::min(bytes.size(), magic)) != 0)
        return error(Reason::NotAReplay, "is not a replay file");
    if (bytes.size() < magic + 2)
        return error(Reason::Truncated, "is truncated (" + std::to_string(bytes.size()) + " bytes)");
    ByteReader in{bytes.data(), bytes.size(), magic};
    const std::uint16_t version = in.u16();
    // Judged before the header's length, as the fixed size used below belongs to this format
    // version alone.
    if (version != format::kFormatVersion)
        return error(Reason::FormatVersion, "is replay format version " + std::to_string(version) +
                                                "; this game reads version " + std::to_string(format::kFormatVersion));
    const std::size_t fixedEnd = format::kFixedHeaderSize;
    if (bytes.size() < fixedEnd)
        return error(Reason::Truncated, "is truncated (" + std::to_string(bytes.size()) + " bytes, the header alone takes " +
                                            std::to_string(fixedEnd) + ")");
    // The order of these reads is the file's layout. They take 78 bytes after the version, and
    // in.ok is not tested, so kFixedHeaderSize must cover them whenever a field is added. Until
    // the checksum has matched, only the sizes are used.
    RoundInfo info;
    info.simulationVersion = in.u64();
    info.mode = in.byte();
    info.seed = in.u64();
    info.dateUtcSeconds = static_cast<std::int64_t>(in.u64());
    info.claimedScore = static_cast<std::int32_t>(in.u32());
    const std::uint64_t tickRate = in.u64();
    const std::uint32_t frames = in.u32();
    const std::uint32_t events = in.u32();
    const std::uint32_t streamSize = in.u32();
    const std::uint32_t packedSize = in.u32();
    const std::uint8_t versionLength = in.byte();
    info.startGameSeconds = in.f64();
    info.startRealSeconds = in.f64();
    // The fixed header is followed by the game version, the packed stream and the checksum, with
    // nothing between them.
    info.startFrame = in.u64();
    // Sizes in 64 bits: their sum cannot wrap.
    const std::uint64_t expected = std::uint64_t{fixedEnd} + versionLength + packedSize + format::kChecksumSize;
    if (bytes.size() < expected)
        return error(Reason::Truncated, "is truncated (" + std::to_string(bytes.size()) + " bytes, its header says " +
                                            std::to_string(expected) + ")");
    if (bytes.size() > expected)
        return error(Reason::Damaged, damaged(std::to_string(bytes.size() - expected) + " bytes after its end"));
    const std::size_t body = bytes.size() - format::kChecksumSize;
    ByteReader tail{bytes.data(), bytes.size(), body};
    // Covers all bytes before the checksum itself, header included.
    if (tail.u32() != crc32(bytes.data(), body)) return error(Reason::Damaged, damaged("checksum mismatch"));

    // Comes after the checksum, so a corrupted version field is reported as damage and not as a
    // replay from another simulation. Without a version in the options any is accepted.
    if (options.simulationVersion && info.simulationVersion != *options.simulationVersion)
        return error(Reason::SimulationVersion, "was recorded by simulation version " + hex(info.simulationVersion) +
                                                    "; this game simulates version " + hex(*options.simulationVersion));
    if (versionLength > format::kMaxGameVersion) return error(Reason::Damaged, damaged("a game version over 64 characters"));
    info.gameVersion.assign(reinterpret_cast<const char*>(bytes.data() + fixedEnd), versionLength);
    if (!coding::validGameVersion(info.gameVersion))
        return error(Reason::Damaged, damaged("a game version that is not printable ASCII"));
    if (tickRate > format::kMaxTickRate) return error(Reason::Damaged, damaged("a tick rate out of range"));
    for (const double clock : {info.startGameSeconds, info.startRealSeconds})
        if (!(clock >= 0.0 && clock <= format::kMaxStartSeconds))  // NaN fails both
            return error(Reason::Damaged, damaged("a start time out of range"));
    if (info.startFrame > format::kMaxStartFrame) return error(Reason::Damaged, damaged("a start frame out of range"));
    auto over = [](const std::string& what, std::uint64_t n, std::uint64_t limit) {
        return error(Reason::OverLimit, "claims " + std::to_string(n) + " " + what + ", more than a replay may hold (" +
                                            std::to_string(limit) + ")");
    };
    // The claimed counts are refused before anything is inflated. The frame limit is needed on its
    // own account: a run takes a few bytes however many frames it claims, so the stream's size
    // does not bound them.
    if (frames > limits.frames) return over("frames", frames, limits.frames);
    if (events > limits.events) return over("events", events, limits.events);
    if (streamSize > limits.streamBytes) return over("bytes of frame stream", streamSize, limits.streamBytes);

    std::vector<std::uint8_t> stream;
    if (auto e = inflate(bytes.data() + fixedEnd + versionLength, packedSize, streamSize, stream)) return e;
    Replay r;
    r.info_ = std::move(info);
    // Must be set before the decoder runs, which refuses tick-coded steps while the rate is 0.
    r.tickRate_ = tickRate;
    if (auto what = StreamDecoder(stream, frames, events, r).run()) return error(Reason::Damaged, damaged(*what));
    out = std::move(r);
    return std::nullopt;
}

// Failures found here, before read() is called, leave `out` as it was.
std::optional<ReplayError> Replay::readFile(const std::string& path, const ReadOptions& options, Replay& out) {
    auto unreadable = [](int err) {
        return error(Reason::Unreadable, std::string("cannot be read (") + std::strerror(err) + ")");
    };
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO; the type check
    // below then turns it away.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return unreadable(errno);
    // Closes the descriptor on every return below. The error messages are built from errno before
    // this destructor runs.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Asks about the open descriptor and not the path, so the size and type belong to the file
    // that is read even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) return unreadable(errno);
    if (!S_ISREG(st.st_mode)) return error(Reason::Unreadable, "cannot be read (not a regular file)");
    const auto size = static_cast<std::uint64_t>(st.st_size);
    const std::size_t limit = std::min(options.limits.fileBytes, format::kMaxFileBytes);
    if (size > limit)
        return error(Reason::TooLarge,
                     "is " + std::to_string(size) + " bytes, more than a replay may take (" + std::to_string(limit) + ")");
    // One byte more than the size said, to notice a file that grew while it was read.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size) + 1);
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return unreadable(errno);
        // The usual way out: the spare byte keeps the buffer from filling, so the loop runs until
        // read() reports the end.
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > size) return error(Reason::Unreadable, "cannot be read (it changed while it was read)");
    // Drops the spare byte. If the file shrank meanwhile, what was read goes on and read()
    // measures it against the header.
    bytes.resize(got);
    return read(bytes, options, out);
}

// The view points into this Replay and lasts only as long as it does. The name has a stored length
// and need not be followed by a terminator.
std::string_view Replay::keyName(std::uint8_t index) const {
    if (index >= keyCount_) return {};
    return {keyNames_[index].data(), keyLengths_[index]};
}

// Hands out a run once per frame it stands for: runs of 2 and 1 frames give three frames, then
// false with `frame` untouched. The Replay must outlive the cursor and stay unchanged, since the
// cursor and the event spans point into it.
bool Replay::FrameCursor::next(Frame& frame) {
    const auto& runs = replay_->runs_;
    if (run_ >= runs.size()) return false;
    const Run& r = runs[run_];
    frame.seconds = r.seconds;
    // An empty run may start at the very end of events_, where a subspan of length 0 is still
    // valid.
    frame.events = std::span<const Event>(replay_->events_).subspan(r.firstEvent, r.eventCount);
    // Runs hold at least one frame, as the decoder refuses empty ones, so handing out a frame
    // before counting it is right.
    if (++inRun_ >= r.frames) {
        ++run_;
        inRun_ = 0;
    }
    return true;
}

}  // namespace replay
