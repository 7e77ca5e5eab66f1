#include "customisation/SelectDojoBackground.h"

#include <limits>

#include "customisation/ThemesManager.h"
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
    if (thisMaterial && thisMaterial->mainTexture) eng::logDebug(thisMaterial->mainTexture->name);
}

void SelectDojoBackground::onUpdate() { showStoredTheme(); }

void SelectDojoBackground::show(int index) {
    // A number that is no index of the list is a scene mistake: the texture stays as it is.
    if (!thisMaterial || index < 0 || index >= static_cast<int>(bgToUse.size())) return;
    thisMaterial->mainTexture = bgToUse[static_cast<std::size_t>(index)];
}

void SelectDojoBackground::showStoredTheme() {
    // The theme the shop marks in use, also before the shop was first opened.
    show(ThemesManager::inUse(engine().store()));
}

void SelectDojoBackground::ChangeDojoBGNext() {
    GameVariables& g = gv();
    eng::SettingsStore* store = engine().store();
    // A stored index at the end of the 32-bit range wraps like any other, without overflow.
    g.dojoBGNum = g.dojoBGNum == std::numeric_limits<int>::max() ? g.dojoBGNum : g.dojoBGNum + 1;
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
    g.dojoBGNum = g.dojoBGNum == std::numeric_limits<int>::min() ? g.dojoBGNum : g.dojoBGNum - 1;
    if (store) store->setInt(keys::backgroundIndex, g.dojoBGNum);
    if (g.dojoBGNum < 0) {
        g.dojoBGNum = static_cast<int>(bgToUse.size()) - 1;
        if (store) store->setInt(keys::backgroundIndex, g.dojoBGNum);
    }
    show(g.dojoBGNum);
}

}  // namespace game
