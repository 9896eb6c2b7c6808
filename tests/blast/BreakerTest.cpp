// Special pieces going off, the cells they reach, and the pieces that take a hit differently:
// caged pieces, collectibles, toy mines, colour cones in an explosion.
#include <gtest/gtest.h>

#include <string>

#include "support/BoardFixture.h"

namespace {
using T = ITEM_TYPE;

// Red and yellow alternating, with one special piece in it: nothing else joins or explodes.
// Refills are blue, green, orange or purple.
std::string Checkerboard(int n, int si, int sj, const std::string& special) {
    std::string picture;
    for (int i = 0; i < n; ++i) {
        if (i) picture += " / ";
        for (int j = 0; j < n; ++j) {
            if (j) picture += " ";
            picture += (i == si && j == sj) ? special : ((i + j) % 2 ? "Y" : "R");
        }
    }
    return picture;
}

struct AreaCase {
    const char* what;
    const char* special;
    int i, j;
    const char* gone;
};
void PrintTo(const AreaCase& c, std::ostream* os) { *os << c.what; }

}  // namespace

class SpecialTapped : public BoardFixture, public ::testing::WithParamInterface<AreaCase> {};

// A tapped special piece counts a move, clears its cells and leaves no special piece behind.
TEST_P(SpecialTapped, ClearsItsCells) {
    const AreaCase& c = GetParam();
    Load(LevelBuilder(Checkerboard(5, c.i, c.j, c.special)));
    const auto before = Pieces();
    ASSERT_TRUE(Tap(c.i, c.j));
    EXPECT_EQ(Gone(before), c.gone);
    EXPECT_EQ(Specials(), 0) << Kinds();
    EXPECT_EQ(board().moveLeft, 19);
}

INSTANTIATE_TEST_SUITE_P(
    SpecialAreas, SpecialTapped,
    ::testing::Values(
        AreaCase{"column breaker", "green_column", 2, 2, ". . x . . / . . x . . / . . x . . / . . x . . / . . x . ."},
        AreaCase{"row breaker", "green_row", 1, 3, ". . . . . / x x x x x / . . . . . / . . . . . / . . . . ."},
        AreaCase{"bomb breaker", "green_bomb", 2, 2, ". . . . . / . x x x . / . x x x . / . x x x . / . . . . ."},
        AreaCase{"bomb breaker in a corner", "green_bomb", 0, 0,
                 "x x . . . / x x . . . / . . . . . / . . . . . / . . . . ."},
        AreaCase{"X breaker", "green_cross", 2, 2, "x . . . x / . x . x . / . . x . . / . x . x . / x . . . x"},
        AreaCase{"X breaker in a corner", "green_cross", 4, 0,
                 ". . . . x / . . . x . / . . x . . / . x . . . / x . . . ."}),
    CaseName<AreaCase>);

class SpecialPieces : public BoardFixture {};

TEST_F(SpecialPieces, ABreakerInATappedGroupGoesWithItAndExplodes) {
    Load(LevelBuilder("R Y R Y / Y R Y R / B B blue_column Y / R Y R Y"));
    const auto before = Pieces();
    ASSERT_TRUE(Tap(2, 0));
    EXPECT_EQ(Gone(before), ". . x . / . . x . / x x x . / . . x .");
}

TEST_F(SpecialPieces, ATappedBreakerSetsOnlyItselfOffNotTheGroupItStandsIn) {
    Load(LevelBuilder("R Y R Y / Y R Y R / B B blue_row B / R Y R Y"));
    const auto before = Pieces();
    ASSERT_TRUE(Tap(2, 2));
    EXPECT_EQ(Gone(before), ". . . . / . . . . / x x x x / . . . .");
}

TEST_F(SpecialPieces, ATappedConeClearsTheBoardColumnByColumnButCollectiblesAndCages) {
    Load(LevelBuilder("R Y collectible_3 Y / Y colorcone Y R / R Y R Y").Locks(". . . . / . . . X / . . . ."));
    const auto before = Pieces();
    Press(1, 1);
    world.RunFrames(2);  // the tap, then the first column starts its shrink
    EXPECT_TRUE(PieceAt(0, 0)->destroying);
    EXPECT_FALSE(PieceAt(0, 2)->destroying);
    world.RunFor(0.2);
    EXPECT_TRUE(PieceAt(2, 1)->destroying) << "the next column goes 0.2 s later";
    EXPECT_FALSE(PieceAt(2, 2)->destroying);
    ASSERT_TRUE(SettleAfter(0));
    EXPECT_EQ(Gone(before), "x x . x / x x x . / x x x x");
    EXPECT_FALSE(Cell(1, 3)->cage) << "the caged piece lost its cage instead";
    EXPECT_EQ(Count([](const Item& p) { return p.type == T::COLLECTIBLE_3; }), 1);
}

TEST_F(SpecialPieces, ACagedPieceInABlastLosesOnlyItsCageAndCanBeClearedAfterwards) {
    // Refills are blue only, so the freed piece soon has a partner again.
    Load(LevelBuilder("R B R / B B B")
             .Locks(". . . / . X .")
             .Set("items", "1,0,0,0,0,0")
             .Set("items_weight", "1,0,0,0,0,0"));
    Item* caged = PieceAt(1, 1);
    const auto before = Pieces();
    ASSERT_TRUE(Tap(1, 0));
    EXPECT_EQ(Gone(before), ". x . / x . x");
    EXPECT_EQ(PieceAt(1, 1), caged);
    EXPECT_FALSE(Cell(1, 1)->cage);
    EXPECT_EQ(Cell(1, 1)->gameObject->FindChild("Lock"), nullptr);
    EXPECT_FALSE(caged->destroying) << "free again once the hit has passed";

    const Ref<Item> freed = caged;
    ASSERT_TRUE(Tap(1, 1));
    EXPECT_FALSE(freed);
}

TEST_F(SpecialPieces, CollectiblesRefuseDestructionThatIsNotForced) {
    Load(LevelBuilder("R collectible_1 R / Y green_column Y / R collectible_12 R / Y collectible_12 Y"));
    const auto before = Pieces();
    ASSERT_TRUE(Tap(1, 1));
    EXPECT_EQ(Gone(before), ". . . / . x . / . . . / . . .");
    // Toys of the same high number form a group, and still stay when it is tapped.
    ASSERT_TRUE(Tap(3, 1));
    EXPECT_EQ(Count([](const Item& p) { return p.type == T::COLLECTIBLE_12; }), 2);
    EXPECT_EQ(Count([](const Item& p) { return p.type == T::COLLECTIBLE_1; }), 1);
}

struct MineCase {
    const char* what;
    T mine;
    T left;                    // NONE: the cell lost its mine
    bool byNeighbour = false;  // hit by a pair blasted beside it rather than by a row breaker
};
void PrintTo(const MineCase& c, std::ostream* os) { *os << c.what; }

class SpecialMine : public BoardFixture, public ::testing::WithParamInterface<MineCase> {};

// Mines of five and six layers go in one hit, whatever hits them.
TEST_P(SpecialMine, LosesOneLayerPerHit) {
    const MineCase& c = GetParam();
    const std::string mine = board_fixture::KindWord(c.mine);
    Load(LevelBuilder(c.byNeighbour ? "R Y R / B B " + mine : "R Y R / blue_row " + mine + " Y"));
    ASSERT_TRUE(Tap(1, 0));
    if (c.left != T::NONE)
        EXPECT_EQ(KindAt(1, c.byNeighbour ? 2 : 1), c.left) << Kinds();
    else
        EXPECT_EQ(Count([](const Item& p) { return p.IsChocolate(); }), 0) << Kinds();
}

INSTANTIATE_TEST_SUITE_P(SpecialMineLayers, SpecialMine,
                         ::testing::Values(MineCase{"four", T::MINE_4_LAYER, T::MINE_3_LAYER},
                                           MineCase{"three", T::MINE_3_LAYER, T::MINE_2_LAYER},
                                           MineCase{"two", T::MINE_2_LAYER, T::MINE_1_LAYER},
                                           MineCase{"one", T::MINE_1_LAYER, T::NONE},
                                           MineCase{"five", T::MINE_5_LAYER, T::NONE},
                                           MineCase{"six", T::MINE_6_LAYER, T::NONE},
                                           MineCase{"four beside a pair", T::MINE_4_LAYER, T::MINE_3_LAYER, true},
                                           MineCase{"five beside a pair", T::MINE_5_LAYER, T::NONE, true},
                                           MineCase{"six beside a pair", T::MINE_6_LAYER, T::NONE, true}),
                         CaseName<MineCase>);

// A cone in an explosion sets off the colour clear of a random colour of the level: here red, the
// only one. Its pieces go one by one while input is refused; then a cascade follows.
class SpecialColourClear : public BoardFixture {
protected:
    itemGrid& LoadRedLevel(const char* picture) {
        return Load(LevelBuilder(picture).Set("items", "0,0,0,0,1,0").Set("items_weight", "0,0,0,0,1,0"));
    }
};

TEST_F(SpecialColourClear, AConeInABlastClearsEveryPieceOfARandomColourOneByOne) {
    LoadRedLevel("R Y G Y / Y colorcone Y R / G yellow_column G Y / R G Y G");
    const auto before = Pieces();
    Press(2, 1);
    world.RunFrames(3);  // the tap; the breaker's shrink starts; the cone's
    world.RunFor(0.1);
    EXPECT_EQ(board().state, GAME_STATE::DESTROYING_ITEMS);
    EXPECT_TRUE(PieceAt(0, 0)->destroying) << "the first red in cell order";
    EXPECT_FALSE(PieceAt(1, 3)->destroying) << "the next one 0.1 s later";
    EXPECT_EQ(board().moveLeft, 19);
    Press(0, 1);
    world.RunFrames(1);
    EXPECT_EQ(board().moveLeft, 19) << "input is refused meanwhile";

    ASSERT_TRUE(SettleAfter(0));
    EXPECT_EQ(board().state, GAME_STATE::WAITING_USER_SWAP);
    EXPECT_EQ(Gone(before), "x x . . / . x . x / . x . . / x x . .");
}

TEST_F(SpecialColourClear, OverlappingClearsGiveBackTheStateHeldBeforeTheFirst) {
    // Two cones in one column: two clears run at once over the shared queue.
    LoadRedLevel("R colorcone G Y / Y colorcone Y R / G yellow_column G Y / R Y R G");
    const auto before = Pieces();
    Press(2, 1);
    world.RunFrames(4);
    EXPECT_EQ(board().colorClearsRunning, 2);
    EXPECT_EQ(board().state, GAME_STATE::DESTROYING_ITEMS);
    // The clear started second ends last; had it remembered the state the first one set, input
    // would stay refused for good.
    ASSERT_TRUE(SettleAfter(0));
    EXPECT_EQ(board().state, GAME_STATE::WAITING_USER_SWAP);
    EXPECT_EQ(Gone(before), "x x . . / . x . x / . x . . / x x x .");
    EXPECT_TRUE(Tap(3, 3)) << "the board takes taps again";
}
