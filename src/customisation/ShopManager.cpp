/*
 * Keeps a row of shop items in step with the settings store, where an item's name is the key of
 * its unlocked state and other keys hold the name and number in use. The sprite on a button
 * doubles as its state: onStart() derives it from the store, and a click reads it to choose the
 * item or ask for a video. Across that video, selectbtn and the video flag carry the request until
 * aftervideo() unlocks and chooses the item.
 */
#include "customisation/ShopManager.h"

#include "gameplay/Session.h"

#include <cctype>

#include "customisation/AdmobController.h"
#include "engine/core/Engine.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiModule.h"
#include "menus/MainMenu.h"

namespace game {

int ShopManager::selectionNumber(const std::string& name, bool fromLastDigit) {
    if (name.empty()) return -1;
    if (fromLastDigit) return std::isdigit(static_cast<unsigned char>(name.back())) ? name.back() - '0' : -1;
    // Nine digits at most keep std::stoi within a 32-bit int.
    if (name.size() > 9) return -1;
    for (char c : name)
        if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
    return std::stoi(name);
}

int ShopManager::numberInUse(const eng::SettingsStore* store, const ShopKeys& keys) {
    // The first-run setup stores a name but no number, so until a choice is made the name decides:
    // the default blade "11" gives 1.
    if (store && store->entries().count(keys.selection)) return store->getInt(keys.selection, -1);
    const std::string name = store ? store->getString(keys.selectedName) : std::string();
    return selectionNumber(name.empty() ? keys.defaultItem : name, keys.numberFromLastDigit);
}

void ShopManager::show(eng::SceneObject& item, const eng::SpritePtr& look) {
    if (auto* img = item.get<eng::UiImage>()) {
        img->sprite = look;
        img->setNativeSize();
    }
    // The plain tile of an unlocked item carries a picture of the item itself.
    if (eng::SceneObject* preview = item.findChild(kPreview)) preview->setActive(look == change);
}

const eng::SpritePtr& ShopManager::lookOf(const eng::SceneObject& item) const {
    static const eng::SpritePtr none;
    auto* img = item.get<eng::UiImage>();
    return img ? img->sprite : none;
}

bool ShopManager::isUnlocked(const eng::SceneObject& item) const {
    const eng::SettingsStore* store = engine().store();
    return store && store->getString(item.name) == keys_.available;
}

void ShopManager::onStart() {
    eng::SettingsStore* store = engine().store();
    if (!store) return;
    // The marker limits this to the first run, so later starts keep the player's choice.
    if (store->getString(keys_.marker).empty()) {
        store->setString(keys_.marker, keys_.markerValue);
        store->setString(keys_.selectedName, keys_.defaultItem);
        store->setString(keys_.defaultItem, keys_.available);
    }
    const std::string inUse = store->getString(keys_.selectedName);
    for (eng::SceneObject* item : object().children()) {
        show(*item, isUnlocked(*item) ? change : lock1);
        if (item->name == inUse) show(*item, use1);
    }
}

void ShopManager::choose(eng::SceneObject& item) {
    eng::SettingsStore* store = engine().store();
    // Locked siblings are skipped and keep their lock; the chosen item may be reset here too, so
    // its own look is set afterwards.
    if (eng::SceneObject* parent = item.parent())
        for (eng::SceneObject* sibling : parent->children())
            if (isUnlocked(*sibling)) show(*sibling, change);
    show(item, use1);
    if (!store) return;
    store->setString(keys_.selectedName, item.name);
    // A name that gives no number is a scene mistake: the name is stored, the number is not.
    const int number = selectionNumber(item.name, keys_.numberFromLastDigit);
    if (number >= 0) store->setInt(keys_.selection, number);
}

int ShopManager::chooseNextUnlocked(bool forward) {
    const eng::SettingsStore* store = engine().store();
    const std::vector<eng::SceneObject*>& items = object().children();
    const int count = static_cast<int>(items.size());
    if (!store || count == 0) return -1;
    const std::string inUse = store->getString(keys_.selectedName);
    int at = forward ? -1 : count;  // with none in use, forward starts at the first item, back at the last
    for (int i = 0; i < count; ++i)
        if (items[static_cast<std::size_t>(i)]->name == inUse) at = i;
    for (int n = 1; n <= count; ++n) {
        // Adding count before the second % keeps the index in range going back: with 3 items and
        // the first in use, -1 % 3 is -1, then 2. The item in use comes up last, at n == count, so
        // a sole unlocked item is chosen again.
        const int i = ((forward ? at + n : at - n) % count + count) % count;
        eng::SceneObject& item = *items[static_cast<std::size_t>(i)];
        if (!isUnlocked(item)) continue;
        choose(item);
        return selectionNumber(item.name, keys_.numberFromLastDigit);
    }
    return -1;
}

void ShopManager::Onbuttonclick() {
    const eng::UiModule* ui = eng::UiModule::current();
    selectbtn = ui ? ui->selected() : nullptr;
    if (auto* home = world().findObjectOfType<MainMenu>()) home->playClick();
    if (!selectbtn) return;
    if (lookOf(*selectbtn) == change) choose(*selectbtn);
    if (lookOf(*selectbtn) == lock1) {
        // Raised before the request, because a load that fails inside the call lowers it again.
        videoFlag() = true;
        if (auto* ads = session(engine()).videos.get()) ads->ShowRewardBasedVideo();
    }
}

void ShopManager::aftervideo() {
    // Lowered even when no button is known, so the next video does not answer this request again.
    videoFlag() = false;
    if (!selectbtn) return;
    if (eng::SettingsStore* store = engine().store()) store->setString(selectbtn->name, keys_.available);
    choose(*selectbtn);
}

}  // namespace game
