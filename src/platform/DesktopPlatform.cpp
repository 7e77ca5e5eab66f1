#include "platform/DesktopPlatform.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace game {

bool DesktopPlatform::openUrl(const std::string& url) {
    // Only web addresses: the text comes from the build, but a browser is no place for anything else.
    if (url.rfind("https://", 0) != 0) {
        eng::log("links: not a web address: " + url);
        return false;
    }
    // A headless run (a test, a benchmark) has no player to show a browser to.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        eng::log("links: no browser in a headless run: " + url);
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        eng::log(std::string("links: cannot open ") + url + " (" + SDL_GetError() + ")");
        return false;
    }
    return true;
}

bool DesktopPlatform::copyToClipboard(const std::string& text) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    return SDL_SetClipboardText(text.c_str()) == 0;
}

bool DesktopPlatform::lockScreen() { return false; }  // a desktop has no lock-screen call for games

}  // namespace game
