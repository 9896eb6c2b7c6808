// Filling the cells a blast leaves: straight falls, diagonal slides, new pieces from the top, and
// the supply of collectibles.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/BoardFixture.h"

namespace {
using T = ITEM_TYPE;
}  // namespace

class Gravity : public BoardFixture {};

TEST_F(Gravity, PiecesFallThroughPassThroughCellsAndNeverRestInThem) {
    Load(LevelBuilder("R G / . . / B B").Floor("L L / = = / L L"));
    const Ref<Item> red = PieceAt(0, 0), green = PieceAt(0, 1);
    ASSERT_TRUE(Tap(2, 0));
    EXPECT_EQ(PieceAt(2, 0), red.get());
    EXPECT_EQ(PieceAt(2, 1), green.get());
    EXPECT_EQ(PieceAt(1, 0), nullptr);
    EXPECT_EQ(PieceAt(1, 1), nullptr);
    EXPECT_EQ(red->gameObject->localPosition, board().NodeLocalPosition(2, 0)) << "shown where it belongs";
}

TEST_F(Gravity, AColumnFallsOntoTheLowestFreeCellKeepingItsOrder) {
    Load(LevelBuilder("R / Y / G / B / B"));
    const Ref<Item> red = PieceAt(0, 0), yellow = PieceAt(1, 0), green = PieceAt(2, 0);
    ASSERT_TRUE(Tap(4, 0));
    EXPECT_EQ(PieceAt(4, 0), green.get());
    EXPECT_EQ(PieceAt(3, 0), yellow.get());
    EXPECT_EQ(PieceAt(2, 0), red.get());
}

// Under a toy mine nothing comes from the top; the cell takes a piece sliding in from the side,
// up-left before up-right.
TEST_F(Gravity, UnderAnImmovablePieceACellIsFilledDiagonallyUpLeftFirst) {
    Load(LevelBuilder("G Y O / Y toymine_4 R / B B B"));
    const Ref<Item> upLeftSource = PieceAt(0, 0), aboveMine = PieceAt(0, 1);
    ASSERT_TRUE(Tap(2, 0));
    EXPECT_EQ(PieceAt(2, 1), upLeftSource.get()) << Kinds();
    EXPECT_EQ(PieceAt(0, 1), aboveMine.get()) << "pieces above the mine stay on it";
    EXPECT_EQ(KindAt(1, 1), ITEM_TYPE::MINE_3_LAYER) << "the group under it took one layer, in place";
}

// A source reached through empty passable cells straight above beats a piece up-left.
TEST_F(Gravity, TheRouteStraightUpIsPreferredToASideSource) {
    Load(LevelBuilder("R . Y / G . P / Y B O / P B Y").Floor("L _ L / L = L / L L L / L L L"));
    const Ref<Item> red = PieceAt(0, 0), green = PieceAt(1, 0), yellow = PieceAt(2, 0);
    ASSERT_TRUE(Tap(3, 1));
    EXPECT_EQ(PieceAt(3, 1), red.get()) << Kinds();
    EXPECT_EQ(PieceAt(1, 0), green.get());
    EXPECT_EQ(PieceAt(2, 0), yellow.get());
}

// Three cells open to the top: the new pieces start three cells above their own cells, in their
// final order, and land together after three cells' worth of fall.
TEST_F(Gravity, NewPiecesEnterStackedAboveTheirColumnAndFallTogether) {
    Load(LevelBuilder("B R / B Y / B R"));
    Press(0, 0);
    ASSERT_TRUE(world.RunUntil([&] { return board().droppingItems > 0; }, 5));
    const double start = world.time();
    for (int r = 0; r < 3; ++r) {
        const Item* fresh = PieceAt(r, 0);
        ASSERT_NE(fresh, nullptr);
        EXPECT_NEAR(fresh->gameObject->localPosition.y, board().NodeLocalPosition(r, 0).y + 3 * 0.75f, 1e-4) << r;
    }
    ASSERT_TRUE(world.RunUntil([&] { return !PieceAt(0, 0)->dropping; }, 5));
    EXPECT_FALSE(PieceAt(1, 0)->dropping);
    EXPECT_FALSE(PieceAt(2, 0)->dropping);
    EXPECT_NEAR(world.time() - start, 3 * config->dropTime, 1.5 / 60) << "n cells take n times the time per cell";
    EXPECT_EQ(board().droppingItems, 0);
}

struct SupplyCase {
    const char* what;
    const char* target;  // a collectible target of toy 1
    int maxOnBoard;
    int expected;  // toys on the board once the supply has had its chances
};
void PrintTo(const SupplyCase& c, std::ostream* os) { *os << c.what; }

class GravitySupply : public BoardFixture, public ::testing::WithParamInterface<SupplyCase> {
protected:
    // Taps the first group found in cell order; false when the board has none.
    bool TapAnyGroup() {
        for (int i = 0; i < board().Rows(); ++i)
            for (int j = 0; j < board().Columns(); ++j)
                if (PieceAt(i, j) && !PieceAt(i, j)->IsCollectible() &&
                    Cell(i, j)->FindMatches(FIND_DIRECTION::NONE, 2).size() >= 2)
                    return Tap(i, j);
        return false;
    }
};

// New toys enter through the top row of a marked column while targets still miss them and the
// board holds fewer than the most allowed.
TEST_P(GravitySupply, CollectiblesEnterOnlyWhileTheTargetsMissThem) {
    const SupplyCase& c = GetParam();
    Load(LevelBuilder("B B G G O / O O P P B / B B G G O / O O P P B / G G B B P")
             .Set("target_1", c.target)
             .Set("collectible_max", c.maxOnBoard)
             .Set("collectible_maker", "1")
             .Set("moves", 60));
    auto toys = [&] { return Count([](const Item& p) { return p.type == T::COLLECTIBLE_1; }); };
    for (int move = 0; move < 40 && TapAnyGroup(); ++move) {
        ASSERT_LE(toys(), c.expected) << "after move " << move;
        // Nothing rises, so a toy in the top row entered there.
        for (int j : {0, 2, 3, 4}) ASSERT_FALSE(PieceAt(0, j)->IsCollectible()) << "a toy entered in column " << j;
    }
    EXPECT_EQ(toys(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(GravitySupplyCases, GravitySupply,
                         ::testing::Values(SupplyCase{"as many as the target misses", "5,2,1", 5, 2},
                                           SupplyCase{"no more than the board may hold", "5,3,1", 1, 1}),
                         CaseName<SupplyCase>);

TEST_F(Gravity, APieceDestroyedWhileItFallsEndsItsFallToo) {
    Load(LevelBuilder("R / B / B / B"));
    const Ref<Item> red = PieceAt(0, 0);
    Press(3, 0);
    ASSERT_TRUE(world.RunUntil([&] { return red->dropping; }, 5));
    world.RunFrames(3);
    red->Destroy(false);
    ASSERT_TRUE(SettleAfter(0));
    EXPECT_FALSE(red);
    EXPECT_EQ(board().droppingItems, 0);
    EXPECT_EQ(board().destroyingItems, 0);
}
