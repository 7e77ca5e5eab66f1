// The browser has no fontconfig: the build preloads the two DejaVu faces at their Debian paths (and
// node reads the host's files there).
#include <filesystem>

#include "engine/ui/fontconfig/FontLocator.h"

namespace eng {

std::string FontLocator::findWithConfig(const std::string& /*configFile*/, bool bold, std::string& error) {
    const std::string path = std::string(PB_FONT_DIR) + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) return path;
    error = "no font: " + path + " is missing (Debian package fonts-dejavu-core)";
    return {};
}

std::string FontLocator::find(bool bold, std::string& error) { return findWithConfig({}, bold, error); }

}  // namespace eng
