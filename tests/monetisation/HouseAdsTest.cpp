// The game's own ads in a whole game, headless: the banner's places, the one interstitial of a
// run and its close button's wait, and keeping a lost level going through the rewarded card.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/itemGrid.h"
#include "map/MapFixture.h"
#include "monetisation/HouseAds.h"
#include "platform/Log.h"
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

TEST_F(HouseAdsGame, TheInterstitialShowsAtTheFirstLevelEndOfARunAndNotTheSecond) {
    WriteLevel(1, OneTapWin());
    WriteLevel(2, OneTapLoss());
    IntoLevelOne();
    EndLevel("WinPopup(Clone)");
    ASSERT_TRUE(Shown("HouseInterstitial(Clone)"));
    EXPECT_TRUE(Logged("Now show interstitial ++++++ True"));
    Do("wait " + std::to_string(HouseAds::kCloseAfterSeconds - 0.2));
    EXPECT_FALSE(Shown("HouseAdCloseButton")) << "no way out before its wait";
    Do("wait 0.4");
    EXPECT_TRUE(Shown("HouseAdCloseButton"));
    Do("wait 1; click CloseButton; wait 0.5");
    EXPECT_TRUE(IsOpen("WinPopup(Clone)")) << "the card takes the presses meant for the popup";
    Do("click HouseAdCloseButton; wait 0.2");
    EXPECT_FALSE(Shown("HouseInterstitial(Clone)"));

    // Level 2's start popup opens by itself on the map.
    Do("click CloseButton; wait 3; click PlayButton; wait 3.5");
    ASSERT_EQ(Dump()["scene"], "Level");
    EndLevel("LosePopup(Clone)");
    Do("wait 0.5");
    EXPECT_FALSE(Shown("HouseInterstitial(Clone)")) << "one interstitial a run";
    EXPECT_TRUE(Logged("Check if interstitial loaded ++++++ False"));
}

TEST_F(HouseAdsGame, ACompletedRewardedVideoGivesItsMovesAndASkippedOneBringsTheLosePopupBack) {
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipped" : "watched");
        WriteLevel(1, OneTapLoss());
        IntoLevelOne();
        EndLevel("LosePopup(Clone)");
        Do("wait 3.5; click HouseAdCloseButton; wait 0.5; click KeepButton; wait 0.1");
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
