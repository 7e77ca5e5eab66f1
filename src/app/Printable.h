#pragma once
#include <string>
#include <string_view>

namespace app {

/// Text safe to print on a terminal: control bytes (C0, DEL, C1) and bytes that are not UTF-8 are
/// written as `\xNN`, so a file name or a line of a file can never move the cursor or recolour
/// the screen.
std::string printable(std::string_view s);

/// printable(s), cut to at most `maxBytes` (on a character boundary, "..." marking the cut), for
/// values echoed in a one-line message: a 100 kB argument is not worth a screenful.
std::string printableShort(std::string_view s, std::size_t maxBytes = 160);

}  // namespace app
