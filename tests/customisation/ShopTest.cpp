/*
 * Runs the blade and theme shops against a test engine with null audio and a short advertising
 * spot. The fixture builds a shop with one child per item name; a test then taps an item, lets
 * time run past the spot, and reads the outcome from the settings store and the item's sprite. The
 * theme test also follows the choice into a background's material, and the last test checks the
 * number taken from an item's name.
 */
#include <gtest/gtest.h>

#include "customisation/AdmobController.h"
#include "customisation/BladeManager.h"
#include "customisation/SelectDojoBackground.h"
#include "customisation/ThemesManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiModule.h"
#include "gameplay/Round.h"
#include "support/Harness.h"

namespace {

template <class Shop>
struct ShopFixture {
    // Owns the engine and world that the raw pointers below point into.
    test::Harness h;
    eng::UiModule* ui = nullptr;
    Shop* shop = nullptr;
    game::AdmobController* ads = nullptr;
    // Three separate objects, because the tests tell the looks apart by pointer and not by
    // content.
    eng::SpritePtr lock = std::make_shared<eng::Sprite>(), use = std::make_shared<eng::Sprite>(),
                   change = std::make_shared<eng::Sprite>();

    explicit ShopFixture(std::initializer_list<const char*> items) {
        ui = &h.engine.addModule(std::make_unique<eng::UiModule>(h.engine));
        h.engine.addModule(eng::makeNullAudio());
        auto& o = h.world().create("Shop");
        // Kept inactive until the items, sprites and ads are in place, so the shop does not go
        // live half set up.
        o.setActive(false);
        for (const char* name : items) {
            auto& item = h.world().create(name, &o);
            item.add<eng::RectTransform>();
            item.add<eng::UiImage>();
            item.add<eng::Button>();
        }
        shop = &o.add<Shop>();
        shop->lock1 = lock;
        shop->use1 = use;
        shop->change = change;
        auto& a = h.world().create("Ads").add<game::AdmobController>();
        // The tests run 0.7 s after a tap, which outlasts this.
        a.videoSeconds = 0.5f;
        ads = &a;
        o.setActive(true);
        h.tick();
    }
    // The name must be one of those given to the constructor, as the child is dereferenced
    // unchecked.
    const eng::SpritePtr& look(const char* name) {
        return shop->object().findChild(name)->template get<eng::UiImage>()->sprite;
    }
    void tap(const char* name) {
        // Onbuttonclick takes no argument, so the item has to be the UI's selection before the
        // call.
        ui->setSelected(shop->object().findChild(name));
        shop->Onbuttonclick();
    }
};

TEST(BladeShop, FirstLaunchThenUnlockByTheSpotAndChoose) {
    ShopFixture<game::BladeManager> f({"11", "12", "13"});
    EXPECT_EQ(f.look("11"), f.use);
    EXPECT_EQ(f.look("12"), f.lock);
    EXPECT_EQ(f.h.store->getString("abc2"), "abcf2");
    EXPECT_EQ(f.h.store->getString("isOpens2"), "11");
    EXPECT_EQ(f.h.store->getString("11"), "isAvailable2");
    // Looks for the key itself, as a number read back would not show that it is absent.
    EXPECT_FALSE(f.h.store->entries().count("Bladeselect")) << "no selection number before a choice";

    f.tap("12");
    EXPECT_TRUE(game::session(f.h.engine).watchingBladeVideo);
    EXPECT_EQ(f.h.store->getString("isOpens2"), "11") << "locked: the choice waits for the reward";
    f.h.run(0.7);
    EXPECT_FALSE(game::session(f.h.engine).watchingBladeVideo);
    EXPECT_EQ(f.h.store->getString("12"), "isAvailable2");
    EXPECT_EQ(f.h.store->getString("isOpens2"), "12");
    EXPECT_EQ(f.h.store->getInt("Bladeselect"), 2) << "the last character of \"12\"";
    EXPECT_EQ(f.look("12"), f.use);
    EXPECT_EQ(f.look("11"), f.change);
    EXPECT_EQ(f.h.engine.counter("adsShown"), 1);

    f.tap("12");  // the item in use: only the click
    // As long as the first spot needed, so one started by mistake would show in the counter.
    f.h.run(0.7);
    EXPECT_EQ(f.h.engine.counter("adsShown"), 1);
    // Already unlocked, so the choice counts at once, with no time run in between.
    f.tap("11");
    EXPECT_EQ(f.h.store->getInt("Bladeselect"), 1);
    EXPECT_EQ(f.look("12"), f.change);
}

TEST(ThemeShop, TheWholeNameIsTheNumberAndTheBackgroundFollowsIt) {
    ShopFixture<game::ThemesManager> f({"0", "1", "2", "3"});
    EXPECT_EQ(f.look("1"), f.use);
    auto& bg = f.h.world().create("Backdrop");
    auto& r = bg.add<eng::MeshRenderer>();
    r.material = eng::makeMaterial(eng::Shading::Unlit);
    auto& sel = bg.add<game::SelectDojoBackground>();
    // One distinct texture per item, so the index found in the material proves which number was
    // used.
    for (int i = 0; i < 4; ++i) sel.bgToUse.push_back(std::make_shared<eng::Texture>());
    f.h.tick();
    EXPECT_EQ(r.material->mainTexture, sel.bgToUse[1]) << "the theme the shop marks, before any choice";
    f.tap("3");
    f.h.run(0.7);  // the spot, then the reward
    EXPECT_EQ(f.h.store->getInt("Themesselect"), 3);
    // The background takes up the new choice on a tick, not within the tap.
    f.h.tick();
    EXPECT_EQ(r.material->mainTexture, sel.bgToUse[3]);
}

// With true only the last character counts, so "12" gives 2 and "blade" fails on its "e". With
// false the whole name must be a number, so "3a" fails despite its leading digit. -1 stands for no
// number.
TEST(ShopNumbers, FromTheNameOfAnItem) {
    EXPECT_EQ(game::ShopManager::selectionNumber("12", true), 2);
    EXPECT_EQ(game::ShopManager::selectionNumber("12", false), 12);
    EXPECT_EQ(game::ShopManager::selectionNumber("blade", true), -1);
    EXPECT_EQ(game::ShopManager::selectionNumber("3a", false), -1);
    EXPECT_EQ(game::ShopManager::selectionNumber("", false), -1);
}

}  // namespace
