/*
 * Opens the settings store, handing it ownership of a thread job runner.
 */
#include "app/StoreOpener.h"

namespace app {

std::unique_ptr<eng::SettingsStore> openStore(const std::filesystem::path& dir) {
    return eng::SettingsStore::open(dir, std::make_unique<eng::ThreadJobRunner>());
}

}  // namespace app
