#include <emscripten.h>

#include "app/StoreOpener.h"

namespace app {

namespace {

// The page (page/pre.js) copies the saves folder to IndexedDB; under node the files are real.
void syncSaves() {
    EM_ASM({
        if (Module.pbSave) Module.pbSave();
    });
}

}  // namespace

std::unique_ptr<eng::SettingsStore> openStore(const std::filesystem::path& dir) {
    auto store = eng::SettingsStore::open(dir, std::make_unique<eng::InlineJobRunner>());
    store->setOnCommitted(syncSaves);
    syncSaves();  // opening may have created, restored or moved files aside
    return store;
}

}  // namespace app
