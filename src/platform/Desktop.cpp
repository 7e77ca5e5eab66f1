#include "platform/Desktop.h"

#include <SDL.h>

#include <ctime>

namespace game::desktop {

std::string today() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return {};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return {};
    char day[16];
    return std::strftime(day, sizeof day, "%Y-%m-%d", &local) ? std::string(day) : std::string();
}

}  // namespace game::desktop
