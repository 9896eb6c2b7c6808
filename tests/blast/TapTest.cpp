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
    const Item* partner = PieceAt(0, 0);  // the touched blue's group partner
    EXPECT_FALSE(Tap(0, 1)) << "no move spent";
    EXPECT_FALSE(board().touchedItem);
    world.RunFor(3);
    EXPECT_EQ(board().moveLeft, 20);
    bool partnerStands = false;
    for (int i = 0; i < board().Rows(); ++i)
        for (int j = 0; j < board().Columns(); ++j) partnerStands = partnerStands || PieceAt(i, j) == partner;
    EXPECT_TRUE(partnerStands) << "the booster takes the one piece; the tap would have taken its group";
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

// A piece's eight slots name the cells around it that hold pieces: after the board is built,
// after the tapped piece has cleared its four sides, and after pieces fell and new ones came in.
TEST_F(TapHandling, NeighbourSlotsNameTheOccupiedCellsAroundEveryPiece) {
    Load(LevelBuilder("B B R Y / Y G R G / G Y B B / R G Y R").Floor("L L L L / L _ L L / L L L L / L L L L"));
    const struct {
        int di, dj;
        Ref<Node> Item::*slot;
        const char* name;
    } slots[] = {{0, -1, &Item::neighborNodeLeft, "left"},           {0, 1, &Item::neighborNodeRight, "right"},
                 {-1, 0, &Item::neighborNodeTop, "top"},             {1, 0, &Item::neighborNodeBottom, "bottom"},
                 {-1, -1, &Item::neighborNodeTopLeft, "top left"},   {-1, 1, &Item::neighborNodeTopRight, "top right"},
                 {1, -1, &Item::neighborNodeBottomLeft, "bottom left"}, {1, 1, &Item::neighborNodeBottomRight, "bottom right"}};
    auto expectSlots = [&](const char* when) {
        for (int i = 0; i < board().Rows(); ++i)
            for (int j = 0; j < board().Columns(); ++j) {
                const Item* piece = PieceAt(i, j);
                if (!piece) continue;
                for (const auto& s : slots) {
                    Node* around = Cell(i + s.di, j + s.dj);
                    const Ref<Node>& slot = piece->*s.slot;
                    if (!around || !around->item) continue;  // a slot then keeps whatever it had
                    EXPECT_EQ(slot.get(), around) << when << ": piece " << i << "," << j << " " << s.name;
                }
            }
    };
    expectSlots("built");
    ASSERT_TRUE(Tap(0, 0));  // the blue pair goes; the column above the hole refills
    expectSlots("after a fall");
    ASSERT_TRUE(Tap(3, 3));  // a lone piece: its slots are cleared and read again
    expectSlots("after a lone tap");
}
