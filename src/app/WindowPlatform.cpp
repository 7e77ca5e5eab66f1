#include "app/WindowPlatform.h"

namespace app {

std::unique_ptr<Platform> makeWindowPlatform(const Options& /*options*/, std::string& error) {
    error = "this build has no window back end yet; run with --headless";
    return nullptr;
}

}  // namespace app
