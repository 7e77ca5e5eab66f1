/*
 * Keeps the fader overlay's canvas across scene loads and records the first overlay in the
 * session, where current() finds it.
 */
#include "gameplay/FaderReferenceSetup.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/RawImage.h"
#include "gameplay/Session.h"

namespace game {

void FaderReferenceSetup::onCreate() {
    // The root is kept rather than this object, since the overlay may sit below it in the
    // hierarchy.
    parentCanvas = &object().root();
    world().dontDestroyOnLoad(*parentCanvas);
    Session& run = session(engine());
    if (!run.faderOverlay)
        run.faderOverlay = this;
    else if (run.faderOverlay.get() != this)
        world().destroy(object());
    faderRawImage = object().get<eng::RawImage>();
}

void FaderReferenceSetup::onDestroy() { session(engine()).faderOverlayGone = true; }

FaderReferenceSetup* FaderReferenceSetup::current(eng::Engine& engine) {
    return static_cast<FaderReferenceSetup*>(session(engine).faderOverlay.get());
}

}  // namespace game
