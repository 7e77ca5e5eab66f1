/*
 * Supplies the desktop choices: start-up work on threads, a settings store given its own
 * ThreadJobRunner, and DesktopPlatform for the platform calls.
 */
#include "app/BuildChoices.h"

#include "platform/DesktopPlatform.h"

namespace app {

std::launch backgroundLaunch() { return std::launch::async; }

std::unique_ptr<eng::SettingsStore> openStore(const std::filesystem::path& dir) {
    return eng::SettingsStore::open(dir, std::make_unique<eng::ThreadJobRunner>());
}

std::unique_ptr<game::PlatformCalls> makePlatformCalls() { return std::make_unique<game::DesktopPlatform>(); }

}  // namespace app
