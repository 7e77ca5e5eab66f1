#pragma once
#include <string>

namespace game::desktop {

/// Opens an address in the player's browser; false (and one log line) when it cannot.
bool openUrl(const std::string& url);
/// Puts text on the clipboard; false when there is no clipboard (headless runs).
bool copyToClipboard(const std::string& text);

}  // namespace game::desktop
