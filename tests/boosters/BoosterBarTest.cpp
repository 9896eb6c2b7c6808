// The bar: which boosters a level shows, arming and disarming, a spent booster's purchase popup.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "boosters/BoosterFixture.h"

namespace {
using B = BOOSTER_TYPE;
constexpr B kInLevel[] = {B::SINGLE_BREAKER, B::ROW_BREAKER, B::COLUMN_BREAKER, B::RAINBOW_BREAKER, B::OVEN_BREAKER};

struct UnlockCase {
    const char* what;
    int stage;
    std::vector<B> shown;
};
void PrintTo(const UnlockCase& c, std::ostream* os) { *os << c.what; }
}  // namespace

class BarAtLevel : public BoosterFixture, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(BarAtLevel, ShowsTheBoostersUnlockedSoFar) {
    const UnlockCase& c = GetParam();
    PlayWith(LevelBuilder(Checkerboard(4, 4)), c.stage, 2);
    for (B type : kInLevel) {
        const bool expected = std::find(c.shown.begin(), c.shown.end(), type) != c.shown.end();
        EXPECT_EQ(Bar().Button(type)->activeSelf(), expected) << FindBooster(type)->word;
        if (expected) {
            EXPECT_EQ(Label(type), "2") << FindBooster(type)->word;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Unlocks, BarAtLevel,
    ::testing::Values(
        UnlockCase{"level 6 none", 6, {}}, UnlockCase{"level 7 single", 7, {B::SINGLE_BREAKER}},
        UnlockCase{"level 12 single and row", 12, {B::SINGLE_BREAKER, B::ROW_BREAKER}},
        UnlockCase{"level 17 adds column", 17, {B::SINGLE_BREAKER, B::ROW_BREAKER, B::COLUMN_BREAKER}},
        UnlockCase{
            "level 18 adds rainbow", 18, {B::SINGLE_BREAKER, B::ROW_BREAKER, B::COLUMN_BREAKER, B::RAINBOW_BREAKER}},
        UnlockCase{"level 25 all five",
                   25,
                   {B::SINGLE_BREAKER, B::ROW_BREAKER, B::COLUMN_BREAKER, B::RAINBOW_BREAKER, B::OVEN_BREAKER}}),
    CaseName<UnlockCase>);

using BoosterBar = BoosterFixture;

// A hand-edited save may hold a negative stock: it loads as stored, and the bar shows none.
TEST_F(BoosterBar, ANegativeStockShowsAsNone) {
    PlayWith(LevelBuilder(Checkerboard(4, 4)), 25, -1);
    for (B type : kInLevel) EXPECT_EQ(Label(type), "0") << FindBooster(type)->word;
    EXPECT_EQ(Stock(B::SINGLE_BREAKER), -1);
}

// Arming greys the other buttons out; pressing the armed one again disarms and spends nothing.
TEST_F(BoosterBar, ArmingAndDisarmingSpendsNothing) {
    PlayWith(LevelBuilder(Checkerboard(4, 4)), 30, 2);
    PressButton(B::ROW_BREAKER);
    EXPECT_TRUE(Armed(B::ROW_BREAKER));
    EXPECT_FALSE(Bar().Button(B::SINGLE_BREAKER)->GetComponent<AnimatedButton>()->interactable);
    PressButton(B::SINGLE_BREAKER);  // greyed out: nothing happens
    EXPECT_TRUE(Armed(B::ROW_BREAKER));
    PressButton(B::ROW_BREAKER);
    EXPECT_EQ(board().booster, B::NONE);
    EXPECT_FALSE(Bar().Marker(B::ROW_BREAKER)->activeSelf());
    EXPECT_TRUE(Bar().Button(B::SINGLE_BREAKER)->GetComponent<AnimatedButton>()->interactable);
    EXPECT_EQ(Stock(B::ROW_BREAKER), 2);
    EXPECT_EQ(SavedStock(B::ROW_BREAKER), 2);
    EXPECT_EQ(Label(B::ROW_BREAKER), "2");
}

// An armed booster takes the next touch instead of a move; a plain tap comes back after disarming.
TEST_F(BoosterBar, AnArmedBoosterTakesTheTouchNotAMove) {
    PlayWith(LevelBuilder(Checkerboard(4, 4)), 30, 1);
    PressButton(B::SINGLE_BREAKER);
    const int moves = board().moveLeft;
    Touch(1, 1);
    ASSERT_TRUE(SettleBooster());
    EXPECT_EQ(board().moveLeft, moves);
    EXPECT_EQ(board().booster, B::NONE);
    EXPECT_EQ(Stock(B::SINGLE_BREAKER), 0);
    EXPECT_EQ(SavedStock(B::SINGLE_BREAKER), 0);
    EXPECT_EQ(Label(B::SINGLE_BREAKER), "0");
}

// With none in stock the button opens the purchase popup, and the board takes no tap until the
// popup hands it back.
TEST_F(BoosterBar, AnEmptyStockOpensThePurchasePopupAndHoldsTheBoard) {
    PlayWith(LevelBuilder("R R Y / Y Y R / R R Y"), 30, 0);
    PressButton(B::OVEN_BREAKER);
    EXPECT_EQ(Open("OvenBoosterPopup(Clone)"), 1);
    EXPECT_EQ(board().state, GAME_STATE::OPENING_POPUP);
    EXPECT_EQ(board().booster, B::NONE);
    EXPECT_FALSE(Tap(0, 0, 2));
    PressNamed("CloseButton");
    EXPECT_EQ(board().state, GAME_STATE::WAITING_USER_SWAP);
    world.RunFor(1.0);
    EXPECT_EQ(Open("OvenBoosterPopup(Clone)"), 0);
    EXPECT_TRUE(Tap(0, 0));
}

// A busy board ignores the bar: no arming while a move resolves.
TEST_F(BoosterBar, IgnoresPressesWhileAMoveResolves) {
    PlayWith(LevelBuilder("R R Y / Y Y R / R R Y"), 30, 1);
    input.Tap(ScreenPoint(0, 0));
    world.RunFrames(2);
    ASSERT_TRUE(board().lockSwap);
    Bar().SingleBoosterClick();
    EXPECT_EQ(board().booster, B::NONE);
}
