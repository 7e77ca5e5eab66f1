#pragma once
#include "customisation/ShopManager.h"
#include "gameplay/Session.h"
#include "gameplay/StoredRecords.h"

namespace game {

/// The blade shop.
class BladeManager : public ShopManager {
public:
    static constexpr ShopKeys kKeys{keys::bladeShopMarker, "abcf2", keys::bladeInUse, "11", "isAvailable2",
                                    keys::bladeSelect,     true};
    BladeManager() : ShopManager(kKeys) {}
    /// The number of the item in use, as the play field shows it.
    static int inUse(const eng::SettingsStore* store) { return numberInUse(store, kKeys); }

protected:
    bool& videoFlag() override { return session(engine()).watchingBladeVideo; }
};

}  // namespace game
