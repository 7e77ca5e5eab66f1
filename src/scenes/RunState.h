#pragma once

namespace scenes {

/// Forgets everything the game keeps in static state for a run (game state, audio switches,
/// instances, the fader's flags), as a fresh process would start. The runner and tests use it.
void resetRunState();

}  // namespace scenes
