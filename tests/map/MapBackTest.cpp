// The back key acts on what is on top and never ends the game without asking: on the map it closes
// the popup on top (the lives, the coin shop, the settings, a purchase over the start popup), an ad
// card over everything first; on the bare map it leads to the title, whose back key asks.
#include <gtest/gtest.h>

#include <string>

#include "boosters/BoosterKinds.h"
#include "map/MapFixture.h"
#include "platform/Advertising.h"
#include "platform/Resources.h"
#include "platform/World.h"
#include "progress/CoreData.h"
#include "tutorial/Help.h"
#include "ui/AnimatedButton.h"
#include "ui/BackKey.h"

namespace {
class MapBack : public GameFixture {
protected:
    // The map of a player whose highest open level is `opened` (once the settings have been
    // closed, the title shows the map at once).
    void OnTheMap(int opened = 1) {
        for (int n = 1; n <= 11; ++n) WriteLevel(n, SmallLevel());
        Start();
        CoreData::instance->SaveOpendedLevel(opened);
        if (!Find("MapScene")) Do("click PlayButton; wait 2");
        ASSERT_NE(Find("MapScene"), nullptr);
    }
    nlohmann::json Popups() { return Dump()["popups"]; }
};
}  // namespace

TEST_F(MapBack, ClosesThePopupOnTopOfTheMapAndNeverQuits) {
    const struct {
        const char* opens;
        const char* popup;
    } cases[] = {
        {"click LivesButton", "LifePopup(Clone)"},
        {"click ShopButton", "ShopPopupMap(Clone)"},
        {"click SettingsButton", "SettingsPopup(Clone)"},
        {"click Level 1", "LevelPopup(Clone)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.popup);
        OnTheMap();
        Do(std::string(c.opens) + "; wait 1");
        ASSERT_EQ(Popups(), nlohmann::json::array({c.popup}));
        Do("back; wait 1");
        EXPECT_FALSE(driver->ended()) << "the back key quit the game";
        EXPECT_NE(Find("MapScene"), nullptr);
        EXPECT_TRUE(Popups().empty());
    }
}

TEST_F(MapBack, OnTheBareMapLeadsToTheTitleWhichAsksBeforeQuitting) {
    OnTheMap();
    Do("back; wait 2");
    EXPECT_FALSE(driver->ended());
    EXPECT_EQ(Dump()["scene"], "Title");
    EXPECT_NE(Find("MenuCanvas"), nullptr) << "the title's menu, not the map again";
    Do("back; wait 1");
    EXPECT_FALSE(driver->ended());
    EXPECT_EQ(Popups(), nlohmann::json::array({"QuitPopup(Clone)"}));
    Do("back; wait 1");
    EXPECT_TRUE(Popups().empty()) << "asked again, the game stays";
    EXPECT_FALSE(driver->ended());
}

// A begin booster's purchase popup over the start popup: the first press closes the purchase, the
// second the start popup; the game goes on.
TEST_F(MapBack, ClosesAPurchaseBeforeTheStartPopupUnderIt) {
    OnTheMap(11);
    Do("click Level 11; wait 1; click BeginBooster1Button; wait 1");
    ASSERT_EQ(Popups(), nlohmann::json::array({"LevelPopup(Clone)", "BeginBooster1Popup(Clone)"}));
    Do("back; wait 1");
    EXPECT_EQ(Popups(), nlohmann::json::array({"LevelPopup(Clone)"}));
    Do("back; wait 1");
    EXPECT_TRUE(Popups().empty());
    EXPECT_FALSE(driver->ended());
}

// Every booster's purchase popup closes with the back key.
TEST_F(MapBack, EveryPurchasePopupHasItsWayBack) {
    OnTheMap();
    for (const BoosterKind& kind : AllBoosters()) {
        SCOPED_TRACE(kind.word);
        SceneObject* popup = world().Instantiate(kind.popupPath);
        ASSERT_NE(popup, nullptr);
        popup->SetParent(Find("Canvas"), false);
        world().RunFrames(1);
        const BackKey* key = Find("EventSystem")->GetComponent<BackKey>();
        AnimatedButton* target = key->Target();
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->gameObject->name, "CloseButton");
        world().Destroy(popup);
        world().RunFrames(1);
    }
}

// An ad card over a popup takes the back key: nothing while it has no close yet, then its close;
// the popup under it is still there for the next press.
TEST_F(MapBack, AnAdCardOverAPopupTakesTheBackKeyFirst) {
    houseAds = true;
    OnTheMap();
    Do("click LivesButton; wait 1");
    Ads::Current().LoadInterstitial("test");
    Ads::Current().ShowInterstitial();
    Do("wait 0.2");
    ASSERT_NE(Find("HouseInterstitial(Clone)"), nullptr);
    Do("back; wait 0.5");
    EXPECT_NE(Find("HouseInterstitial(Clone)"), nullptr);
    EXPECT_EQ(Popups(), nlohmann::json::array({"LifePopup(Clone)"})) << "the hidden popup closed under the card";
    Do("wait 3; back; wait 0.5");
    EXPECT_EQ(Find("HouseInterstitial(Clone)"), nullptr) << "its close, once shown, is the back key's";
    EXPECT_EQ(Popups(), nlohmann::json::array({"LifePopup(Clone)"}));
    Do("back; wait 1");
    EXPECT_TRUE(Popups().empty());
    EXPECT_NE(Find("MapScene"), nullptr);
}

// The store's question over the coin shop: the back key is its Cancel, and the shop stays.
TEST_F(MapBack, CancelsTheStoresQuestionFirst) {
    OnTheMap();
    Do("click ShopButton; wait 1; click BuyProduct1Button; wait 1");
    ASSERT_EQ(Popups(), nlohmann::json::array({"ShopPopupMap(Clone)", "SandboxPurchasePopup(Clone)"}));
    const int coins = Dump()["coins"];
    Do("back; wait 1");
    EXPECT_EQ(Popups(), nlohmann::json::array({"ShopPopupMap(Clone)"}));
    EXPECT_EQ(Dump()["coins"], coins) << "cancelled, nothing bought";
}
