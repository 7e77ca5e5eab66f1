/*
 * Checks how cuts in quick succession earn a bonus, by recording them on the combo directly
 * instead of swiping at fruit. Both tests start from a new fixture, restart the combo's window and
 * zero the score before the first cut. The outcome is read from the round's score, the combo's
 * running count and the text it shows.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "gameplay/Round.h"
#include "slicing/FruitDestroyCombo.h"
#include "support/RoundFixture.h"

namespace {

struct ComboFixture {
    test::RoundFixture round{game::GameModes::Classic, 2};
    game::FruitDestroyCombo* combo = nullptr;
    eng::Text* number = nullptr;

    ComboFixture() {
        auto& w = round.h.world();
        auto& canvas = w.create("ComboCanvas");
        canvas.add<eng::CanvasGroup>();
        auto& rect = w.create("ComboRect", &canvas);
        auto& num = w.create("Number", &rect);
        num.tag = "ComboNumberText";
        number = &num.add<eng::Text>();
        combo = &canvas.add<game::FruitDestroyCombo>();
        round.start();  // the controller tells the combo which score to raise
        round.h.tick();
    }
    /// Puts the free-running window back at its start.
    void freshWindow() {
        combo->comboAmountOfTime = 0.0f;
        // A tick of zero length lets the combo restart its spent window without using up any of
        // the new one.
        round.h.tick(1, 0.0);
    }
};

TEST(Combo, BonusGrowsWithEachCutOfAWindowUpToNine) {
    struct Case {
        int cuts;
        int bonus;
    };
    // From the third cut on, each adds its own count: 3, then 3 + 4 = 7, then 7 + 5 = 12. Nine
    // cuts reach 42, and later ones add nothing.
    for (Case c : {Case{2, 0}, Case{3, 3}, Case{4, 7}, Case{5, 12}, Case{9, 42}, Case{12, 42}}) {
        ComboFixture f;
        f.freshWindow();
        f.round.round->zeroScore();
        for (int i = 0; i < c.cuts; ++i) f.combo->CheckTimeAndRecordFruit({0, 0, 0});
        EXPECT_EQ(f.round.round->score(), c.bonus) << c.cuts << " cuts";
        if (c.cuts >= 3) {
            EXPECT_EQ(f.number->text, std::to_string(std::min(c.cuts, 9)));
        }
    }
}

TEST(Combo, CutsStraddlingTheEndOfAWindowCountApart) {
    ComboFixture f;
    f.freshWindow();
    f.round.round->zeroScore();
    f.combo->CheckTimeAndRecordFruit({0, 0, 0});
    f.combo->CheckTimeAndRecordFruit({0, 0, 0});
    f.round.h.run(0.55);  // the window ends and restarts, cut or no cut
    f.combo->CheckTimeAndRecordFruit({0, 0, 0});
    // Three cuts within one window would have scored 3.
    EXPECT_EQ(f.round.round->score(), 0);
    EXPECT_EQ(f.combo->fruitDestroyedInTime, 1);
    f.combo->comboAmountOfTime = 0.0f;  // run out, not yet restarted
    f.combo->CheckTimeAndRecordFruit({0, 0, 0});
    EXPECT_EQ(f.combo->fruitDestroyedInTime, 1) << "a cut in a spent window is not counted";
}

}  // namespace
