#pragma once
#include <string>

namespace eng {

/// Finds the UI font files through fontconfig, so no font path is built into the game: DejaVu
/// Sans first (its look is what the layouts were made with), then any other TrueType sans font.
class FontLocator {
public:
    /// The file of the bold or regular face, or empty with `error` set to one line naming the
    /// Debian package to install. Looked up once per face and kept; safe from any thread.
    static std::string find(bool bold, std::string& error);

    /// The same search in the fontconfig set-up read from `configFile`, not cached (tests).
    static std::string findWithConfig(const std::string& configFile, bool bold, std::string& error);
};

}  // namespace eng
