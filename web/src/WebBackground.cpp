#include "app/Background.h"

namespace app {

// std::thread throws here: the work runs when its result is asked for.
std::launch backgroundLaunch() { return std::launch::deferred; }

}  // namespace app
