// Diagonal fills on tall boards: the search for a cell's source must not re-walk the routes above
// it for every cell below, or a tall board freezes the game on its first pass.
#include <gtest/gtest.h>

#include <string>

#include "support/BoardFixture.h"

namespace {
// A row of rock candy on top, empty cells under it that nothing can reach, and a bottom row of
// pieces that make no pair: every pass searches every empty cell and finds no source.
std::string UnderRockCandy(int rows) {
    std::string picture;
    for (int i = 0; i < rows; ++i) {
        if (i) picture += " / ";
        for (int j = 0; j < 9; ++j) {
            if (j) picture += " ";
            picture += i == 0 ? "blue_lego_box" : i == rows - 1 ? (j % 2 ? "Y" : "R") : ".";
        }
    }
    return picture;
}
}  // namespace

class DiagonalFill : public BoardFixture {};

TEST_F(DiagonalFill, ATallBoardUnderARowOfRockCandySettlesAfterATap) {
    Load(LevelBuilder(UnderRockCandy(64)));
    const std::string before = Kinds();
    ASSERT_TRUE(Tap(63, 0));
    EXPECT_EQ(board().moveLeft, 19);
    EXPECT_EQ(Kinds(), before) << "no cell under the rock candy can be reached";
}

// A tall empty column beside a full one is filled by slides from its neighbour, every route
// found through the empty cells above.
TEST_F(DiagonalFill, ATallEmptyColumnTakesPiecesSlidingInFromItsNeighbour) {
    std::string picture;
    for (int i = 0; i < 40; ++i) picture += std::string(i ? " / " : "") + (i == 0 ? "blue_lego_box R" : ". Y");
    Load(LevelBuilder(picture).Set("items", "0,0,0,0,0,1").Set("items_weight", "0,0,0,0,0,1"));
    ASSERT_TRUE(Tap(39, 1));
    int filled = 0;
    for (int i = 1; i < 40; ++i) filled += PieceAt(i, 0) ? 1 : 0;
    EXPECT_EQ(filled, 39) << Kinds();
    EXPECT_EQ(KindAt(0, 0), ITEM_TYPE::ROCK_CANDY_1);
}
