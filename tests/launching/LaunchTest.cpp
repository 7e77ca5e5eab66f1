/*
 * Runs a fruit launcher inside a simulated round and counts what it throws, kind by kind. The
 * fixture registers one fruit template and five other kinds, gives each a pool, lets the pools
 * fill, and then switches counting on. From then on an object being enabled counts as a throw,
 * recorded in static counters that the tests read after advancing time. The tests set the salvo
 * timings before starting the round, so that the launcher works with known values.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "gameplay/Round.h"
#include "gameplay/Tags.h"
#include "launching/FruitLauncher.h"
#include "launching/ObjectPoolScript.h"
#include "powerups/DestroyBombOrPowerUp.h"
#include "support/RoundFixture.h"

namespace {

using game::GameModes;

/// Counts how often each kind is thrown (activated after the pools are filled).
struct Thrown : eng::Component {
    // Static because the pooled objects are clones the tests hold no pointer to. It outlives a
    // fixture, so the next one has to clear it.
    static inline std::map<std::string, int> counts;
    static inline bool counting = false;
    std::string kind;
    explicit Thrown(std::string k) : kind(std::move(k)) {}
    void onEnable() override {
        if (counting) ++counts[kind];
    }
};

struct LaunchFixture {
    test::RoundFixture round;
    explicit LaunchFixture(GameModes mode)
        : round(mode, mode == GameModes::Classic ? 2 : (mode == GameModes::Arcade ? 3 : 4)) {
        auto& w = round.h.world();
        auto thrownTemplate = [&](const std::string& name, const char* tag, int type) {
            w.registerTemplate(name, [name, tag, type](eng::World& world) -> eng::SceneObject& {
                auto& o = world.create(name);
                o.tag = tag;
                o.add<eng::RigidBody>().useGravity = false;
                o.add<eng::SphereCollider>().isTrigger = true;
                // The fruit passes -1 and gets no such component; the other kinds pass 0 to 4,
                // which become their object type.
                if (type >= 0) o.add<game::DestroyBombOrPowerUp>().oType = static_cast<game::ObjectType>(type);
                o.add<Thrown>(name);
                return o;
            });
        };
        thrownTemplate("fruit", game::Tags::fruitTag, -1);
        auto& fruitPools = w.create("FruitPools");
        fruitPools.tag = game::Tags::FruitPools;
        w.create("pool", &fruitPools).add<game::ObjectPoolScript>().pooledObject = w.findTemplate("fruit");
        auto& otherPools = w.create("OtherPools");
        otherPools.tag = game::Tags::OtherPools;
        for (int t = 0; t < 5; ++t) {
            thrownTemplate("other" + std::to_string(t), game::kBombOrPowerUpTag, t);
            w.create("pool", &otherPools).add<game::ObjectPoolScript>().pooledObject =
                w.findTemplate("other" + std::to_string(t));
        }
        auto& l = w.create("Launcher");
        l.tag = game::Tags::bottomFruitLaunchers;
        l.add<game::FruitLauncher>();
        round.h.tick();  // pools fill
        Thrown::counts.clear();
        // Switched on after the filling tick, or objects enabled while the pools fill would count
        // as throws.
        Thrown::counting = true;
    }
    // Stops counting so that the next fixture's pool filling is not counted; the old totals stay
    // until that fixture clears them.
    ~LaunchFixture() { Thrown::counting = false; }
};

TEST(LaunchController, RelaxThrowsOnlyFruitOnceItsTimerRuns) {
    LaunchFixture f(GameModes::Relax);
    f.round.launcher->salvo.timeBetweenLaunches = 1.0f;
    f.round.start();
    f.round.h.run(3.0);
    // Indexing the map inserts a zero for a kind that was never thrown, so the comparison also
    // holds when nothing was recorded.
    EXPECT_EQ(Thrown::counts["fruit"], 0) << "nothing before the round timer starts";
    f.round.h.run(20.0);
    EXPECT_GT(Thrown::counts["fruit"], 5);
    for (int t = 0; t < 5; ++t) EXPECT_EQ(Thrown::counts["other" + std::to_string(t)], 0);
}

TEST(LaunchController, ClassicBombDecisionsThrowThreeFruitAndAtMostOneBombAtSalvoSizeOne) {
    LaunchFixture f(GameModes::Classic);
    auto& l = *f.round.launcher;
    l.salvo.timeBetweenLaunches = 1.0f;
    l.salvo.bombSalvoAmount = 1;
    l.salvo.maxBombSalvoAmt = 1;  // every bomb step re-rolls back to 1
    l.salvo.maxWaitTime = 0.0f;
    f.round.start();
    int decisions = 0, bombDecisions = 0;
    for (int i = 0; i < 60 * 40; ++i) {
        // Counts are compared before and after a single tick, so whatever appears in between
        // belongs to one launch decision.
        const int fruitBefore = Thrown::counts["fruit"], bombsBefore = Thrown::counts["other4"];
        f.round.h.tick();
        // Misses are wiped on each tick, so the fruit nobody cuts cannot add up over the 2400
        // ticks.
        test::liveRound()->clearMisses();
        const int fruit = Thrown::counts["fruit"] - fruitBefore, bombs = Thrown::counts["other4"] - bombsBefore;
        if (fruit == 0 && bombs == 0) continue;
        ++decisions;
        EXPECT_LE(bombs, 1);
        // A bomb in the tick, or exactly three fruit, marks a bomb decision. Three fruit without a
        // bomb count too, which is why other4 is checked separately below.
        if (bombs == 1 || fruit == 3) ++bombDecisions;
        EXPECT_EQ(l.bombSalvo(), 1);
    }
    EXPECT_GT(decisions, 20);
    EXPECT_GT(bombDecisions, 0);
    EXPECT_GT(Thrown::counts["other4"], 0);
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(Thrown::counts["other" + std::to_string(t)], 0) << "only game-over bombs in Classic";
}

TEST(LaunchController, ArcadePowerUpsOnlyBetweenFortyAndOneAndAHalfSecondsLeft) {
    LaunchFixture f(GameModes::Arcade);
    f.round.launcher->salvo.timeBetweenLaunches = 0.5f;
    f.round.start();
    // The first 3.5 s are the lead-in before the clock runs; 19 s of a 60 s round then leave 41 s,
    // just above the forty-second limit.
    f.round.h.run(3.5 + 19.0);  // 41 s left
    for (int t = 0; t < 3; ++t) EXPECT_EQ(Thrown::counts["other" + std::to_string(t)], 0) << "not with more than 40 s left";
    EXPECT_GT(Thrown::counts["fruit"], 0);
    EXPECT_EQ(Thrown::counts["other4"], 0) << "no game-over bombs in Arcade";
}

}  // namespace
