// From a touch to the hand-over: which touches the board takes, what a taken tap costs, and
// where it goes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/BoardFixture.h"

namespace {
using T = ITEM_TYPE;
constexpr const char* kBoard = "B B R / Y G R / G Y B";
}  // namespace

class TapHandling : public BoardFixture {};

TEST_F(TapHandling, ALonePieceCostsAMoveAndClearsNothingYetTheMoveRunsToItsEnd) {
    Load(LevelBuilder(kBoard));
    const auto before = Pieces();
    const int decisions = board().decisionsTaken;
    ASSERT_TRUE(Tap(1, 1));
    EXPECT_EQ(board().moveLeft, 19);
    EXPECT_EQ(Gone(before), ". . . / . . . / . . .");
    EXPECT_GT(board().decisionsTaken, decisions) << "the end-of-move decision was taken";
    EXPECT_FALSE(board().lockSwap);
}

TEST_F(TapHandling, ATappedGroupGoesAndEveryPieceScoresOnce) {
    Load(LevelBuilder(kBoard));
    const auto before = Pieces();
    ASSERT_TRUE(Tap(0, 1));
    EXPECT_EQ(Gone(before), "x x . / . . . / . . .");
    EXPECT_EQ(board().score, 2 * config->scoreItem);  // the tap's multiplier is 1
}

TEST_F(TapHandling, TouchesAreRefusedWhileTheBoardIsNotWaitingForThePlayer) {
    const struct {
        const char* what;
        std::function<void(itemGrid&, Configuration&)> set;
    } cases[] = {
        {"a tap is being resolved", [](itemGrid& b, Configuration&) { b.lockSwap = true; }},
        {"no moves left", [](itemGrid& b, Configuration&) { b.moveLeft = 0; }},
        {"a popup owns the screen", [](itemGrid& b, Configuration&) { b.state = GAME_STATE::OPENING_POPUP; }},
        {"a list is being destroyed", [](itemGrid& b, Configuration&) { b.state = GAME_STATE::DESTROYING_ITEMS; }},
        {"a tutorial button is held", [](itemGrid&, Configuration& c) { c.touchIsSwallowed = true; }},
    };
    // Each case on the same board, restored in between: a refusal leaves nothing behind.
    Load(LevelBuilder(kBoard));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int moves = board().moveLeft;
        c.set(board(), *config);
        const int movesSet = board().moveLeft;
        Press(0, 1);
        world.RunFrames(1);
        // A taken tap would name its piece, spend a move and start the pair's cascade in this frame.
        EXPECT_FALSE(board().touchedItem);
        EXPECT_EQ(board().moveLeft, movesSet);
        EXPECT_EQ(board().matching, 0) << "no cascade routine was started";
        EXPECT_EQ(board().destroyingItems, 0);
        board().lockSwap = false;
        board().moveLeft = moves;
        board().state = GAME_STATE::WAITING_USER_SWAP;
        config->touchIsSwallowed = false;
    }
    Press(0, 1);
    world.RunFrames(1);
    EXPECT_EQ(board().touchedItem.get(), PieceAt(0, 1)) << "restored, the board takes the same touch";
}

// What the booster then does is the booster's; the piece's own tap never happens.
TEST_F(TapHandling, WithABoosterArmedTheTouchIsNotTheTapOfThePiece) {
    Load(LevelBuilder(kBoard));
    board().booster = BOOSTER_TYPE::SINGLE_BREAKER;
    EXPECT_FALSE(Tap(0, 1)) << "no move spent";
    EXPECT_FALSE(board().touchedItem);
    EXPECT_EQ(board().matching, 0);
}

TEST_F(TapHandling, ATouchOnNoPieceDoesNothing) {
    Load(LevelBuilder("B B . / Y G R").Floor("L L _ / L L L"));
    EXPECT_FALSE(Tap(0, 2));
    EXPECT_EQ(board().matching, 0);
}

TEST_F(TapHandling, TheTappedPieceNamesItselfOnlyWhileItsTapIsHandled) {
    Load(LevelBuilder(kBoard));
    Press(1, 1);
    world.RunFrames(1);
    Item* tapped = PieceAt(1, 1);
    EXPECT_EQ(board().touchedItem.get(), tapped);
    EXPECT_EQ(board().swappedItem.get(), tapped);
    EXPECT_FALSE(tapped->swapItem);
    EXPECT_FALSE(tapped->drag);
    EXPECT_TRUE(tapped->forced);
    EXPECT_TRUE(board().lockSwap) << "until the move has run its course";
}
