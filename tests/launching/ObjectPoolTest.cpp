/*
 * Checks how a pool hands out its copies: lowest free index first, growth on demand, and repair of
 * destroyed entries. The fixture registers a template that counts its copies, and the tests mark
 * entries busy or free by switching them active or inactive, as the pool goes by nothing else.
 */
#include <gtest/gtest.h>

#include "launching/ObjectPoolScript.h"
#include "support/Harness.h"

namespace {

struct PoolFixture : ::testing::Test {
    test::Harness h;
    int copies = 0;
    game::ObjectPoolScript* pool = nullptr;

    game::ObjectPoolScript& makePool(int amount, bool grow) {
        h.world().registerTemplate("fruit", [this](eng::World& w) -> eng::SceneObject& {
            ++copies;
            return w.create("fruit");
        });
        // The settings are written before the tick, because the pool fills itself in it.
        pool = &h.world().create("pool").add<game::ObjectPoolScript>();
        pool->pooledObject = h.world().findTemplate("fruit");
        pool->pooledAmount = amount;
        pool->willGrow = grow;
        h.tick();  // fills before its first frame
        return *pool;
    }
};

TEST_F(PoolFixture, FillsInactiveCopiesAndHandsOutTheLowestFreeIndexFirst) {
    auto& p = makePool(3, false);
    ASSERT_EQ(p.pooledObjects.size(), 3u);
    for (auto& o : p.pooledObjects) EXPECT_FALSE(o->activeSelf());
    eng::SceneObject* a = p.GetPooledObject();
    EXPECT_EQ(a, p.pooledObjects[0].get());
    // Handing out does not activate: until the caller does so, the same entry stays free and would
    // be handed out again.
    a->setActive(true);
    p.pooledObjects[1]->setActive(true);
    EXPECT_EQ(p.GetPooledObject(), p.pooledObjects[2].get());
    p.pooledObjects[2]->setActive(true);
    EXPECT_EQ(p.GetPooledObject(), nullptr) << "all busy and not allowed to grow";
    a->setActive(false);
    EXPECT_EQ(p.GetPooledObject(), a);
}

TEST_F(PoolFixture, AnEmptyGrowingPoolMakesItsFirstCopyOnDemandAndReusesIt) {
    auto& p = makePool(0, true);
    EXPECT_EQ(copies, 0);
    eng::SceneObject* first = p.GetPooledObject();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->activeSelf()) << "a grown copy keeps the template's active state";
    first->setActive(false);
    EXPECT_EQ(p.GetPooledObject(), first);
    // The grown copy was kept in the pool, so the second request made no new one.
    EXPECT_EQ(copies, 1);
}

TEST_F(PoolFixture, ADestroyedEntryIsReplacedInPlace) {
    auto& p = makePool(3, false);
    eng::SceneObject* third = p.pooledObjects[2].get();
    // With entry 0 busy and entry 1 destroyed, the first place to serve is index 1. The new copy
    // goes there and the third keeps its index.
    p.pooledObjects[0]->setActive(true);
    h.world().destroy(*p.pooledObjects[1]);
    h.tick();
    eng::SceneObject* got = p.GetPooledObject();
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(p.pooledObjects.size(), 3u);
    EXPECT_EQ(p.pooledObjects[1].get(), got);
    EXPECT_FALSE(got->activeSelf());
    EXPECT_EQ(p.pooledObjects[2].get(), third);
}

}  // namespace
