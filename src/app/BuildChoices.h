#pragma once
#include <filesystem>
#include <future>
#include <memory>

#include "engine/store/SettingsStore.h"
#include "gameplay/PlatformCalls.h"

namespace app {

// What the desktop build and the browser build do differently, one definition of each per build
// (src/app/BuildChoices.cpp, web/src/WebBuildChoices.cpp), chosen at link time.

/// How start-up work runs beside the opening of the window: on threads on the desktop; in the
/// browser, which has none, at the first get().
std::launch backgroundLaunch();

/// Opens the settings store: the desktop refreshes the backup on a worker thread; the browser does
/// it inline and copies the files to its persistent storage after each committed write.
std::unique_ptr<eng::SettingsStore> openStore(const std::filesystem::path& dir);

/// Links, clipboard and lock screen: SDL on the desktop; the browser's tab, share sheet and clipboard.
std::unique_ptr<game::PlatformCalls> makePlatformCalls();

}  // namespace app
