#pragma once
#include <future>

namespace app {

/// How start-up work runs beside the opening of the window: on threads on the desktop; in the
/// browser, which has none, at the first get(). One definition per build, chosen at link time.
std::launch backgroundLaunch();

}  // namespace app
