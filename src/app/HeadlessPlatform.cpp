/*
 * Installs null audio as its one module and reports the same dt_ each frame, so simulated time
 * does not depend on the machine's speed.
 */
#include "app/HeadlessPlatform.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace app {

void HeadlessPlatform::install(eng::Engine& engine) { engine.addModule(eng::makeNullAudio()); }

double HeadlessPlatform::beginFrame(eng::Engine& engine) {
    engine.input().beginFrame();
    return dt_;
}

bool HeadlessPlatform::saveScreenshot(const std::string& /*path*/, std::string& error) {
    error = "headless runs draw nothing";
    return false;
}

}  // namespace app
