#pragma once
#include <string>

namespace game {

/// The links that leave the game: what Share sends, what Rate opens, the privacy page. The
/// addresses are build configuration; the browser shares the page's own address.
class ShareIntent {
public:
    /// What Share sends: the platform's own address (the page in the browser), else the build's
    /// share address; empty when there is neither, and then Share is not offered.
    static std::string shareLink();
    /// What Rate opens; empty when the build has none, and then Rate is not offered.
    static std::string rateLink();
    static std::string shareText();
    static std::string privacyPage();

    /// Shares the game: on the desktop the share text goes to the clipboard; false when there is
    /// no clipboard to put it on.
    static bool shareApp();
    /// Opens the rate page, if the build has one.
    static void rateUs();
    /// Opens the privacy page; false when the build has none.
    static bool aboutUs();
};

}  // namespace game
