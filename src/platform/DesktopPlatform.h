#pragma once
#include "gameplay/PlatformCalls.h"

namespace game {

/// The desktop's answers: the browser and clipboard through SDL, and no lock screen.
class DesktopPlatform : public PlatformCalls {
public:
    bool openUrl(const std::string& url) override;
    bool copyToClipboard(const std::string& text) override;
    bool lockScreen() override;
};

}  // namespace game
