#pragma once
#include <glm/glm.hpp>

namespace game {

/// Angle of a swipe in degrees, measured from straight up and positive towards +x:
/// 0 up, 90 towards +x, -90 towards -x, +-180 down. A zero swipe gives 0.
float sliceAngle(glm::vec2 delta);

/// The debris number of a cut from its angle: 0 vertical, 1 horizontal, 2 diagonal up towards +x
/// (or down towards -x), 3 diagonal up towards -x (or down towards +x). The boundary angles
/// +-22.5, +-67.5, +-112.5 and +-157.5 fall to the horizontal class.
int debrisNumberForAngle(float angle);

}  // namespace game
