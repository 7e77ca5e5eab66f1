/*
 * Wraps a few SDL desktop calls, turning their return codes into bool or optional results.
 */
#include "engine/platform/sdl/SdlDesktop.h"

#include <SDL.h>

namespace eng::sdl {

bool videoRunning() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

bool openUrl(const std::string& url, std::string& error) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    error = SDL_GetError();
    return false;
}

bool setClipboardText(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

std::optional<std::filesystem::path> prefPath(const char* app) {
    char* p = SDL_GetPrefPath("", app);
    if (!p) return std::nullopt;
    std::filesystem::path dir(p);
    // SDL allocated the string and the caller must free it; the path above holds its own copy.
    SDL_free(p);
    return dir;
}

}  // namespace eng::sdl
