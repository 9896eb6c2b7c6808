// The board masks its pieces: what enters from above is hidden until it crosses the top edge, while
// the frame and the collection boxes under the bottom row stay whole.
#include <gtest/gtest.h>

#include "platform/ClipRect.h"
#include "support/BoardFixture.h"

class BoardMask : public BoardFixture {
protected:
    // Whether the piece's sprite would show where it stands now.
    bool Shown(const Item& piece) const {
        // Asks about the piece's centre point only, so a piece cut through by the edge counts as
        // shown or hidden by where its centre lies.
        return ClipShows(piece.gameObject, "Items", piece.gameObject->position());
    }
    // World height of the upper edge of the top row: the centre of a top cell plus half the cell
    // size of 0.75.
    float TopEdge() const {
        const Vec3 top = board().gameObject->TransformPoint(board().NodeLocalPosition(0, 0));
        return top.y + 0.375f;
    }
};

TEST_F(BoardMask, PiecesEnteringFromAboveAreHiddenUntilTheyCrossTheTopEdge) {
    Load(LevelBuilder("R G Y / B B B / G R Y"));
    // Tapping the row of B clears it, and this R drops from the top row into the gap while new
    // pieces enter above.
    const Ref<Item> fallen = PieceAt(0, 0);
    // Read before the tap, so that Settled can tell this move's end from the board's earlier rest.
    const int decisions = board().decisionsTaken;
    input.Tap(ScreenPoint(1, 0));
    int hiddenAbove = 0;  // pieces seen above the board
    bool shownInside = true;
    // The first three frames run whatever Settled says, giving the tap time to take effect; 600
    // frames bound the wait.
    for (int frame = 0; frame < 600 && (frame < 3 || !Settled(decisions)); ++frame) {
        world.RunFrames(1);
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i) {
                const Item* piece = PieceAt(i, j);
                if (!piece) continue;
                const float y = piece->gameObject->position().y;
                if (y > TopEdge() + 0.05f) {
                    EXPECT_FALSE(Shown(*piece)) << "a piece above the board shows";
                    ++hiddenAbove;
                }
                // Between 0.05 above the edge and 0.4 below it nothing is checked, since a piece
                // there is still crossing.
                if (y < TopEdge() - 0.4f) shownInside = shownInside && Shown(*piece);
            }
        }
    }
    EXPECT_GT(hiddenAbove, 0) << "no new piece was seen above the board: nothing was checked";
    EXPECT_TRUE(shownInside) << "a piece on the board was masked";
    // The reference must have outlived the move before it is followed; the piece was not part of
    // the cleared group.
    ASSERT_TRUE(fallen);
    EXPECT_TRUE(Shown(*fallen));
}

TEST_F(BoardMask, TheFrameIsNotMaskedAndTheMaskReachesUnderTheBottomRowForTheBoxes) {
    Load(LevelBuilder("R G / B Y"));
    // 0.5 above the centre is 0.125 past the cell's edge at 0.375.
    const Vec3 outsideTop = board().gameObject->TransformPoint(board().NodeLocalPosition(0, 0)) + Vec3{0, 0.5f, 0};
    EXPECT_TRUE(ClipShows(Cell(0, 0)->gameObject, "Board", outsideTop)) << "the frame layer is cut";
    EXPECT_FALSE(ClipShows(Cell(0, 0)->gameObject, "Items", outsideTop));
    // Lower than the 0.55 at which a box hangs, so the mask must extend further at the bottom than
    // at the top or the sides.
    const Vec3 boxAt = board().gameObject->TransformPoint(board().NodeLocalPosition(1, 0)) + Vec3{0, -0.7f, 0};
    EXPECT_TRUE(ClipShows(Cell(1, 0)->gameObject, "Items", boxAt)) << "a collection box would be cut";
    const Vec3 beside = board().gameObject->TransformPoint(board().NodeLocalPosition(0, 1)) + Vec3{0.5f, 0, 0};
    EXPECT_FALSE(ClipShows(Cell(0, 1)->gameObject, "Items", beside));
}
