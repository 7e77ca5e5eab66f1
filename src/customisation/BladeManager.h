#pragma once
#include "customisation/ShopManager.h"

namespace game {

/// The blade shop.
class BladeManager : public ShopManager {
public:
    static inline bool isBladevideo = false;
    BladeManager() : ShopManager({"abc2", "abcf2", "isOpens2", "11", "isAvailable2", "Bladeselect", true}) {}

protected:
    bool& videoFlag() override { return isBladevideo; }
};

}  // namespace game
