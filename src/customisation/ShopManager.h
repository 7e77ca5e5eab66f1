#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/data/Image.h"

namespace eng {
class SceneObject;
class SettingsStore;
}  // namespace eng

namespace game {

/// The stored keys and values that make one shop (blades or themes).
struct ShopKeys {
    const char* marker;  ///< first-run marker key
    const char* markerValue;
    const char* selectedName;  ///< key of the item in use
    const char* defaultItem;
    const char* available;     ///< an unlocked item's value
    const char* selection;     ///< key of the selection number
    bool numberFromLastDigit;  ///< blades: the name's last character; themes: the whole name
};

/// A shop of the main menu: its items are the buttons among its children, named by their
/// identity. One item starts unlocked and in use; a locked item is unlocked by a rewarded video.
class ShopManager : public eng::Component {
public:
    eng::SpritePtr lock1;   ///< a locked item
    eng::SpritePtr use1;    ///< the item in use
    eng::SpritePtr change;  ///< an unlocked item not in use
    eng::SceneObject* selectbtn = nullptr;
    /// An item's child of this name (a picture of the item) shows while the item is unlocked and
    /// not in use, whose own look is a plain tile.
    static constexpr const char* kPreview = "Preview";

    /// Bound to every item button's click.
    void Onbuttonclick();
    /// The rewarded video was watched: unlock and choose the item tapped last.
    void aftervideo();
    /// Chooses the next (or previous) unlocked item after the one in use, wrapping at the ends of
    /// the row; the item's number, or -1 when there is nothing to choose.
    int chooseNextUnlocked(bool forward);

    /// The item's number: the last character (blades) or the whole name (themes), or -1.
    static int selectionNumber(const std::string& name, bool fromLastDigit);
    /// The number of the item in use: the stored selection number, else the number of the stored
    /// (or, before the shop ever opened, the default) item name; -1 when neither gives one. The
    /// play field reads this, so it shows what the shop marks even on a fresh install.
    static int numberInUse(const eng::SettingsStore* store, const ShopKeys& keys);

protected:
    explicit ShopManager(ShopKeys keys) : keys_(keys) {}
    void onStart() override;
    virtual bool& videoFlag() = 0;

private:
    void show(eng::SceneObject& item, const eng::SpritePtr& look);
    bool isUnlocked(const eng::SceneObject& item) const;
    const eng::SpritePtr& lookOf(const eng::SceneObject& item) const;
    void choose(eng::SceneObject& item);
    ShopKeys keys_;
};

}  // namespace game
