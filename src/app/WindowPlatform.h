#pragma once
#include <memory>
#include <string>

#include "app/Options.h"
#include "app/Platform.h"

namespace app {

/// The real window (SDL2 + OpenGL + OpenAL); null with a one-line reason when it cannot start.
std::unique_ptr<Platform> makeWindowPlatform(const Options& options, std::string& error);
/// Connects to the display before the art threads start (see SdlWindow::connectDisplay); a failure
/// is left for makeWindowPlatform to report.
void connectDisplay();

}  // namespace app
