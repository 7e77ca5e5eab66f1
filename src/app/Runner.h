#pragma once
#include "app/Options.h"

namespace app {

/// Runs the game with validated options; returns the process exit status.
int run(const Options& options);

}  // namespace app
