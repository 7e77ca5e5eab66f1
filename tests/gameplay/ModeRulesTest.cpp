#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "gameplay/ModeRules.h"
#include "launching/ObjectPoolScript.h"
#include "powerups/DestroyBombOrPowerUp.h"
#include "support/ShippedScene.h"

namespace {

// Launchers take a bomb or banana from the pool whose number is its `ObjectType`: every mode
// scene must hold its kinds in that order, as many as its rules pool, and show its own texts.
TEST(ModeRules, EachModeScenePoolsItsKindsByTypeAndShowsItsOwnTexts) {
    for (const game::ModeRules& rules : game::allModeRules()) {
        SCOPED_TRACE(rules.name);
        test::ShippedScene s(rules.scene);
        eng::SceneObject* pools = s.world().find("OtherPools");
        ASSERT_NE(pools, nullptr);
        ASSERT_EQ(static_cast<std::size_t>(pools->childCount()), game::kObjectTypes);
        for (std::size_t type = 0; type < game::kObjectTypes; ++type) {
            const auto* pool = pools->child(static_cast<int>(type))->get<game::ObjectPoolScript>();
            ASSERT_NE(pool, nullptr);
            EXPECT_EQ(static_cast<int>(pool->pooledObjects.size()), rules.pooled[type]) << "type " << type;
            for (const auto& o : pool->pooledObjects) {
                ASSERT_TRUE(o);
                const auto* hit = o->get<game::DestroyBombOrPowerUp>();
                ASSERT_NE(hit, nullptr);
                EXPECT_EQ(static_cast<std::size_t>(hit->oType), type);
            }
        }
        const eng::SceneObject* info = s.world().find("InfoCanvas");
        ASSERT_NE(info, nullptr);
        bool titled = false, told = false;
        for (const auto* t : info->getAllInChildren<eng::Text>(true)) {
            titled = titled || t->text == rules.title;
            told = told || t->text == rules.info;
        }
        EXPECT_TRUE(titled && told);
        EXPECT_NE(s.world().find("Timer") != nullptr, !rules.timed()) << "a timer shows only in a timed mode";
    }
}

}  // namespace
