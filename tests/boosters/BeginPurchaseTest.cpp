// Begin boosters bought from the level start popup on the map: the slot ticks itself and the
// coins are taken; short of coins nothing changes.
#include <gtest/gtest.h>

#include <string>

#include "boosters/Booster.h"
#include "boosters/BoosterKinds.h"
#include "map/MapFixture.h"
#include "model/Configuration.h"
#include "platform/Text.h"
#include "progress/CoreData.h"
#include "support/BoardFixture.h"

namespace {
class BeginPurchase : public GameFixture {
protected:
    // The map with level 25 open, the start popup of level 25 showing, and `over` coins more than
    // the package's price in the purse.
    void OpenStartPopup(const BoosterKind& kind, int package, int over) {
        for (int n = 1; n <= 25; ++n) WriteLevel(n, OneTapWin());
        Start();
        CoreData::instance->SaveOpendedLevel(25);
        CoreData::instance->SavePlayerCoin(kind.Price(package) + over);
        for (const BoosterKind& kind : BeginBoosters()) kind.SaveStock(0);
        Do("click PlayButton; wait 1.6; click Level 25; wait 1");
        ASSERT_TRUE(IsOpen("LevelPopup(Clone)")) << Dump().dump();
    }
};
}  // namespace

// Every package of the three begin boosters, pinned on purpose to the prices and amounts the
// tuning writes down: the popup shows them, the purse pays the price, the stock gets the amount.
struct BeginPackage {
    const char* what;
    BOOSTER_TYPE type;
    int slot, package, price, amount;
};
void PrintTo(const BeginPackage& c, std::ostream* os) { *os << c.what; }
class BuyBeginPackage : public BeginPurchase, public ::testing::WithParamInterface<BeginPackage> {};

TEST_P(BuyBeginPackage, ASpentSlotSellsItsBoosterAndTicksItself) {
    const BeginPackage& c = GetParam();
    const BoosterKind& kind = *FindBooster(c.type);
    const std::string slot = std::to_string(c.slot), package = std::to_string(c.package);
    OpenStartPopup(kind, c.package, 7);
    ASSERT_EQ(CoreData::instance->GetPlayerCoin(), c.price + 7);
    Do("click BeginBooster" + slot + "Button; wait 0.6");
    const std::string popup = "BeginBooster" + slot + "Popup(Clone)";
    ASSERT_TRUE(IsOpen(popup)) << Dump().dump();
    const SceneObject* button = InPopup(popup, "BuyPackage" + package + "Button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->FindChild("Amount")->GetComponent<Text>()->text, "x" + std::to_string(c.amount));
    EXPECT_EQ(TextOf("Cost" + package), std::to_string(c.price));
    Do("click BuyPackage" + package + "Button; wait 1");
    EXPECT_FALSE(IsOpen(popup));
    EXPECT_EQ(CoreData::instance->GetPlayerCoin(), 7);
    EXPECT_EQ(kind.Stock(), c.amount);
    EXPECT_TRUE(Find("Tick" + slot) && Find("Tick" + slot)->activeSelf()) << "the slot is ticked";
    EXPECT_FALSE(Find("Add" + slot) && Find("Add" + slot)->activeSelf());
}

using B = BOOSTER_TYPE;
INSTANTIATE_TEST_SUITE_P(Packages, BuyBeginPackage,
                         ::testing::Values(BeginPackage{"moves package 1", B::BEGIN_FIVE_MOVES, 1, 1, 30, 3},
                                           BeginPackage{"moves package 2", B::BEGIN_FIVE_MOVES, 1, 2, 70, 8},
                                           BeginPackage{"rainbow package 1", B::BEGIN_RAINBOW_BREAKER, 2, 1, 45, 3},
                                           BeginPackage{"rainbow package 2", B::BEGIN_RAINBOW_BREAKER, 2, 2, 105, 8},
                                           BeginPackage{"bomb package 1", B::BEGIN_BOMB_BREAKER, 3, 1, 36, 3},
                                           BeginPackage{"bomb package 2", B::BEGIN_BOMB_BREAKER, 3, 2, 84, 8}),
                         CaseName<BeginPackage>);

TEST_F(BeginPurchase, ShortOfCoinsTheSlotStaysAsItWas) {
    const BoosterKind& moves = *FindBooster(BOOSTER_TYPE::BEGIN_FIVE_MOVES);
    OpenStartPopup(moves, 2, -1);
    Do("click BeginBooster1Button; wait 0.6; click BuyPackage2Button; wait 1");
    EXPECT_TRUE(IsOpen("BeginBooster1Popup(Clone)"));
    EXPECT_EQ(CoreData::instance->GetPlayerCoin(), moves.Price(2) - 1);
    EXPECT_EQ(moves.Stock(), 0);
    EXPECT_FALSE(Configuration::instance->beginFiveMoves);
    EXPECT_TRUE(IsOpen("ShopPopupMap(Clone)")) << "the coin shop is shown";
}

// The whole way by object names, as `tapfall drive` goes: from the map into level 25 with a
// ticked begin booster, then a bar booster armed by its button and fired on a cell.
TEST_F(BeginPurchase, ByNameFromTheMapToAFiredBooster) {
    for (int n = 1; n <= 25; ++n) WriteLevel(n, LevelBuilder("B B G O / P G P O / G P G B / O O P G").Set("moves", 10));
    Start();
    CoreData::instance->SaveOpendedLevel(25);
    for (const BoosterKind& kind : AllBoosters()) kind.SaveStock(1);
    Do("click PlayButton; wait 1.6; click Level 25; wait 1; click BeginBooster1Button; wait 0.3");
    EXPECT_TRUE(Configuration::instance->beginFiveMoves);
    // The start popup's play button, then the level's own start sequence.
    Do("click PlayButton; wait 5");
    ASSERT_EQ(Dump()["scene"], "Level") << Dump().dump();
    EXPECT_EQ(FindBooster(BOOSTER_TYPE::BEGIN_FIVE_MOVES)->Stock(), 0);
    // A first visit to level 25 teaches the oven, and its overlay lies over the other buttons.
    Do("click SkipButton; wait 0.3; click RowBoosterButton; wait 0.3");
    EXPECT_EQ(Dump()["armed"], "row");
    Do("tap 1,1; wait 3");
    const auto state = Dump();
    EXPECT_EQ(state["armed"], "");
    EXPECT_EQ(state["boosters"]["row"], 0);
    EXPECT_EQ(Booster::instance->Amount(BOOSTER_TYPE::ROW_BREAKER)->text, "0") << "the label and the save agree";
    EXPECT_FALSE(state["texts"].contains("RowBoosterAmount")) << "a spent booster shows its buy sign instead";
    EXPECT_EQ(state["texts"]["SingleBoosterAmount"], "1");
}
