/*
 * Builds replay files in memory, from a recorder or from hand-written frame streams, and checks
 * which of them the reader refuses and with what reason and message. Most cases start as a valid
 * file and change one thing, then go through buildFile, so the header sizes and checksum still
 * agree and the reader gets as far as the check under test. A reader result that holds no error
 * means the file was read as a good replay. The later tests cover the caller's version and limits,
 * exhaustive cuts and bit flips, and paths on disk.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zstd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ReplayFiles.h"
#include "replay/Replay.h"
#include "replay/StreamCoding.h"
#include "support/TempDir.h"

namespace {

using Reason = replay::ReplayError::Reason;
using Bytes = std::vector<std::uint8_t>;

/// A frame stream written by hand, record by record: the frames, then their steps.
struct Stream {
    Bytes frames, steps;
    // The writers append to the vectors they are bound to, so both vectors must be declared, and
    // thus constructed, before them.
    replay::coding::ByteWriter w{frames}, st{steps};
    Stream() = default;
    // Copies the bytes only: w and st fall back to their member initialisers and bind to this
    // object's own vectors. A memberwise copy would leave them appending to the source, which for
    // the temporaries built in the case table is soon gone. Declaring this constructor also
    // removes the implicit default one, hence the line above.
    Stream(const Stream& o) : frames(o.frames), steps(o.steps) {}
    // The comma operator discards the writer's result and returns the stream, so calls chain. This
    // and the next two append to the frame records, while step, ticks and stepByte append to the
    // separate step buffer.
    Stream& byte(std::uint8_t b) { return w.byte(b), *this; }
    Stream& varint(std::uint64_t v) { return w.varint(v), *this; }
    Stream& f32(float v) { return w.f32(v), *this; }
    /// A frame's tag: its step code and record count.
    Stream& tag(std::uint8_t code, std::uint8_t records) { return byte(static_cast<std::uint8_t>(code | (records << 2))); }
    // Because steps have their own buffer, a step may be chained before or after its frame's
    // records. Only the order among steps matters, as it must follow the order of the frames using
    // them.
    Stream& step(double v) { return st.f64(v), *this; }
    // Takes the value already zigzag-coded, so a test can write any pattern: 2 stands for +1, 1
    // for -1, and 1 << 60 for 2^59.
    Stream& ticks(std::uint64_t zigzagged) { return st.varint(zigzagged), *this; }
    // Puts a lone byte among the steps, to leave an f64 or a varint there unfinished.
    Stream& stepByte(std::uint8_t b) { return st.byte(b), *this; }
    /// A raw-step frame of one pointer move on the grid.
    Stream& move(double seconds = 1.0 / 60.0) { return tag(2, 1).step(seconds).byte(1).varint(2).varint(2); }
    // Joins the two buffers as the reader expects them: the length of the frame records as a
    // varint, the records, then the steps. One move() gives 1 + 4 + 8 = 13 bytes, the size that
    // the compressed-stream cases below play against.
    Bytes bytes() const {
        Bytes out;
        replay::coding::ByteWriter o{out};
        o.varint(frames.size());
        o.bytes(frames.data(), frames.size());
        o.bytes(steps.data(), steps.size());
        return out;
    }
};

// The counts are given by the caller and not derived from the stream, so a case can make the
// header disagree with the records. A tick rate of 0 means the file has none, and tick steps are
// then refused.
test::FileParts parts(const Stream& s, std::uint32_t frames, std::uint32_t events, std::uint64_t tickRate = 0) {
    test::FileParts p;
    p.stream = s.bytes();
    p.frames = frames;
    p.events = events;
    p.tickRate = tickRate;
    return p;
}

/// A small good file: a few frames of each kind.
Bytes goodFile() {
    // The rate of 10^9 matches the whole-nanosecond steps below.
    replay::Recorder r(replay::RecorderCapacity::forRound(1.0), 1'000'000'000);
    // Other tests rely on these 20 frames: one reads the count back, another sets a limit of 10
    // and expects a refusal.
    for (int i = 0; i < 20; ++i) {
        // The steps cycle through 16.600, 16.601 and 16.602 ms, so neighbouring frames differ.
        // Each frame is begun before the events that belong to it.
        r.beginFrame(test::nanosecondStep(16'600'000 + static_cast<std::uint64_t>(i % 3) * 1000));
        if (i == 2) r.pointerDown(100.0f, 200.0f);
        // Moves fall in frames 3 to 8, between the press in frame 2 and the release in frame 9;
        // the first is at x = 100 + 10.5 * 3 = 131.5.
        if (i > 2 && i < 9) r.pointerMove(100.0f + 10.5f * static_cast<float>(i), 200.0f);
        if (i == 9) r.pointerUp(190.0f, 210.0f);
        if (i == 12) r.keyDown("Escape");
        if (i == 13) r.focusLost();
    }
    // A failed serialise yields no bytes, which the tests would notice because they first require
    // this file to read without error.
    return test::serialise(r);
}

// Long runs of one value compress to very little, which makes a small file that expands
// enormously.
Bytes zeros(std::size_t n) { return Bytes(n, 0); }

/// Compressed without its content size in the zstd frame, as a streaming writer would make it.
Bytes compressUnsized(const Bytes& stream) {
    ZSTD_CCtx* c = ZSTD_createCCtx();
    // With the flag off, the zstd frame does not state how much it expands to. The reader then
    // cannot compare sizes up front and has to find a mismatch while decompressing.
    ZSTD_CCtx_setParameter(c, ZSTD_c_contentSizeFlag, 0);
    Bytes out(ZSTD_compressBound(stream.size()));
    // Shrinks the buffer from the worst-case bound to the bytes written, as its size becomes the
    // packed size in the header.
    out.resize(ZSTD_compress2(c, out.data(), out.size(), stream.data(), stream.size()));
    ZSTD_freeCCtx(c);
    return out;
}

// One row of the damage table. The file is a function so that it is built only when its row runs,
// under that row's trace.
struct Case {
    const char* what;
    std::function<Bytes()> file;
    Reason reason;
    const char* expected;  // in the message
};

// Every way a file can be damaged or hostile gives its one error, a single line, and no crash or
// sanitizer report; sizes in the header are checked before anything is allocated for them.
TEST(ReplayReader, DamagedAndHostileFilesGiveOneClearError) {
    const Bytes good = goodFile();
    // The baseline must read cleanly, or a refusal of an edited copy would prove nothing about the
    // edit.
    ASSERT_FALSE(test::readBytes(good));
    // Makes a builder that overwrites one byte of the good file. With fix set, the checksum is
    // recomputed so that the field's own check must catch the change; without it, the checksum is
    // left stale. Format version 0 is left stale and still expects a version error, so the version
    // has to be looked at before the checksum.
    auto edited = [&](std::size_t at, std::uint8_t value, bool fix) {
        return [=] {
            Bytes f = good;
            f[at] = value;
            if (fix) test::fixChecksum(f);
            return f;
        };
    };
    // Starts from a valid file of one frame and one event, lets the case change its parts, and
    // only then lays it out. The checksum therefore covers the changed values, and sizes not
    // overridden follow the new contents.
    auto withParts = [](std::function<void(test::FileParts&)> change) {
        return [=] {
            test::FileParts p = parts(Stream().move(), 1, 1);
            change(p);
            return test::buildFile(p);
        };
    };
    // Takes the stream by value because the builder runs long after the temporary it was chained
    // from has been destroyed.
    auto stream = [](Stream s, std::uint32_t frames, std::uint32_t events, std::uint64_t tickRate = 0) {
        return [=] { return test::buildFile(parts(s, frames, events, tickRate)); };
    };
    const double nan = std::nan("");
    // The expected texts are fragments of the message. Some carry sums: a packed size of
    // 4294967295 plus the 88-byte header, 5 bytes of "0.1.0" and the 4-byte checksum is the
    // 4294967392 reported.
    const Case cases[] = {
        // Not a replay, or not all of one.
        {"an empty file", [] { return Bytes{}; }, Reason::NotAReplay, "is not a replay file"},
        {"a PNG", [] { return Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 0}; }, Reason::NotAReplay,
         "not a replay"},
        {"text", [] { return Bytes{'1', '.', '5', ' ', 'd', 'o', 'w', 'n', ' ', '1', ' ', '2'}; }, Reason::NotAReplay,
         "not a replay"},
        {"half the magic",
         [] {
             // Four bytes that agree with the start of the 8-byte magic count as a cut-off replay,
             // whereas the 12 bytes of text above, which differ from it, are not a replay at all.
             return Bytes{'P', 'B', 'R', 'E'};
         },
         Reason::Truncated, "is truncated (4 bytes)"},
        {"the header cut short", [&] { return Bytes(good.begin(), good.begin() + 40); }, Reason::Truncated,
         "the header alone takes 88"},
        {"the last byte gone", [&] { return Bytes(good.begin(), good.end() - 1); }, Reason::Truncated, "its header says"},
        {"a byte after the end",
         [&] {
             // The appended byte makes the file longer than its header's sizes add up to, and that
             // is reported in place of a checksum mismatch.
             Bytes f = good;
             f.push_back(0);
             return f;
         },
         Reason::Damaged, "1 bytes after its end"},
        // Versions.
        {"format version 3", edited(8, 3, true), Reason::FormatVersion,
         "is replay format version 3; this game reads version 2"},
        {"format version 1 (no start clocks)", edited(8, 1, true), Reason::FormatVersion, "format version 1"},
        {"format version 0", edited(8, 0, false), Reason::FormatVersion, "format version 0"},
        // Damage the checksum sees.
        {"a bit flipped in the seed", edited(20, good[20] ^ 4, false), Reason::Damaged, "checksum mismatch"},
        {"a bit flipped in the stream", edited(good.size() - 10, good[good.size() - 10] ^ 1, false), Reason::Damaged,
         "checksum mismatch"},
        {"a wrong checksum",
         [&] {
             Bytes f = good;
             // The checksum is stored low byte first, so this flips its top bit and leaves the
             // content it covers intact.
             f.back() ^= 0x80;
             return f;
         },
         Reason::Damaged, "checksum mismatch"},
        // Hostile sizes, checksum and all.
        {"4 billion frames", withParts([](auto& p) { p.frames = 0xFFFFFFFF; }), Reason::OverLimit,
         "claims 4294967295 frames, more than a replay may hold (4194304)"},
        {"4 billion events", withParts([](auto& p) { p.events = 0xFFFFFFFF; }), Reason::OverLimit, "events"},
        {"a 4 GB stream", withParts([](auto& p) { p.streamSize = 0xFFFFFFFF; }), Reason::OverLimit, "bytes of frame stream"},
        {"a 4 GB compressed stream", withParts([](auto& p) { p.packedSize = 0xFFFFFFFF; }), Reason::Truncated,
         "its header says 4294967392"},
        {"a compressed size short of the file", withParts([](auto& p) { p.packedSize = 3; }), Reason::Damaged,
         "after its end"},
        {"a game version of 200 bytes", withParts([](auto& p) {
             // With no packed bytes the sizes still add up, 88 + 200 + 0 + 4 = 292, so the length
             // of the version is what gets refused and not a truncated file.
             p.packed = Bytes{};
             p.info.gameVersion = std::string(200, 'v');
             p.packedSize = 0;
         }),
         Reason::Damaged, "game version"},
        {"a game version with a newline", withParts([](auto& p) { p.info.gameVersion = "1.0\n"; }), Reason::Damaged,
         "printable"},
        {"a tick rate out of range", withParts([](auto& p) { p.tickRate = ~0ull; }), Reason::Damaged, "tick rate"},
        {"a start time that is not a number", withParts([=](auto& p) { p.info.startGameSeconds = nan; }), Reason::Damaged,
         "start time"},
        {"a start time before the run", withParts([](auto& p) { p.info.startRealSeconds = -1.0; }), Reason::Damaged,
         "start time"},
        {"a start frame out of range", withParts([](auto& p) { p.info.startFrame = ~0ull; }), Reason::Damaged,
         "start frame"},
        // The compressed stream.
        {"a stream that is not zstd", withParts([](auto& p) {
             // The packed size follows these 5 bytes, so the file's length is right and the fault
             // shows only when zstd looks at them.
             p.packed = Bytes{'h', 'e', 'l', 'l', 'o'};
         }),
         Reason::Damaged, "not zstd data"},
        {"a stream smaller than the header says", withParts([](auto& p) { p.streamSize = 5; }), Reason::Damaged,
         "size disagrees"},
        {"an unsized stream holding more than the header says", withParts([](auto& p) {
             p.packed = compressUnsized(p.stream);
             // The stream really holds 13 bytes. With no size in the zstd frame, the excess over 5
             // shows only once the output is full.
             p.streamSize = 5;
         }),
         Reason::Damaged, "holds more than the header says"},
        {"an unsized stream holding less", withParts([](auto& p) {
             p.packed = compressUnsized(p.stream);
             // The opposite case: decompression ends after 13 bytes with 87 of the claimed 100
             // still unfilled.
             p.streamSize = 100;
         }),
         Reason::Damaged, "holds less"},
        {"a zstd frame cut short", withParts([](auto& p) {
             p.packed = test::compress(p.stream);
             // The header's packed size is taken from the shortened vector, so the file itself is
             // whole and only the zstd frame inside it lacks its end.
             p.packed->resize(p.packed->size() - 2);
         }),
         Reason::Damaged, "ends early"},
        {"a bomb: 32 MiB of zeros, said to be 1 KB", withParts([](auto& p) {
             p.packed = compressUnsized(zeros(32u << 20));
             // The claim is well under the stream limit, so the header passes and decompression
             // has to stop at 1024 bytes.
             p.streamSize = 1024;
         }),
         Reason::Damaged, "holds more than the header says"},
        {"a bomb at the limit: 32 MiB of zeros, said to be 4 MiB", withParts([](auto& p) {
             p.packed = compressUnsized(zeros(32u << 20));
             // Here the claim is the largest the format allows, so even a full-sized output buffer
             // must not be overrun by the rest of the data.
             p.streamSize = replay::format::kMaxStreamBytes;
         }),
         Reason::Damaged, "holds more than the header says"},
        {"a zstd frame asking for a 128 MiB window", withParts([](auto& p) {
             // Magic, no content size, window descriptor 2^27, one raw block of one byte.
             p.packed = Bytes{0x28, 0xB5, 0x2F, 0xFD, 0x00, 17 << 3, 0x09, 0x00, 0x00, 0x02};
             // Matches the single byte in the raw block, so the sizes agree and the window, 2^(10
             // + 17) bytes from the descriptor's exponent of 17, is what remains to refuse.
             p.streamSize = 1;
         }),
         Reason::Damaged, "zstd"},
        // The frame records.
        {"fewer frames than the header says", stream(Stream().move(), 2, 1), Reason::Damaged, "fewer frames"},
        {"more frames than the header says", stream(Stream().move().move(), 1, 2), Reason::Damaged, "more frames"},
        {"fewer events than the header says", stream(Stream().move(), 1, 2), Reason::Damaged, "fewer events"},
        {"more events than the header says", stream(Stream().move().move(), 2, 1), Reason::Damaged, "more events"},
        {"a repeated step first", stream(Stream().tag(0, 0), 1, 0), Reason::Damaged,
         "frame 0: a repeated time step before any"},
        {"a run first", stream(Stream().tag(3, 0).varint(5), 5, 0), Reason::Damaged, "before any"},
        {"a run of 0", stream(Stream().move().tag(3, 0).varint(0), 2, 1), Reason::Damaged, "frame 1: an empty run"},
        {"a run past the frame count", stream(Stream().move().tag(3, 0).varint(1ull << 40), 4, 1), Reason::Damaged,
         "a run of more"},
        {"a run with records", stream(Stream().move().tag(3, 1).varint(2), 3, 1), Reason::Damaged, "a run with records"},
        {"a tick step with no tick rate", stream(Stream().tag(1, 0).ticks(2), 1, 0), Reason::Damaged,
         "without a tick rate"},
        {"a negative tick count", stream(Stream().tag(1, 0).ticks(1), 1, 0, 1000), Reason::Damaged,
         "tick count out of range"},
        {"a tick count past 2^53", stream(Stream().tag(1, 0).ticks(1ull << 60), 1, 0, 1000), Reason::Damaged,
         "out of range"},
        {"a NaN step", stream(Stream().tag(2, 0).step(nan), 1, 0), Reason::Damaged, "not a finite, non-negative"},
        {"a negative step", stream(Stream().tag(2, 0).step(-1.0), 1, 0), Reason::Damaged, "not a finite"},
        {"an infinite step", stream(Stream().tag(2, 0).step(HUGE_VAL), 1, 0), Reason::Damaged, "not a finite"},
        {"a step cut short", stream(Stream().tag(2, 0).stepByte(0), 1, 0), Reason::Damaged, "time steps cut short"},
        {"steps no frame uses", stream(Stream().move().step(0.5), 1, 1), Reason::Damaged, "time steps that no frame uses"},
        {"the frames' length past the end",
         [] {
             test::FileParts p;
             // The length byte promises 5 bytes of frame records, but only one byte follows it.
             p.stream = Bytes{5, 0};
             return test::buildFile(p);
         },
         Reason::Damaged, "the frames' length is past the end"},
        {"a varint running off the end", stream(Stream().tag(1, 0).stepByte(0x80).stepByte(0x80), 1, 0, 1000), Reason::Damaged,
         "time steps cut short"},
        {"an 11-byte varint",
         stream(
             [] {
                 Stream s;
                 s.tag(1, 0);
                 for (int i = 0; i < 10; ++i) s.byte(0xFF);
                 return s.byte(0x01);
             }(),
             1, 0, 1000),
         Reason::Damaged, "cut short"},
        {"a record count past the stream", stream(Stream().tag(2, 63).varint(1u << 30).step(0.1), 1, 0), Reason::Damaged,
         "record count past the end"},
        {"an unknown event kind", stream(Stream().tag(2, 1).step(0.1).byte(9), 1, 1), Reason::Damaged,
         "frame 0: unknown event kind 9"},
        {"a reserved bit", stream(Stream().tag(2, 1).step(0.1).byte(0x85), 1, 1), Reason::Damaged, "reserved bit"},
        {"a touch flag on a move", stream(Stream().tag(2, 1).step(0.1).byte(0x41).varint(0).varint(0), 1, 1), Reason::Damaged,
         "touch flag"},
        {"flags on a focus event", stream(Stream().tag(2, 1).step(0.1).byte(0x15), 1, 1), Reason::Damaged, "flags"},
        {"a NaN coordinate", stream(Stream().tag(2, 1).step(0.1).byte(0x11).f32(std::nanf("")).varint(0), 1, 1),
         Reason::Damaged, "pointer coordinate out of range"},
        {"a coordinate of 2^40 steps", stream(Stream().tag(2, 1).step(0.1).byte(1).varint(1ull << 41).varint(0), 1, 1),
         Reason::Damaged, "pointer coordinate out of range"},
        {"a coordinate past a million", stream(Stream().tag(2, 1).step(0.1).byte(1).varint(4'000'000).varint(0), 1, 1),
         Reason::Damaged, "pointer coordinate out of range"},
        {"coordinates wandering off, step by step",
         stream(
             [] {
                 Stream s;
                 s.tag(2, 62).step(0.1);
                 // Each record is a move whose x is zigzag for +2^35 grid steps and whose y is 0.
                 // The 62 records match both the tag and the header's event count, so the position
                 // is the only ground for refusal.
                 for (int i = 0; i < 62; ++i) s.byte(1).varint(1ull << 36).varint(0);
                 return s;
             }(),
             1, 62),
         Reason::Damaged, "out of range"},
        {"a pointer cut short", stream(Stream().tag(2, 1).step(0.1).byte(0x31).f32(1.0f), 1, 1), Reason::Damaged,
         "cut short"},
        {"a zero grid", stream(Stream().tag(2, 1).step(0.1).byte(15).f32(0.0f).f32(1.0f), 1, 0), Reason::Damaged,
         "grid out of range"},
        {"a NaN grid", stream(Stream().tag(2, 1).step(0.1).byte(15).f32(1.0f).f32(std::nanf("")), 1, 0), Reason::Damaged,
         "grid out of range"},
        {"a key never named", stream(Stream().tag(2, 1).step(0.1).byte(3).varint(1), 1, 1), Reason::Damaged, "never named"},
        {"a key index past 64", stream(Stream().tag(2, 1).step(0.1).byte(3).varint(1ull << 62), 1, 1), Reason::Damaged,
         "never named"},
        {"a key name past the end", stream(Stream().tag(2, 1).step(0.1).byte(3).varint(0).byte(30).byte('E'), 1, 1),
         Reason::Damaged, "cut short"},
        {"an empty key name", stream(Stream().tag(2, 1).step(0.1).byte(3).varint(0).byte(0), 1, 1), Reason::Damaged,
         "key name"},
        {"a key name with an escape",
         stream(Stream().tag(2, 1).step(0.1).byte(3).varint(0).byte(3).byte('E').byte(0x1B).byte('['), 1, 1), Reason::Damaged,
         "control characters"},
        {"a key name of 40 bytes",
         stream(
             [] {
                 Stream s;
                 // Index 0 is the first key not yet named, so a length and the name follow it. All
                 // 40 bytes are present, which makes the name too long and not cut short.
                 s.tag(2, 1).step(0.1).byte(3).varint(0).byte(40);
                 for (int i = 0; i < 40; ++i) s.byte('k');
                 return s;
             }(),
             1, 1),
         Reason::Damaged, "too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes file = c.file();
        const auto error = test::readBytes(file);
        // Must be an ASSERT, as the lines after it dereference the error.
        ASSERT_TRUE(error) << "read as a good replay";
        EXPECT_EQ(error->reason, c.reason) << error->message;
        EXPECT_NE(error->message.find(c.expected), std::string::npos) << error->message;
        // Messages have to stay on one line even when the file supplies text with control
        // characters in it.
        EXPECT_EQ(error->message.find('\n'), std::string::npos);
    }
}

// A replay of other gameplay is refused, naming both versions, once the caller says which it runs;
// a reader with tighter limits refuses what is over them.
TEST(ReplayReader, AnotherSimulationVersionOrAnOverLimitIsRefused) {
    const Bytes good = goodFile();
    replay::ReadOptions same;
    // The first read names the version the file was recorded with and must succeed. The reads with
    // default options elsewhere name none, and the reader then does not compare versions.
    same.simulationVersion = test::roundInfo().simulationVersion;
    EXPECT_FALSE(test::readBytes(good, same));

    replay::ReadOptions other;
    // The leading zero digit shows that the message pads versions to 16 hex digits.
    other.simulationVersion = 0x0123'4567'89AB'CDEFull;
    const auto error = test::readBytes(good, other);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->reason, Reason::SimulationVersion);
    EXPECT_EQ(error->message,
              "was recorded by simulation version 5eed000100020003; this game simulates version 0123456789abcdef");

    replay::ReadOptions tight;
    // Half of the good file's 20 frames, although the file is well within the format's own limit.
    tight.limits.frames = 10;
    const auto over = test::readBytes(good, tight);
    ASSERT_TRUE(over);
    EXPECT_EQ(over->reason, Reason::OverLimit) << over->message;
    // Clears the frame limit, so that the next refusal can come only from the file size.
    tight = {};
    // Less than the 88-byte fixed header, so no complete replay could fit.
    tight.limits.fileBytes = 64;
    const auto large = test::readBytes(good, tight);
    ASSERT_TRUE(large);
    EXPECT_EQ(large->reason, Reason::TooLarge) << large->message;

    // Limits only tighten: a caller asking for more still gets the format's.
    replay::ReadOptions loose;
    // Equal to the count claimed below, so this limit alone would let the file through; the
    // refusal has to come from the format's own maximum.
    loose.limits.frames = 0xFFFFFFFF;
    test::FileParts p;
    p.frames = 0xFFFFFFFF;
    const auto hostile = test::readBytes(test::buildFile(p), loose);
    ASSERT_TRUE(hostile);
    EXPECT_EQ(hostile->reason, Reason::OverLimit) << hostile->message;
}

// Every prefix of a good file and every bit flipped in it is refused; every byte of its frame
// stream replaced (and the file made whole again around it) is refused or read, never a crash.
TEST(ReplayReader, EveryCutFlipAndChangedRecordIsSafe) {
    const Bytes good = goodFile();
    // Starts at the empty file and stops one byte short of the whole, which is the one length that
    // must read.
    for (std::size_t n = 0; n < good.size(); ++n) {
        const auto error = test::readBytes(Bytes(good.begin(), good.begin() + static_cast<long>(n)));
        ASSERT_TRUE(error) << "a prefix of " << n << " bytes";
    }
    for (std::size_t i = 0; i < good.size(); ++i)
        for (int bit = 0; bit < 8; ++bit) {
            Bytes f = good;
            // The checksum is not repaired. A CRC-32 detects any single flipped bit, including one
            // in the stored checksum itself, so each of these files must be refused even where no
            // field check notices.
            f[i] ^= static_cast<std::uint8_t>(1u << bit);
            ASSERT_TRUE(test::readBytes(f)) << "byte " << i << " bit " << bit;
        }

    replay::Replay decoded;
    // Supplies the counts and tick rate for the rebuilt headers below, so that the changed byte is
    // the only difference from the good stream.
    ASSERT_FALSE(replay::Replay::read(good, {}, decoded));
    const std::size_t versionLength = good[replay::format::kGameVersionLengthAt];
    // Starts at the packed size's offset: 8 of magic, then 2 + 8 + 1 + 8 + 8 + 4 + 8 + 4 + 4 + 4
    // bytes of fields before it make 59.
    replay::coding::ByteReader header{good.data(), good.size(), 59};
    const std::size_t packedSize = header.u32();
    // The compressed data begins after the fixed header and the version text, at 88 + 5 = 93 here.
    // This relies on the recorder storing the content size in its zstd frame.
    Bytes stream(ZSTD_getFrameContentSize(good.data() + replay::format::kFixedHeaderSize + versionLength, packedSize));
    ASSERT_EQ(ZSTD_decompress(stream.data(), stream.size(), good.data() + replay::format::kFixedHeaderSize + versionLength,
                              packedSize),
              stream.size());
    int read = 0;
    for (std::size_t i = 0; i < stream.size(); ++i)
        for (const std::uint8_t value :
             {std::uint8_t{0}, std::uint8_t{0xFF}, static_cast<std::uint8_t>(stream[i] ^ 1),
              static_cast<std::uint8_t>(stream[i] ^ 0x40), static_cast<std::uint8_t>(stream[i] + 1)}) {
            test::FileParts p;
            // The change is made to the uncompressed stream, then compressed and checksummed anew,
            // so it gets past the outer checks to the record decoder.
            p.stream = stream;
            p.stream[i] = value;
            p.frames = decoded.frameCount();
            p.events = decoded.eventCount();
            p.tickRate = decoded.tickRate();
            replay::Replay r;
            // Either outcome is accepted, since a changed coordinate or step may still be valid.
            // The test is that the read returns at all. Some streams are not really changed, such
            // as a 0 replaced by 0, so the tally is not expected to be zero.
            if (!replay::Replay::read(test::buildFile(p), {}, r)) ++read;
        }
    // Printed for information and not asserted; the 5 is the number of values tried per byte and
    // must follow the list above.
    std::printf("[ changed  ] %d of %zu changed streams still read as replays\n", read, stream.size() * 5);
}

// From disk: what is not there, not a file or too large is refused before it is read.
TEST(ReplayReader, FilesThatCannotBeReadAreRefusedUnread) {
    test::TempDir dir;
    replay::Replay r;
    const Bytes good = goodFile();
    test::writeFile(dir / "good.pbreplay", std::string(good.begin(), good.end()));
    // Shows that the path route works before the refusals, so those cannot be put down to readFile
    // failing in general.
    EXPECT_FALSE(replay::Replay::readFile((dir / "good.pbreplay").string(), {}, r));
    EXPECT_EQ(r.frameCount(), 20u);

    // Opening a pipe for reading normally blocks until something writes to it, so a reader that
    // did not check the file type could hang here.
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    {
        // The enclosing block closes the file before the cases run, so its last byte is written
        // out and its full size is visible.
        std::ofstream big(dir / "big", std::ios::binary);
        // Seeking to 5 MiB - 1 and writing one byte gives exactly 5242880 bytes, over the 4194304
        // allowed, with almost no disk use.
        big.seekp((5 << 20) - 1);
        big.put('x');  // sparse: the reader must refuse it by its size
    }
    struct FileCase {
        std::string path;
        Reason reason;
        const char* expected;
    };
    // The directory, the pipe and the device exist but are not regular files. The device also
    // never reaches an end, so it must be refused by type and not by reading until a limit.
    const FileCase cases[] = {
        {(dir / "missing").string(), Reason::Unreadable, "cannot be read (No such file or directory)"},
        {dir.path.string(), Reason::Unreadable, "not a regular file"},
        {(dir / "pipe").string(), Reason::Unreadable, "not a regular file"},
        {"/dev/zero", Reason::Unreadable, "not a regular file"},
        {(dir / "big").string(), Reason::TooLarge, "is 5242880 bytes, more than a replay may take (4194304)"},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.path);
        const auto error = replay::Replay::readFile(c.path, {}, r);
        // Stops the test here if a path is accepted, because the checks below dereference the
        // error.
        ASSERT_TRUE(error);
        EXPECT_EQ(error->reason, c.reason);
        EXPECT_NE(error->message.find(c.expected), std::string::npos) << error->message;
    }
}

}  // namespace
