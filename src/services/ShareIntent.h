#pragma once
#include <string>

namespace game {

/// The links that leave the game: the store page, the share text, the privacy page. The
/// store's host, the application id and the privacy address are build configuration.
class ShareIntent {
public:
    static std::string storeLink();
    static std::string shareText();
    static std::string privacyPage();

    /// Shares the game: on the desktop the share text goes to the clipboard; false when there is
    /// no clipboard to put it on.
    static bool shareApp();
    /// Opens the store page.
    static void rateUs();
    /// Opens the privacy page; false when the build has none.
    static bool aboutUs();
};

}  // namespace game
