#pragma once
#include <cstddef>
#include <cstdint>

// The replay file, in one place for the writer and the reader (the README has the same table).
// All numbers little-endian.
//
//   offset  size  field
//        0     8  magic "PBREPLAY"
//        8     2  format version (kFormatVersion)
//       10     8  simulation version: which gameplay the frames were fed to
//       18     1  mode (the game mode's number)
//       19     8  seed
//       27     8  date: UTC seconds since 1970, signed
//       35     4  claimed final score, signed
//       39     8  tick rate: ticks per second of the tick-coded time steps (0: none)
//       47     4  frame count
//       51     4  event count
//       55     4  frame stream size before compression
//       59     4  frame stream size compressed
//       63     1  game version length L (0..kMaxGameVersion)
//       64     8  game seconds when the round's scene loaded (the double's bits; 0..kMaxStartSeconds)
//       72     8  real seconds then (likewise)
//       80     8  frames run then
//       88     L  game version, printable ASCII
//     88+L     C  the frame stream, one zstd frame with its checksum
//   88+L+C     4  CRC-32 (IEEE) of every byte before it
//
// The frame stream is a varint R, R bytes of frames, then the frames' time steps. Each frame is a
// tag byte:
//   bits 0-1  time step: 0 the previous frame's, 1 tick-coded (the next step is a zigzag varint:
//             the change in ticks from the last tick-coded step), 2 raw (the next step is the
//             double's 8 bytes), 3 a run (a varint N: N more frames with the previous step and no
//             events; bits 2-7 are 0)
//   bits 2-7  record count 0..62, or 63 and a varint of the count less 63
// then the frame's records. A record is a byte, bits 0-3 its kind (EventKind, or 15 for a pointer
// grid), bit 4 / bit 5 "x / y as raw float bits", bit 6 "from a touch screen", bit 7 zero.
//   pointer down / move / up: x then y, each raw (4 bytes) or on the grid: a zigzag varint of the
//             change of k from the last grid-coded value of that axis, the value being float(k) * grid
//   key down / up: a varint index into the key names; the next new index is followed by the name
//             (a length byte 1..kMaxKeyName and the bytes), which it defines
//   focus lost / gained, pause: nothing more
//   pointer grid: x and y grid as raw floats (view pixels per step; 1 at the start)
namespace replay::format {

inline constexpr char kMagic[8] = {'P', 'B', 'R', 'E', 'P', 'L', 'A', 'Y'};
inline constexpr std::uint16_t kFormatVersion = 2;

inline constexpr std::size_t kFixedHeaderSize = 88;      ///< bytes before the game version
inline constexpr std::size_t kGameVersionLengthAt = 63;  ///< offset of the game version's length byte
/// A round's start clocks beyond this (about 31 years) are not a run's.
inline constexpr double kMaxStartSeconds = 1e9;
inline constexpr std::uint64_t kMaxStartFrame = 1ull << 40;
inline constexpr std::size_t kChecksumSize = 4;
inline constexpr std::size_t kMaxGameVersion = 64;
inline constexpr std::size_t kMaxKeyName = 32;
inline constexpr std::size_t kMaxKeyNames = 64;
inline constexpr std::size_t kMaxRunCount = 62;  ///< counts above this take the escape varint

/// Time-step codes (tag bits 0-1).
enum StepCode : std::uint8_t { kSameStep = 0, kTickStep = 1, kRawStep = 2, kRun = 3 };
inline constexpr std::uint8_t kCountEscape = 63;

/// Record kind of a pointer grid change (not an event: the reader applies it).
inline constexpr std::uint8_t kGridRecord = 15;
inline constexpr std::uint8_t kRawX = 0x10, kRawY = 0x20, kTouch = 0x40, kReservedBit = 0x80;

/// Largest view coordinate either way, in view pixels: far beyond any window, small enough that
/// nothing downstream overflows.
inline constexpr float kMaxCoordinate = 1.0e6f;
/// Largest grid step, view pixels per window pixel.
inline constexpr float kMaxGrid = 1.0e3f;
/// Tick rates up to 1 THz; tick counts up to 2^53, where a double still holds every count.
inline constexpr std::uint64_t kMaxTickRate = 1'000'000'000'000ull;
inline constexpr std::uint64_t kMaxTicks = 1ull << 53;

/// The hard limits of a replay, which the reader checks before it allocates and the recorder keeps
/// to: 4 MiB of file or of frame stream; 2^22 frames (19 hours at 60 frames a second), 2^21
/// events. A 65 s round takes 3-15 KB of file (tests/replay/RecorderTest.cpp measures it).
inline constexpr std::size_t kMaxFileBytes = 4u << 20;
inline constexpr std::size_t kMaxStreamBytes = 4u << 20;
inline constexpr std::uint32_t kMaxFrames = 1u << 22;
inline constexpr std::uint32_t kMaxEvents = 1u << 21;

/// zstd level of the frame stream: a round's stream is small, so the slow end costs a few ms.
inline constexpr int kCompressionLevel = 19;
/// The largest zstd window the reader accepts (2^22 bytes), so a hostile frame cannot ask for more
/// memory than a stream may hold.
inline constexpr int kMaxWindowLog = 22;

}  // namespace replay::format
