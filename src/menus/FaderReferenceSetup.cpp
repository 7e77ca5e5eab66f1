/*
 * Keeps the overlay's root object across scene loads and publishes the first live instance in a
 * static reference, from which ScreenFaderSingleton takes the image it fades.
 */
#include "menus/FaderReferenceSetup.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/RawImage.h"

namespace game {

void FaderReferenceSetup::onCreate() {
    parentCanvas = &object().root();
    world().dontDestroyOnLoad(*parentCanvas);
    if (!ourFaderReference)
        ourFaderReference = this;
    else if (ourFaderReference.get() != this)
        world().destroy(object());
    faderRawImage = object().get<eng::RawImage>();
}

void FaderReferenceSetup::onDestroy() { applicationIsQuiting = true; }

}  // namespace game
