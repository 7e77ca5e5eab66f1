#include "platform/DesktopPlatform.h"

#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlDesktop.h"

namespace game {

bool DesktopPlatform::openUrl(const std::string& url) {
    // Only web addresses: the text comes from the build, but a browser is no place for anything else.
    if (url.rfind("https://", 0) != 0) {
        eng::log("links: not a web address: " + url);
        return false;
    }
    // A headless run (a test, a benchmark) has no player to show a browser to.
    if (!eng::sdl::videoRunning()) {
        eng::logInfo("links: no browser in a headless run: " + url);
        return false;
    }
    if (std::string error; !eng::sdl::openUrl(url, error)) {
        eng::log("links: cannot open " + url + " (" + error + ")");
        return false;
    }
    return true;
}

bool DesktopPlatform::copyToClipboard(const std::string& text) {
    if (!eng::sdl::videoRunning()) return false;
    return eng::sdl::setClipboardText(text);
}

bool DesktopPlatform::lockScreen() { return false; }  // a desktop has no lock-screen call for games

}  // namespace game
