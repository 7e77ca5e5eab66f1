/*
 * Ramps an amount up and down with two routines and hands it to the camera's post-process every
 * frame. The routines change only elapsed and duration; onUpdate copies elapsed into the
 * material's offset. Both fields hold amounts, not times, so the length of a ramp is its range
 * divided by speedMulti: 5 at 10 per second takes half a second each way.
 */
#include "powerups/ChromaticAberration.h"

#include "engine/core/Engine.h"
#include "engine/render/PostProcessEffect.h"
#include "gameplay/StoredRecords.h"

namespace game {

// Saves the peak, because the routines reuse duration as their current goal and UnderTime()
// overwrites it with minTime.
void ChromaticAberration::onStart() { maxTime = duration; }

void ChromaticAberration::onUpdate() {
    ChromaticAberation = elapsed;
    applyToPostProcess();
}

void ChromaticAberration::applyToPostProcess() {
    auto* post = object().get<eng::PostProcessEffect>();
    if (!post) return;
    if (!chromeAbShader) {
        post->setEnabled(false);  // no shader: the picture passes through unchanged
        return;
    }
    // Made on first use, and made again after onDisable() has released it.
    if (!curMaterial) {
        curMaterial = eng::makeMaterial(eng::Shading::Custom);
        curMaterial->shaderName = "ChromaticAberration";
        curMaterial->name = "ChromaticAberration (made at run time)";
    }
    curMaterial->setFloat("_AberrationOffset", ChromaticAberation);
    post->material = curMaterial;
    // Skip the extra pass while the picture would come out unchanged.
    post->setEnabled(ChromaticAberation != 0.0f);
}

void ChromaticAberration::onDisable() {
    curMaterial.reset();
    if (auto* post = object().get<eng::PostProcessEffect>()) post->setEnabled(false);
}

void ChromaticAberration::StartAberration() {
    if (reduceMotion()) return;
    // A second bomb restarts the ramp. Without this two routines would both move elapsed.
    stopAllRoutines();
    startRoutine(OverTime());
}

eng::Routine ChromaticAberration::OverTime() {
    elapsed = minTime;
    duration = maxTime;
    for (;;) {
        if (elapsed >= duration) {
            // The descent runs as a routine of its own and this one waits for it, so
            // stopAllRoutines() has to end both.
            co_await startRoutine(UnderTime());
            co_return;
        }
        elapsed += engine().time().deltaTime() * speedMulti;
        co_await eng::nextFrame();
    }
}

eng::Routine ChromaticAberration::UnderTime() {
    elapsed = maxTime;
    duration = minTime;
    while (elapsed > duration) {
        elapsed -= engine().time().deltaTime() * speedMulti;
        co_await eng::nextFrame();
    }
    co_await eng::nextFrame();
}

}  // namespace game
