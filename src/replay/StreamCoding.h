#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

// The small codings the replay writer and reader share, so each value is read exactly as written.
namespace replay::coding {

/// Appends to a byte vector; within its reserved capacity nothing allocates.
struct ByteWriter {
    std::vector<std::uint8_t>& out;

    void byte(std::uint8_t b) { out.push_back(b); }
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    }
    void u16(std::uint16_t v) { fixed(v, 2); }
    void u32(std::uint32_t v) { fixed(v, 4); }
    void u64(std::uint64_t v) { fixed(v, 8); }
    void f32(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        u32(bits);
    }
    void f64(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, 8);
        u64(bits);
    }
    void varint(std::uint64_t v) {
        while (v >= 0x80) {
            out.push_back(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        out.push_back(static_cast<std::uint8_t>(v));
    }
    void fixed(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
};

/// Reads from a byte range; reading past its end or a malformed varint clears `ok` and yields 0,
/// so a caller checks once after a group of reads.
struct ByteReader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos = 0;
    bool ok = true;

    std::size_t left() const { return size - pos; }
    bool atEnd() const { return pos == size; }
    std::uint8_t byte() { return static_cast<std::uint8_t>(fixed(1)); }
    std::uint16_t u16() { return static_cast<std::uint16_t>(fixed(2)); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(fixed(4)); }
    std::uint64_t u64() { return fixed(8); }
    float f32() {
        const std::uint32_t bits = u32();
        float v;
        std::memcpy(&v, &bits, 4);
        return v;
    }
    double f64() {
        const std::uint64_t bits = u64();
        double v;
        std::memcpy(&v, &bits, 8);
        return v;
    }
    std::uint64_t fixed(int n) {
        if (!ok || left() < static_cast<std::size_t>(n)) return fail();
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(data[pos + static_cast<std::size_t>(i)]) << (8 * i);
        pos += static_cast<std::size_t>(n);
        return v;
    }
    /// At most 10 bytes, and the tenth may only hold the 64th bit.
    std::uint64_t varint() {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (!ok || atEnd()) return fail();
            const std::uint8_t b = data[pos++];
            if (shift == 63 && b > 1) return fail();
            v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        return fail();
    }
    std::uint64_t fail() {
        ok = false;
        return 0;
    }
};

inline std::uint64_t zigzag(std::int64_t v) {
    return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}
inline std::int64_t unzigzag(std::uint64_t v) {
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
}

inline std::uint64_t bitsOf(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, 8);
    return b;
}
inline std::uint32_t bitsOf(float v) {
    std::uint32_t b;
    std::memcpy(&b, &v, 4);
    return b;
}

/// A frame's time step may be any finite, non-negative number of real seconds.
bool validStep(double seconds);
/// A time step of `ticks` at `rate` ticks per second, the way a high-resolution frame clock
/// turns ticks into seconds (whole seconds and the remainder apart).
double stepOfTicks(std::uint64_t ticks, std::uint64_t rate);
/// The tick count whose step is exactly `seconds`, bit for bit; false when there is none.
bool ticksOfStep(double seconds, std::uint64_t rate, std::uint64_t& ticks);

bool validCoordinate(float v);
bool validGrid(float g);
/// The k with float(k) * grid == v bit for bit; false when there is none.
bool onGrid(float v, float grid, std::int64_t& k);
inline float gridValue(std::int64_t k, float grid) { return static_cast<float>(k) * grid; }

/// Key names: 1 to 32 bytes, none a control character (UTF-8 passes).
bool validKeyName(std::string_view name);
/// The game version: at most 64 printable ASCII characters.
bool validGameVersion(std::string_view version);

}  // namespace replay::coding
