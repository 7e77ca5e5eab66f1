#include "customisation/SelectDojoBackground.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/store/SettingsStore.h"
#include "gameplay/GameVariables.h"
#include "gameplay/StoredRecords.h"

namespace game {

void SelectDojoBackground::onStart() {
    mRenderer = object().get<eng::MeshRenderer>();
    thisMaterial = mRenderer ? mRenderer->material : nullptr;
    instance = this;
    showStoredTheme();
    if (thisMaterial && thisMaterial->mainTexture) eng::log(thisMaterial->mainTexture->name);
}

void SelectDojoBackground::onUpdate() { showStoredTheme(); }

void SelectDojoBackground::show(int index) {
    // A number that is no index of the list is a scene mistake: the texture stays as it is.
    if (!thisMaterial || index < 0 || index >= static_cast<int>(bgToUse.size())) return;
    thisMaterial->mainTexture = bgToUse[static_cast<std::size_t>(index)];
}

void SelectDojoBackground::showStoredTheme() {
    const eng::SettingsStore* store = engine().store();
    show(store ? store->getInt(keys::themeSelect, kThemeSelectMissing) : kThemeSelectMissing);
}

void SelectDojoBackground::ChangeDojoBGNext() {
    GameVariables& g = gv();
    eng::SettingsStore* store = engine().store();
    ++g.dojoBGNum;
    if (store) store->setInt(keys::backgroundIndex, g.dojoBGNum);
    if (g.dojoBGNum > static_cast<int>(bgToUse.size()) - 1) {
        g.dojoBGNum = 0;
        if (store) store->setInt(keys::backgroundIndex, g.dojoBGNum);
    }
    show(g.dojoBGNum);
}

void SelectDojoBackground::ChangeDojoBGPrevious() {
    GameVariables& g = gv();
    eng::SettingsStore* store = engine().store();
    --g.dojoBGNum;
    if (store) store->setInt(keys::backgroundIndex, g.dojoBGNum);
    if (g.dojoBGNum < 0) {
        g.dojoBGNum = static_cast<int>(bgToUse.size()) - 1;
        if (store) store->setInt(keys::backgroundIndex, g.dojoBGNum);
    }
    show(g.dojoBGNum);
}

}  // namespace game
