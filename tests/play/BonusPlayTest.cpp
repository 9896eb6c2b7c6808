// The bonus play that follows targets met with moves left: the moves left become line breakers,
// every special piece is set off, and the level ends in the win popup.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "play/UITop.h"
#include "platform/Text.h"
#include "support/BoardFixture.h"

namespace {

struct BonusCase {
    const char* what;
    const char* pieces;
    int moves;
    const char* colours;  // the level's "items": a single colour makes the colour clear predictable
    int converted;        // line breakers standing at once before the detonation loop
    int movesLeft;
    bool colourClear;
};
void PrintTo(const BonusCase& c, std::ostream* os) { *os << c.what; }

class BonusPlay : public BoardFixture, public ::testing::WithParamInterface<BonusCase> {};
using BonusPlayPace = BoardFixture;

// Steps to the win popup; a colour clear shows as the state DESTROYING_ITEMS.
struct Observed {
    int mostLineBreakers = 0;
    bool colourClear = false;
    double wonAt = -1;
};

}  // namespace

TEST_P(BonusPlay, TurnsTheMovesLeftIntoBreakersSetsThemOffAndWins) {
    const BonusCase& c = GetParam();
    Play(LevelBuilder(c.pieces).Set("moves", c.moves).Set("target_1", "0").Set("items", c.colours));
    const Snapshot before = Pieces();
    const double start = world.time();
    board().StartRoutine(board().PreWinAutoPlay());
    Observed seen;
    while (board().resultShown == itemGrid::Result::NONE && world.time() < start + 60) {
        world.Step();
        seen.mostLineBreakers = std::max(seen.mostLineBreakers, Count([](const Item& p) {
            return Item::IsColumnBreaker(p.type) || Item::IsRowBreaker(p.type);
        }));
        seen.colourClear = seen.colourClear || board().state == GAME_STATE::DESTROYING_ITEMS;
    }
    seen.wonAt = world.time() - start;

    EXPECT_EQ(board().resultShown, itemGrid::Result::WON);
    EXPECT_EQ(Open("WinPopup(Clone)"), 1);
    EXPECT_EQ(board().state, GAME_STATE::OPENING_POPUP);
    EXPECT_EQ(seen.mostLineBreakers, c.converted);
    EXPECT_EQ(board().moveLeft, c.movesLeft);
    EXPECT_EQ(board().UITop->movesText->text, std::to_string(c.movesLeft));
    EXPECT_EQ(seen.colourClear, c.colourClear);
    EXPECT_EQ(Specials(), 0);
    // The announcement (2.0 s) and the waits before the detonation loop and the popup (0.5 s each).
    EXPECT_GE(seen.wonAt, 3.0);
    if (c.converted == 0 && !c.colourClear) {
        EXPECT_LT(seen.wonAt, 3.2);
    }
    // One colour in the level: the clear takes every piece that was there, and the cone too.
    if (c.colourClear) {
        EXPECT_EQ(Gone(before).find('.'), std::string::npos) << Gone(before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    BonusPlays, BonusPlay,
    ::testing::Values(
        BonusCase{"five moves three plain pieces", "R M M / M G M / M M B", 5, "1,1,1,1,0,0", 3, 2, false},
        BonusCase{"no plain and no special piece", "M M M / M M M", 5, "1,1,1,1,0,0", 0, 5, false},
        BonusCase{"a colour cone clears a colour first", "colorcone B B / B B B", 0, "1,0,0,0,0,0", 0, 0, true}),
    CaseName<BonusCase>);

// After the 2.0 s announcement the moves turn into breakers one by one: a star flies for 0.2 s,
// then 0.1 s passes before the next move is spent.
TEST_F(BonusPlayPace, EachConversionTakesTheStarsFlightAndATenthOfASecond) {
    Play(LevelBuilder("R M M / M G M / M M B").Set("moves", 5).Set("target_1", "0").Set("items", "1,1,1,1,0,0"));
    const double start = world.time();
    board().StartRoutine(board().PreWinAutoPlay());
    std::vector<double> spent;  // when each move was spent, from the start of the bonus play
    int moves = board().moveLeft;
    while (board().resultShown == itemGrid::Result::NONE && world.time() < start + 30) {
        world.Step();
        if (board().moveLeft != moves) {
            moves = board().moveLeft;
            spent.push_back(world.time() - start);
        }
    }
    ASSERT_EQ(spent.size(), 3u) << "three plain pieces";
    const double frame = 1.0 / 60;
    EXPECT_NEAR(spent[0], 2.0, 1.5 * frame);
    for (size_t k = 1; k < spent.size(); ++k) EXPECT_NEAR(spent[k] - spent[k - 1], 0.3, 1.5 * frame) << k;
}
