#pragma once
#include <string>

#include "engine/audio/AudioClip.h"

namespace assets {

/// The background music: a little over three minutes at 80 beats per minute, 22050 Hz stereo,
/// eight sections of eight bars (a theme in C, its variations and a quiet break) over a soft pad,
/// a plucked arpeggio whose notes and octaves vary bar by bar, a flute-like lead made up phrase by
/// phrase, a round bass and light percussion. It repeats only after the whole piece, and every
/// note that rings past the end is wrapped onto the start, so it joins without a seam. Without
/// `samples` the clip only knows its length.
eng::AudioClipPtr makeMusicLoop(std::string name, bool samples = true);

}  // namespace assets
