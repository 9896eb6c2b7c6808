// A colour cone that a blast reaches starts a colour clear, but only as it goes itself: a caged
// cone only loses its cage, and a cone that is already going starts no second clear.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/BoardFixture.h"

class ConeInBlast : public BoardFixture {
protected:
    // Taps the cell and reports the most colour clears that ran at once while the move settled.
    int ClearsWhileTapping(int i, int j) {
        int most = 0;
        const int decisions = board().decisionsTaken;
        Press(i, j);
        EXPECT_TRUE(world.RunUntil(
            [&] {
                most = std::max(most, board().colorClearsRunning);
                return Settled(decisions);
            },
            20));
        return most;
    }
};

TEST_F(ConeInBlast, ACagedConeLosesItsCageAndClearsNoColour) {
    Load(LevelBuilder("B G O P / O P B G / blue_row colorcone P B / G B G O")
             .Locks(". . . . / . . . . / . X . . / . . . ."));
    Item* cone = PieceAt(2, 1);
    const auto before = Pieces();
    EXPECT_EQ(ClearsWhileTapping(2, 0), 0);
    EXPECT_EQ(Gone(before), ". . . . / . . . . / x . x x / . . . .");
    EXPECT_EQ(PieceAt(2, 1), cone) << Kinds();
    EXPECT_FALSE(Cell(2, 1)->cage);
}

// The column blast and the row blast both reach the cone where they cross.
TEST_F(ConeInBlast, AConeReachedByTwoBlastsClearsOneColour) {
    Load(LevelBuilder("G O P G / blue_column B O P / colorcone blue_row G O / O G P B"));
    const Ref<Item> cone = PieceAt(2, 0);
    EXPECT_EQ(ClearsWhileTapping(1, 1), 1);
    EXPECT_FALSE(cone);
}
