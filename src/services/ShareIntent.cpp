#include "services/ShareIntent.h"

#include "engine/core/Log.h"
#include "pb_config.h"
#include "services/PlatformCalls.h"

namespace game {

std::string ShareIntent::shareLink() {
    const std::string own = PlatformCalls::OwnAddress();
    return own.empty() ? std::string(PB_SHARE_URL) : own;
}

std::string ShareIntent::rateLink() { return PB_RATE_URL; }

std::string ShareIntent::shareText() { return std::string("Download ") + PB_PRODUCT_NAME + " from " + shareLink(); }

std::string ShareIntent::privacyPage() { return PB_PRIVACY_URL; }

bool ShareIntent::shareApp() {
    if (!PlatformCalls::CopyToClipboard(shareText())) return false;
    eng::logInfo("share: the link is on the clipboard");
    return true;
}

void ShareIntent::rateUs() {
    const std::string link = rateLink();
    if (!link.empty()) PlatformCalls::OpenUrl(link);
}

bool ShareIntent::aboutUs() {
    const std::string page = privacyPage();
    if (page.empty()) return false;
    PlatformCalls::OpenUrl(page);
    return true;
}

}  // namespace game
