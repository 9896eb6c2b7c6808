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

TEST_F(BeginPurchase, ASpentSlotSellsItsBoosterAndTicksItself) {
    const BoosterKind& bomb = *FindBooster(BOOSTER_TYPE::BEGIN_BOMB_BREAKER);
    OpenStartPopup(bomb, 1, 7);
    Do("click BeginBooster3Button; wait 0.6");
    ASSERT_TRUE(IsOpen("BeginBooster3Popup(Clone)")) << Dump().dump();
    EXPECT_EQ(TextOf("Cost1"), std::to_string(bomb.Price(1)));
    EXPECT_EQ(TextOf("Cost2"), std::to_string(bomb.Price(2)));
    Do("click BuyPackage1Button; wait 1");
    EXPECT_FALSE(IsOpen("BeginBooster3Popup(Clone)"));
    EXPECT_EQ(CoreData::instance->GetPlayerCoin(), 7);
    EXPECT_EQ(bomb.Stock(), bomb.Amount(1));
    EXPECT_TRUE(Configuration::instance->beginBombBreaker) << "the slot is ticked";
    EXPECT_TRUE(Find("Tick3") && Find("Tick3")->activeSelf());
    EXPECT_FALSE(Find("Add3") && Find("Add3")->activeSelf());
}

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
