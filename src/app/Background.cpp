/*
 * Selects the policy that runs start-up work on another thread.
 */
#include "app/Background.h"

namespace app {

std::launch backgroundLaunch() { return std::launch::async; }

}  // namespace app
