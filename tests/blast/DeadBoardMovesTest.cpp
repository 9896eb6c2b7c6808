// What counts as a move for the hint search, and so what keeps a board from being dead: a group
// of two of any plain colour on the board, and any special piece, which a tap sets off alone.
#include <gtest/gtest.h>

#include <string>

#include "platform/Text.h"
#include "support/BoardFixture.h"
#include "ui/Popup.h"
#include "ui/PopupOpener.h"

class DeadBoardMoves : public BoardFixture {
protected:
    void SetUp() override { hints = true; }
    std::string HintCells() const {
        std::string cells;
        for (const Ref<Item>& piece : board().hintItems)
            if (piece)
                cells +=
                    (cells.empty() ? "" : " ") + std::to_string(piece->node->i) + "," + std::to_string(piece->node->j);
        return cells;
    }
};

// Recolouring in blue can never pair the blue piece; the breaker is a move all the same.
TEST_F(DeadBoardMoves, ALoneSpecialPieceIsAMoveAndTheHintShowsIt) {
    Load(LevelBuilder("B toymine_1 green_column").Set("items", "1,0,0,0,0,0").Set("items_weight", "1,0,0,0,0,0"));
    world.RunFor(15);
    EXPECT_EQ(board().state, GAME_STATE::WAITING_USER_SWAP);
    EXPECT_EQ(board().resultShown, itemGrid::Result::NONE);
    EXPECT_EQ(HintCells(), "0,2");
    const Ref<Item> breaker = PieceAt(0, 2);
    ASSERT_TRUE(Tap(0, 2)) << "the breaker takes the tap";
    EXPECT_FALSE(breaker);
    EXPECT_EQ(board().moveLeft, 19);
}

// The level draws blue, green, red and yellow; the orange pair on the board is still a move.
TEST_F(DeadBoardMoves, APairOfAColourTheLevelDoesNotDrawIsAMove) {
    Load(LevelBuilder("O O B / G R Y").Set("items", "1,1,0,0,1,1").Set("items_weight", "10,10,0,0,10,10"));
    world.RunFor(5);
    EXPECT_EQ(Kinds(), "O O B / G R Y") << "nothing was recoloured";
    EXPECT_EQ(HintCells(), "0,0 0,1");
}

// A board where nothing at all can ever be tapped ends the level, and the popup says why: the
// player did not run out of moves.
TEST_F(DeadBoardMoves, ABoardWhereNothingCanBeTappedSaysSo) {
    Play(LevelBuilder("B toymine_1 G").Set("items", "1,1,0,0,0,0").Set("items_weight", "10,10,0,0,0,0"));
    ASSERT_TRUE(world.RunUntil([&] { return board().resultShown != itemGrid::Result::NONE; }, 30));
    EXPECT_EQ(board().resultShown, itemGrid::Result::LOST);
    EXPECT_EQ(board().moveLeft, 20);
    world.RunFor(1);
    SceneObject* popup = world.Find("LosePopup(Clone)");
    ASSERT_NE(popup, nullptr);
    SceneObject* ribbon = popup->FindChild("Ribbon");
    SceneObject* why = ribbon ? ribbon->FindChild("Title") : nullptr;
    ASSERT_NE(why, nullptr);
    const Text* text = why->GetComponent<Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "No more matches");
}
