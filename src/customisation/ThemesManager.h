#pragma once
#include "customisation/ShopManager.h"
#include "gameplay/Session.h"
#include "gameplay/StoredRecords.h"

namespace game {

/// The theme shop: the chosen theme's number is the background's texture index.
class ThemesManager : public ShopManager {
public:
    static constexpr ShopKeys kKeys{keys::themeShopMarker, "abcf1", keys::themeInUse, "1", "isAvailable1",
                                    keys::themeSelect,     false};
    ThemesManager() : ShopManager(kKeys) {}
    /// The number of the item in use, as the play field shows it.
    static int inUse(const eng::SettingsStore* store) { return numberInUse(store, kKeys); }

protected:
    bool& videoFlag() override { return session(engine()).watchingThemeVideo; }
};

}  // namespace game
