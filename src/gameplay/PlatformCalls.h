#pragma once
#include <string>

namespace game {

/// What the game asks of the system it runs on: a browser, the clipboard, the lock screen. The
/// session owns the one in use (`session(engine).platformCalls()`): the app installs the real
/// one; until then one that does nothing and fails.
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
};

/// A system with none of the calls.
class NoPlatformCalls final : public PlatformCalls {
public:
    bool openUrl(const std::string&) override { return false; }
    bool copyToClipboard(const std::string&) override { return false; }
    bool lockScreen() override { return false; }
};

}  // namespace game
