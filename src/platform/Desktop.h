#pragma once
#include <string>

namespace game::desktop {

/// Opens an address in the player's browser; false (and one log line) when it cannot.
bool openUrl(const std::string& url);
/// The phone's lock-screen call; the desktop has none, so it always fails (returns false).
bool lockScreen();
/// Today's local date as "YYYY-MM-DD"; empty in headless runs, whose results never depend on the
/// calendar.
std::string today();
/// Puts text on the clipboard; false when there is no clipboard (headless runs).
bool copyToClipboard(const std::string& text);

}  // namespace game::desktop
