/*
 * Turns arbitrary bytes into text fit for a terminal by walking the input one UTF-8 sequence at a
 * time, copying printable sequences and escaping other bytes. The shortening variant cuts the
 * escaped result, not the input, so its limit counts the bytes actually printed.
 */
#include "app/Printable.h"

#include <cstdio>

namespace app {

namespace {

/// Length of the valid UTF-8 sequence at s[i] that is not a control character; 0 if there is none.
std::size_t printableSequence(std::string_view s, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c >= 0x20 && c < 0x7f) return 1;
    std::size_t n = 0;
    unsigned cp = 0;
    // Lead bytes start at 0xc2 because 0xc0 and 0xc1 could only encode values below 0x80.
    if (c >= 0xc2 && c <= 0xdf)
        n = 2, cp = c & 0x1f;
    else if (c >= 0xe0 && c <= 0xef)
        n = 3, cp = c & 0x0f;
    else if (c >= 0xf0 && c <= 0xf4)
        n = 4, cp = c & 0x07;
    else
        return 0;
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xc0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3f);
    }
    // Bytes e0 80 af decode to 0x2f, below 0x800, so they are refused as overlong.
    const bool overlong = (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
    const bool bad = overlong || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff) || (cp >= 0x80 && cp <= 0x9f);
    return bad ? 0 : n;
}

}  // namespace

std::string printable(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        if (const std::size_t n = printableSequence(s, i)) {
            out.append(s.substr(i, n));
            i += n;
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(s[i]));
            out += hex;
            // Advances one byte only, so decoding resumes right after it: c2 9b (a C1 control)
            // becomes \xc2\x9b.
            ++i;
        }
    }
    return out;
}

std::string printableShort(std::string_view s, std::size_t maxBytes) {
    std::string out = printable(s);
    if (out.size() <= maxBytes) return out;
    constexpr std::string_view kCut = "...";
    std::size_t keep = maxBytes > kCut.size() ? maxBytes - kCut.size() : 0;
    // printable() leaves whole UTF-8 sequences and four-byte \xNN escapes: never cut into one.
    while (keep > 0 && (static_cast<unsigned char>(out[keep]) & 0xc0) == 0x80) --keep;
    // With maxBytes 10, keep is 7; an escape starting at 5 matches at back = 2, so keep drops to
    // 5.
    for (std::size_t back = 1; back <= 3 && back <= keep; ++back)
        if (out.compare(keep - back, 2, "\\x") == 0) {
            keep -= back;
            break;
        }
    out.resize(keep);
    return out += kCut;
}

}  // namespace app
