#pragma once
#include <string>

#include "engine/audio/AudioClip.h"

namespace assets {

/// The background music: 12 s at 80 beats per minute (Cmaj7, Am7, Fmaj7, G6), a soft pad, a
/// plucked arpeggio, a round bass and light percussion, 22050 Hz stereo. Every note that rings
/// past the end is wrapped onto the start, so the loop joins without a seam. Without `samples`
/// the clip only knows its length.
eng::AudioClipPtr makeMusicLoop(std::string name, bool samples = true);

}  // namespace assets
