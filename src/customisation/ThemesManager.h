#pragma once
#include "customisation/ShopManager.h"

namespace game {

/// The theme shop: the chosen theme's number is the background's texture index.
class ThemesManager : public ShopManager {
public:
    static inline bool isthemevideo = false;
    ThemesManager() : ShopManager({"abc1", "abcf1", "isOpens1", "1", "isAvailable1", "Themesselect", false}) {}

protected:
    bool& videoFlag() override { return isthemevideo; }
};

}  // namespace game
