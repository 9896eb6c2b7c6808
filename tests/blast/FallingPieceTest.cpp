// A tap may be taken while the pieces of an earlier one still fall (the idle chain's routine
// releases the lock). A falling piece that the new pass gives a lower cell must carry on to it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "support/BoardFixture.h"

class FallingPiece : public BoardFixture {
protected:
    // Pieces whose place on screen is not their cell's.
    std::string OffTheirCells() const {
        std::string off;
        for (int i = 0; i < board().Rows(); ++i)
            for (int j = 0; j < board().Columns(); ++j)
                if (const Item* p = PieceAt(i, j)) {
                    const Vec3 at = p->gameObject->localPosition, cell = board().NodeLocalPosition(i, j);
                    if (std::abs(at.x - cell.x) > 0.01f || std::abs(at.y - cell.y) > 0.01f)
                        off += (off.empty() ? "" : " ") + std::to_string(i) + "," + std::to_string(j);
                }
        return off;
    }
};

// Column 0 from the top: five pieces over four reds, a green one, then a blue pair at the bottom.
TEST_F(FallingPiece, ATapUnderAFallingColumnSendsItsPiecesOnToTheirNewCells) {
    Load(LevelBuilder("Y R / G Y / Y G / G Y / Y G / R Y / R G / R Y / R G / G Y / B G / B Y")
             .Set("items", "0,0,0,0,0,1")
             .Set("items_weight", "0,0,0,0,0,1"));
    ASSERT_TRUE(Tap(0, 1)) << "a lone piece: the idle chain runs from now on";
    world.RunFor(0.2);
    Press(5, 0);  // the reds: the five pieces above fall four cells
    ASSERT_TRUE(world.RunUntil([&] { return board().droppingItems > 0; }, 2));
    ASSERT_TRUE(world.RunUntil([&] { return !board().lockSwap; }, 2)) << "the chain released the lock";
    ASSERT_GT(board().droppingItems, 0) << "the column is still falling";
    const int decisions = board().decisionsTaken;
    Press(10, 0);  // the blue pair under it: the falling pieces now belong two cells lower
    world.RunFrames(2);
    ASSERT_TRUE(PieceAt(10, 0) && PieceAt(10, 0)->destroying) << Kinds();
    // Every piece above the blue pair only ever goes down, without a jump back up.
    std::vector<std::pair<Ref<Item>, float>> falling;
    for (int i = 0; i < 10; ++i)
        if (Item* p = PieceAt(i, 0)) falling.emplace_back(p, p->gameObject->localPosition.y);
    bool wentUp = false;
    // The move is judged once nothing falls; the idle chain's next pass comes later.
    ASSERT_TRUE(world.RunUntil(
        [&] {
            for (auto& [piece, y] : falling) {
                if (!piece) continue;
                wentUp = wentUp || piece->gameObject->localPosition.y > y + 0.001f;
                y = piece->gameObject->localPosition.y;
            }
            return board().decisionsTaken > decisions;
        },
        3));
    EXPECT_FALSE(wentUp);
    EXPECT_EQ(board().droppingItems, 0);
    EXPECT_EQ(OffTheirCells(), "") << Kinds();
}

// A new piece still entering column 1 is given the cell under the toy mine by a second pass: it
// slides over from where it is, without first jumping back up to where its fall began.
TEST_F(FallingPiece, APieceReAimedIntoADiagonalSlideGoesOnFromWhereItIs) {
    Load(LevelBuilder("toymine_1 Y / G B / Y G / G Y").Set("items", "0,0,0,0,1,0").Set("items_weight", "0,0,0,0,1,0"));
    auto take = [&](int i, int j) {
        Item* piece = PieceAt(i, j);
        Cell(i, j)->item = nullptr;
        world.Destroy(piece->gameObject);
    };
    take(3, 1);
    board().Drop();  // column 1 falls a cell and a new piece enters at its top
    world.RunFor(0.05);
    Item* entering = PieceAt(0, 1);
    ASSERT_TRUE(entering && entering->dropping);
    take(3, 0);
    board().Drop();  // column 0 falls; the cell under the mine takes the entering piece
    ASSERT_EQ(PieceAt(1, 0), entering) << Kinds();
    const Ref<Item> watched = entering;
    float y = entering->gameObject->localPosition.y;
    bool wentUp = false;
    ASSERT_TRUE(world.RunUntil(
        [&] {
            if (!watched) return true;
            wentUp = wentUp || watched->gameObject->localPosition.y > y + 0.001f;
            y = watched->gameObject->localPosition.y;
            return board().droppingItems == 0;
        },
        2));
    EXPECT_FALSE(wentUp);
    EXPECT_EQ(OffTheirCells(), "") << Kinds();
}
