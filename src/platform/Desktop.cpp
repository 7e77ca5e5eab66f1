/*
 * Formats the system clock's local date, giving an empty string if the conversion fails.
 */
#include "platform/Desktop.h"

#include <ctime>

#include "engine/platform/sdl/SdlDesktop.h"

namespace game::desktop {

std::string today() {
    if (!eng::sdl::videoRunning()) return {};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return {};
    char day[16];
    // strftime returns 0 when the text does not fit.
    return std::strftime(day, sizeof day, "%Y-%m-%d", &local) ? std::string(day) : std::string();
}

}  // namespace game::desktop
