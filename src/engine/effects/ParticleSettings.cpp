/*
 * Draws start values between two bounds; a colour blends all its channels by one random number.
 */
#include "engine/effects/ParticleSettings.h"

#include "engine/core/Random.h"

namespace eng {

float RandomRange::pick(Random& r) const { return min == max ? min : r.range(min, max); }

Color RandomColor::pick(Random& r) const { return a == b ? a : glm::mix(a, b, r.value()); }

}  // namespace eng
