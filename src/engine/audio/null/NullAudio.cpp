/*
 * Empties the voice list on teardown and builds the silent back end.
 */
#include "engine/audio/null/NullAudio.h"

namespace eng {

NullAudio::~NullAudio() { stopAll(); }

std::unique_ptr<AudioSystem> makeNullAudio() { return std::make_unique<NullAudio>(); }

}  // namespace eng
