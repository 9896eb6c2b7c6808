// The colour cone's whole-board clear runs column by column; between two columns nothing may be
// shrinking, and the board must still wait for the clear: no gravity pass and no end-of-move
// decision until its own cascade takes over.
#include <gtest/gtest.h>

#include "support/BoardFixture.h"

class WholeBoardClear : public BoardFixture {};

// Empty columns give the idle chain's routine its chance mid-clear: it must not judge the
// last move before the pair that meets the target has been cleared.
TEST_F(WholeBoardClear, OnTheLastMoveTheLevelIsJudgedAfterTheClear) {
    Load(LevelBuilder("colorcone . . . . R / Y . . . . R / G . . . . B")
             .Floor("L . . . . L / L . . . . L / L . . . . L")
             .Set("moves", "2")
             .Set("target_1", "2,2,5"));
    ASSERT_TRUE(Tap(1, 0)) << "a lone piece: the move keeps the idle chain going";
    ASSERT_EQ(board().moveLeft, 1);
    const int decisions = board().decisionsTaken;
    ASSERT_TRUE(Tap(0, 0));
    ASSERT_TRUE(SettleAfter(decisions, 10));
    EXPECT_EQ(board().target1Left, 0);
    EXPECT_EQ(board().resultShown, itemGrid::Result::WON);
}

// A column without a floor lets the shrink counter reach 0 between columns: a gravity pass then
// would reset the score multiplier and drop new pieces into the columns already cleared.
TEST_F(WholeBoardClear, NoPassRunsWhileTheClearGoesOn) {
    Load(LevelBuilder("R Y . R Y R / Y R . Y R Y / R Y . colorcone Y R / Y R . Y R Y / R Y . R Y R")
             .Floor("L L _ L L L / L L _ L L L / L L _ L L L / L L _ L L L / L L _ L L L"));
    const int pieces = Count([](const Item&) { return true; });
    ASSERT_EQ(pieces, 25);
    ASSERT_TRUE(Tap(0, 0)) << "a lone piece: the move keeps the idle chain going";
    const int decisions = board().decisionsTaken;
    Press(2, 3);
    world.RunFrames(2);
    world.RunFor(0.9);  // the clear is at its last columns
    ASSERT_GT(board().wholeBoardClearsRunning, 0);
    EXPECT_EQ(PieceAt(0, 0), nullptr) << "a cleared column stays empty until the clear ends: " << Kinds();
    ASSERT_TRUE(SettleAfter(decisions, 10));
    EXPECT_EQ(board().score, pieces * config->scoreItem) << "every piece scores with the tap's multiplier";
}
