#pragma once
#include <memory>
#include <string>

namespace game {

/// What the game asks of the system it runs on: a browser, the clipboard, the lock screen. The
/// game calls the static operations; while nothing is installed they do nothing and fail.
class PlatformCalls {
public:
    virtual ~PlatformCalls() = default;
    /// Opens a web address in the player's browser; false when it cannot.
    virtual bool openUrl(const std::string& url) = 0;
    /// Puts text on the clipboard; false when there is no clipboard.
    virtual bool copyToClipboard(const std::string& text) = 0;
    /// Locks the device's screen; false when the platform has no such call or it failed.
    virtual bool lockScreen() = 0;
    /// The address the game itself is reached at (a web page's own), for sharing; empty where it
    /// has none, as on the desktop.
    virtual std::string ownAddress() const { return {}; }

    static void install(std::unique_ptr<PlatformCalls> calls);

    static bool OpenUrl(const std::string& url);
    static bool CopyToClipboard(const std::string& text);
    static bool LockScreen();
    static std::string OwnAddress();
};

}  // namespace game
