#include "app/WindowPlatform.h"

namespace app {

// The browser's window back end (canvas, WebGL2, touch) is not part of this build yet.
std::unique_ptr<Platform> makeWindowPlatform(const Options& /*options*/, std::string& error) {
    error = "this build has no window yet; run it with --headless";
    return nullptr;
}

void connectDisplay() {}

}  // namespace app
