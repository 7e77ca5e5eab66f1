#pragma once
#include <filesystem>
#include <memory>

#include "engine/store/SettingsStore.h"

namespace app {

/// Opens the settings store the way this build needs it: the desktop refreshes the backup on a
/// worker thread; the browser, which has no threads, does it inline and copies the files to its
/// persistent storage after each committed write. One definition per build, chosen at link time.
std::unique_ptr<eng::SettingsStore> openStore(const std::filesystem::path& dir);

}  // namespace app
