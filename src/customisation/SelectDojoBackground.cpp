#include "customisation/SelectDojoBackground.h"

#include "customisation/ThemesManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace game {

void SelectDojoBackground::onStart() {
    mRenderer = object().get<eng::MeshRenderer>();
    thisMaterial = mRenderer ? mRenderer->material : nullptr;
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

}  // namespace game
