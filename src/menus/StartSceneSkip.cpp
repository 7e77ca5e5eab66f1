/*
 * Polls input every frame; the first press is latched before the transition is looked up, so later
 * ones do nothing.
 */
#include "menus/StartSceneSkip.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "gameplay/SceneTransition.h"

namespace game {

void StartSceneSkip::onUpdate() {
    const eng::Input& in = engine().input();
    if (skipped_ || !(in.pointerWentDown() || in.anyKeyWentDown())) return;
    skipped_ = true;
    if (auto* t = SceneTransition::of(engine())) t->skipStartWait();
}

}  // namespace game
