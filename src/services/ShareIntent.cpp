#include "services/ShareIntent.h"

#include "engine/core/Log.h"
#include "pb_config.h"
#include "services/PlatformCalls.h"

namespace game {

std::string ShareIntent::storeLink() {
    return std::string("https://") + PB_STORE_HOST + "/store/apps/details?id=" + PB_APP_ID + "&hl=en";
}

std::string ShareIntent::shareText() { return std::string("Download ") + PB_PRODUCT_NAME + " from " + storeLink(); }

std::string ShareIntent::privacyPage() { return PB_PRIVACY_URL; }

bool ShareIntent::shareApp() {
    if (!PlatformCalls::CopyToClipboard(shareText())) return false;
    eng::logInfo("share: the link is on the clipboard");
    return true;
}

void ShareIntent::rateUs() { PlatformCalls::OpenUrl(storeLink()); }

bool ShareIntent::aboutUs() {
    const std::string page = privacyPage();
    if (page.empty()) return false;
    PlatformCalls::OpenUrl(page);
    return true;
}

}  // namespace game
