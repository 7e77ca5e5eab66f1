#include <gtest/gtest.h>

#include "gameplay/GameVariables.h"
#include "powerups/DestroyBombOrPowerUp.h"
#include "powerups/TwoTimesScoreEffect.h"
#include "support/RoundFixture.h"

namespace {

TEST(Bombs, AMinusTenBombNeverTakesTheArcadeScoreBelowZero) {
    for (auto [before, after] : {std::pair{0, 0}, {10, 0}, {11, 1}, {57, 47}}) {
        test::RoundFixture f(game::GameModes::Arcade);
        auto& bomb = f.h.world().create("Bomb").add<game::DestroyBombOrPowerUp>();
        bomb.oType = game::ObjectType::MinusTenBomb;
        game::gv().ArcadeModeScore = before;
        bomb.ActivateDestructionPerObjecType();
        EXPECT_EQ(game::gv().ArcadeModeScore, after) << before;
        EXPECT_FALSE(bomb.object().activeSelf()) << "back to its pool";
    }
}

TEST(PowerUps, DoubleScoreLastsTenGameSecondsFromTheFirstStart) {
    test::RoundFixture f(game::GameModes::Arcade);
    auto& fx = f.h.world().create("Double").add<game::TwoTimesScoreEffect>();
    fx.StartEffect();
    f.h.run(4.0);
    fx.StartEffect();  // a second banana 4 s later does not extend it
    f.h.run(5.9);
    EXPECT_TRUE(fx.twoTimesScoreIsOn);
    f.h.run(0.2);
    EXPECT_FALSE(fx.twoTimesScoreIsOn);
}

}  // namespace
