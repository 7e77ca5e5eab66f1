/*
 * Turns a swipe into an angle, and the angle into a debris number shared by opposite directions.
 */
#include "slicing/SliceDirection.h"

#include <cmath>

namespace game {

// With x passed first, (1, 1) gives 45 degrees, hence debris 2.
float sliceAngle(glm::vec2 delta) { return std::atan2(delta.x, delta.y) * 57.29578f; }

int debrisNumberForAngle(float a) {
    if (a > 157.5f || a < -157.5f) return 0;
    if (a > -22.5f && a < 22.5f) return 0;
    if ((a > 67.5f && a < 112.5f) || (a > -112.5f && a < -67.5f)) return 1;
    if ((a > 22.5f && a < 67.5f) || (a > -157.5f && a < -112.5f)) return 2;
    if ((a > -67.5f && a < -22.5f) || (a > 112.5f && a < 157.5f)) return 3;
    return 1;  // exactly on a boundary
}

}  // namespace game
