#pragma once
#include <string>

namespace game {

class PlatformCalls;

/// The links that leave the game: what Share sends, what Rate opens, the privacy page. The
/// addresses are build configuration; the browser shares the page's own address.
class ShareIntent {
public:
    /// What Share sends: the platform's own address (the page in the browser), else the build's
    /// share address; empty when there is neither, and then Share is not offered.
    static std::string shareLink(const PlatformCalls& calls);
    /// What Rate opens; empty when the build has none, and then Rate is not offered.
    static std::string rateLink();
    static std::string shareText(const PlatformCalls& calls);
    static std::string privacyPage();

    /// Shares the game: on the desktop the share text goes to the clipboard; false when there is
    /// no clipboard to put it on.
    static bool shareApp(PlatformCalls& calls);
    /// Opens the rate page, if the build has one.
    static void rateUs(PlatformCalls& calls);
    /// Opens the privacy page; false when the build has none.
    static bool aboutUs(PlatformCalls& calls);
};

}  // namespace game
