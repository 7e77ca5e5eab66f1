/*
 * On each activation, sets the trail's time to zero and restores it at the end of that frame.
 */
#include "slicing/TrailRendererHelper.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/effects/TrailRenderer.h"

namespace game {

void TrailRendererHelper::onCreate() {
    mTrail = object().get<eng::TrailRenderer>();
    if (!mTrail) {
        eng::log("TrailRendererHelper on " + object().name + ": the trail renderer is invalid");
        return;
    }
    // Kept here because ResetTrails overwrites the trail's own value and needs this one to restore
    // it.
    mTime = mTrail->time();
}

void TrailRendererHelper::onEnable() {
    if (mTrail) startRoutine(ResetTrails());
}

eng::Routine TrailRendererHelper::ResetTrails() {
    mTrail->setTime(0.0f);
    co_await eng::endOfFrame();
    mTrail->setTime(mTime);
}

}  // namespace game
