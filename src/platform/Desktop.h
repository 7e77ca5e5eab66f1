#pragma once
#include <string>

namespace game::desktop {

/// Today's local date as "YYYY-MM-DD"; empty in headless runs, whose results never depend on the
/// calendar.
std::string today();

}  // namespace game::desktop
