/*
 * Builds the share, rating and privacy links from configuration constants and hands them to the
 * given PlatformCalls. For sharing, the game's own address comes first and the constant is the
 * fallback.
 */
#include "services/ShareIntent.h"

#include "engine/core/Log.h"
#include "gameplay/PlatformCalls.h"
#include "pb_config.h"

namespace game {

std::string ShareIntent::shareLink(const PlatformCalls& calls) {
    const std::string own = calls.ownAddress();
    return own.empty() ? std::string(PB_SHARE_URL) : own;
}

std::string ShareIntent::rateLink() { return PB_RATE_URL; }

std::string ShareIntent::shareText(const PlatformCalls& calls) {
    return std::string("Download ") + PB_PRODUCT_NAME + " from " + shareLink(calls);
}

std::string ShareIntent::privacyPage() { return PB_PRIVACY_URL; }

bool ShareIntent::shareApp(PlatformCalls& calls) {
    // A failed copy ends here, so the log line appears only when the text was really placed.
    if (!calls.copyToClipboard(shareText(calls))) return false;
    eng::logInfo("share: the link is on the clipboard");
    return true;
}

void ShareIntent::rateUs(PlatformCalls& calls) {
    const std::string link = rateLink();
    // An empty link means there is nothing to open, so no browser call is made.
    if (!link.empty()) calls.openUrl(link);
}

bool ShareIntent::aboutUs(PlatformCalls& calls) {
    const std::string page = privacyPage();
    if (page.empty()) return false;
    calls.openUrl(page);
    // True tells the caller that a page is configured and was requested.
    return true;
}

}  // namespace game
