// The begin boosters ticked before a level, spent on the new board: five more moves, a rainbow
// piece and a bomb breaker on two different plain pieces, and nothing spent where nothing fits.
#include <gtest/gtest.h>

#include "model/Item.h"
#include "platform/Text.h"
#include "play/UITop.h"
#include "progress/CoreData.h"
#include "support/BoardFixture.h"

namespace {
// Each test goes through Take, which stocks the boosters, sets the ticks and starts the level,
// then compares the board, the remaining stock and the ticks with what a single use should leave.
class BeginBoosters : public BoardFixture {
protected:
    // The choices and stocks as the start popup leaves them, then the level.
    void Take(bool moves, bool rainbow, bool bomb, const LevelBuilder& level) {
        RegisterContent();
        kit::CreateProcessObjects(world);
        CoreData& data = *CoreData::instance;
        // A stock of two tells the outcomes apart: 1 means spent once, 2 means untouched.
        data.SaveBeginFiveMoves(2);
        data.SaveBeginRainbow(2);
        data.SaveBeginBombBreaker(2);
        // The ticks must be set before Play, because starting the level is what uses and clears
        // them.
        Configuration& c = *Configuration::instance;
        c.beginFiveMoves = moves;
        c.beginRainbow = rainbow;
        c.beginBombBreaker = bomb;
        Play(level);
    }
    // Walks the whole grid and skips cells where PieceAt gives null, so cells without a piece
    // never reach the predicate.
    int CountKind(bool (*is)(const Item&)) const {
        int n = 0;
        for (int i = 0; i < board().Rows(); ++i)
            for (int j = 0; j < board().Columns(); ++j)
                if (const Item* p = PieceAt(i, j); p && is(*p)) ++n;
        return n;
    }
};
// No two neighbours in a row or column share a letter.
constexpr const char* kPlain = "R G R / Y B Y / G R G";
bool IsRainbow(const Item& p) { return p.type == ITEM_TYPE::ITEM_COLORCONE; }
bool IsBomb(const Item& p) { return Item::IsBombBreaker(p.type); }
}  // namespace

TEST_F(BeginBoosters, FiveMovesAddToTheBudgetAndSpendOne) {
    Take(true, false, false, LevelBuilder(kPlain).Set("moves", 20));
    EXPECT_EQ(board().moveLeft, 20 + config->plusMoves);
    EXPECT_EQ(board().UITop->movesText->text, std::to_string(20 + config->plusMoves));
    EXPECT_EQ(CoreData::instance->GetBeginFiveMoves(), 1);
    // Its tick was off, so the stock stays at 2.
    EXPECT_EQ(CoreData::instance->GetBeginRainbow(), 2);
    EXPECT_FALSE(config->beginFiveMoves) << "the extra-moves banner has shown it";
}

TEST_F(BeginBoosters, ARainbowAndABombLandOnTwoDifferentPlainPieces) {
    Take(false, true, true, LevelBuilder(kPlain));
    // Had both landed on one piece, the later type would have replaced the earlier and one count
    // would be 0.
    EXPECT_EQ(CountKind(IsRainbow), 1);
    EXPECT_EQ(CountKind(IsBomb), 1);
    EXPECT_EQ(CoreData::instance->GetBeginRainbow(), 1);
    EXPECT_EQ(CoreData::instance->GetBeginBombBreaker(), 1);
    EXPECT_FALSE(config->beginRainbow);
    EXPECT_FALSE(config->beginBombBreaker);
    EXPECT_EQ(board().moveLeft, 20);
}

TEST_F(BeginBoosters, ABoardWithoutPlainPiecesKeepsThePiecesBoosters) {
    Take(false, true, true, LevelBuilder("M M M / M M M"));
    EXPECT_EQ(CountKind(IsRainbow), 0);
    EXPECT_EQ(CountKind(IsBomb), 0);
    EXPECT_EQ(CoreData::instance->GetBeginRainbow(), 2) << "nothing placed, nothing spent";
    EXPECT_EQ(CoreData::instance->GetBeginBombBreaker(), 2);
    // The tick is cleared even though the stock was kept.
    EXPECT_FALSE(config->beginRainbow);
}
