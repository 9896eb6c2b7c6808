// The game's own ads in a whole game, headless: the banner's places, the one interstitial of a
// run and its close button's wait, and keeping a lost level going through the rewarded card.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "board/itemGrid.h"
#include "content/Content.h"
#include "map/MapFixture.h"
#include "monetisation/HouseAds.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/Resources.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "progress/CoreData.h"
#include "tutorial/Help.h"

namespace {
class HouseAdsGame : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        houseAds = true;
        Help::enabled = false;  // level 1's tutorial would take the taps these stories make
        Log::SetListener([this](Log::Level, const std::string& line) { log.push_back(line); });
    }
    bool Logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
    std::vector<std::string> log;
    // From the title into level 1 through its start popup.
    void IntoLevelOne() {
        Start();
        Do("click PlayButton; wait 1.6; click Level 1; wait 1; click PlayButton; wait 3.5");
        ASSERT_EQ(Dump()["scene"], "Level");
    }
    bool Shown(const std::string& name) { return Find(name) != nullptr; }
    // Taps the first cell and waits, a tenth at a time, for the level's result popup.
    void EndLevel(const char* popup) {
        Do("tap 0,0");
        for (int k = 0; k < 100 && !IsOpen(popup); ++k) Do("wait 0.1");
        ASSERT_TRUE(IsOpen(popup));
    }
    itemGrid& board() { return *Find("Board")->GetComponent<itemGrid>(); }
};

TEST_F(HouseAdsGame, TheBannerShowsInALevelAndHidesOnTheMap) {
    WriteLevel(1, OneTapWin());
    Start();
    Do("click PlayButton; wait 1.6");
    EXPECT_FALSE(Shown("HouseBanner(Clone)")) << "hidden on the map";
    Do("click Level 1; wait 1; click PlayButton; wait 3.5");
    EXPECT_TRUE(Shown("HouseBanner(Clone)")) << "shown in the level";
    EXPECT_NE(TextOf("HouseBannerText"), "");
}

// Level 7 is the first with a booster: the levels before it, and a player's first session, go
// without an ad; after it the one ad of a run waits until the player has left the result for the map,
// and counts down to its close button.
TEST_F(HouseAdsGame, TheInterstitialComesOnTheMapAfterAResultOnlyPastTheFirstLevelsAndSession) {
    for (int n : {6, 7}) WriteLevel(n, OneTapWin());
    WriteLevel(8, OneTapLoss());
    // From the level's start popup to the map after its win.
    // From the level's start popup to the map after its win; the seconds of the map's fade-in
    // that passed before the card came, if it came.
    const auto winAndContinue = [this] {
        Do("click PlayButton; wait 3.5");
        EndLevel("WinPopup(Clone)");
        EXPECT_FALSE(Shown("HouseInterstitial(Clone)")) << "never over the result: the stars are seen";
        Do("wait 4; click CloseButton");
        for (int k = 0; k < 30 && !Shown("HouseInterstitial(Clone)"); ++k) {
            EXPECT_TRUE(Dump()["scene"] == "Level" || !Shown("HouseInterstitial(Clone)"));
            Do("wait 0.1");
        }
        ASSERT_EQ(Dump()["scene"], "Map") << "not before the map";
    };
    Start();
    CoreData::instance->SaveOpendedLevel(7);
    Do("click PlayButton; wait 1.6; click Level 7; wait 1");
    winAndContinue();
    EXPECT_FALSE(Shown("HouseInterstitial(Clone)")) << "a player's first session has none";

    Start();  // the second session
    Do("click PlayButton; wait 1.6; click Level 6; wait 1");
    winAndContinue();
    EXPECT_FALSE(Shown("HouseInterstitial(Clone)")) << "none after the levels before the first booster";
    ASSERT_TRUE(IsOpen("LevelPopup(Clone)"));
    winAndContinue();  // level 7, whose popup the map opened
    ASSERT_TRUE(Shown("HouseInterstitial(Clone)"));
    EXPECT_TRUE(Logged("Now show interstitial ++++++ True"));
    std::vector<std::string> counted;
    double waited = 0;
    for (; waited < 5 && !Shown("HouseAdCloseButton"); waited += 0.1) {
        if (counted.empty() || counted.back() != TextOf("HouseAdCountdown"))
            counted.push_back(TextOf("HouseAdCountdown"));
        Do("wait 0.1");
    }
    EXPECT_EQ(counted, (std::vector<std::string>{"3", "2", "1"})) << "the wait is counted down where the close comes";
    EXPECT_NEAR(waited, HouseAds::kCloseAfterSeconds, 0.15) << "no way out before its wait";
    EXPECT_FALSE(Shown("HouseAdCountdown"));
    EXPECT_TRUE(IsOpen("LevelPopup(Clone)")) << "level 8 waits under the card";
    Do("click PlayButton; wait 0.5");
    EXPECT_EQ(Dump()["scene"], "Map") << "the card takes the presses meant for the popup";
    Do("click HouseAdCloseButton; wait 0.2");
    EXPECT_FALSE(Shown("HouseInterstitial(Clone)"));

    Do("click PlayButton; wait 3.5");
    ASSERT_EQ(Dump()["scene"], "Level");
    EndLevel("LosePopup(Clone)");
    Do("wait 0.5; click ExitButton; wait 3");
    ASSERT_EQ(Dump()["scene"], "Map");
    EXPECT_FALSE(Shown("HouseInterstitial(Clone)")) << "one interstitial a run";
    EXPECT_TRUE(Logged("Check if interstitial loaded ++++++ False"));
}

TEST_F(HouseAdsGame, ACompletedRewardedVideoGivesItsMovesAndASkippedOneBringsTheLosePopupBack) {
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipped" : "watched");
        WriteLevel(1, OneTapLoss());
        IntoLevelOne();
        EndLevel("LosePopup(Clone)");
        Do("wait 0.5; click KeepButton; wait 0.1");
        ASSERT_TRUE(Shown("HouseRewardedVideo(Clone)"));
        EXPECT_EQ(TextOf("HouseAdCountdown"), std::to_string(HouseAds::kRewardedSeconds));
        if (skip) {
            Do("click HouseAdSkipButton; wait 1");
            EXPECT_FALSE(Shown("HouseRewardedVideo(Clone)"));
            EXPECT_EQ(board().moveLeft, 0) << "nothing for a skipped video";
            EXPECT_TRUE(IsOpen("LosePopup(Clone)")) << "never a level with nothing to tap";
            continue;
        }
        Do("wait " + std::to_string(HouseAds::kRewardedSeconds - 0.3));
        EXPECT_TRUE(Shown("HouseRewardedVideo(Clone)"));
        EXPECT_EQ(board().moveLeft, 0);
        Do("wait 0.5");
        EXPECT_FALSE(Shown("HouseRewardedVideo(Clone)"));
        EXPECT_EQ(board().moveLeft, HouseAds::kReward);
        EXPECT_TRUE(Logged("didCompleteRewardedVideo: reward 5 at location GameScreen"));
        EXPECT_EQ(TextOf("MovesText"), std::to_string(HouseAds::kReward));
        EXPECT_FALSE(IsOpen("LosePopup(Clone)"));
        Do("wait 0.5; tap 1,1; wait 0.5");
        EXPECT_EQ(board().moveLeft, HouseAds::kReward - 1) << "the player can tap again";
    }
}
}  // namespace

namespace {
// Every line of a card's face, its "Tapfall house ad" tag among them, stays inside the card's
// stitched edge (the tag sat on the edge and was cut by it).
class HouseAdCards : public ::testing::Test {
protected:
    void SetUp() override { RegisterContent(); }
    World world;
};

TEST_F(HouseAdCards, EveryLineOfACardStaysInsideItsEdge) {
    for (const char* path : {"Prefabs/Ads/HouseInterstitial", "Prefabs/Ads/HouseRewardedVideo"}) {
        SCOPED_TRACE(path);
        const ObjectTemplate* tmpl = Resources::Template(path);
        ASSERT_NE(tmpl, nullptr);
        SceneObject* card = world.Instantiate(*tmpl);
        SceneObject* face = card->FindChild("HouseAdCard");
        ASSERT_NE(face, nullptr);
        const auto* faceRect = face->GetComponent<RectTransform>();
        constexpr float kEdge = 40;  // the card's border and its stitches
        for (size_t k = 0; k < face->childCount(); ++k) {
            const SceneObject* line = face->GetChild(k);
            const auto* rect = line->GetComponent<RectTransform>();
            if (!line->GetComponent<Text>() || !rect) continue;
            SCOPED_TRACE(line->name);
            EXPECT_LE(std::abs(line->localPosition.y) + rect->height / 2, faceRect->height / 2 - kEdge);
            EXPECT_LE(std::abs(line->localPosition.x) + rect->width / 2, faceRect->width / 2 - kEdge / 2);
        }
    }
}
}  // namespace
