#pragma once
#include "customisation/ShopManager.h"

namespace game {

/// The theme shop: the chosen theme's number is the background's texture index.
class ThemesManager : public ShopManager {
public:
    static inline bool isthemevideo = false;
    static constexpr ShopKeys kKeys{"abc1", "abcf1", "isOpens1", "1", "isAvailable1", "Themesselect", false};
    ThemesManager() : ShopManager(kKeys) {}
    /// The number of the item in use, as the play field shows it.
    static int inUse(const eng::SettingsStore* store) { return numberInUse(store, kKeys); }

protected:
    bool& videoFlag() override { return isthemevideo; }
};

}  // namespace game
