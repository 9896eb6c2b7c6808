// The loop a player goes round: the map, a level's start popup, the level, its result, and back
// to the map where the next level's popup opens by itself; driven as `tapfall drive` drives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "level/StageLoader.h"
#include "map/MapFixture.h"
#include "model/Configuration.h"
#include "platform/Image.h"
#include "progress/CoreData.h"

namespace {
// Three tiny levels, each decided by a single tap: 1 and 3 are won, 2 is lost. Level 4 gets no
// file on purpose, which the "coming soon" case depends on.
class ProgressLoop : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        WriteLevel(1, OneTapWin());
        WriteLevel(2, OneTapLoss());
        WriteLevel(3, OneTapWin());
    }
    float ContentY() { return map().scrollContent->localPosition.y; }
    // The content height that brings level n to the middle of the canvas, where content y plus
    // node y is half the canvas height. With a canvas 1280 high and a node at 1000 that is 640 -
    // 1000 = -360. Level n is child n, with no shift by one. The result is not limited to the
    // map's range; the caller clamps it.
    float CentredOn(int n) {
        return map().canvasHeight * 0.5f - map().levels->GetChild(static_cast<size_t>(n))->localPosition.y;
    }
};
}  // namespace

TEST_F(ProgressLoop, ANewPlayerWinsLevelOneAndComesBackToLevelTwosPopup) {
    Start();
    Do("click PlayButton; wait 1.6");
    auto state = Dump();
    EXPECT_EQ(state["scene"], "Map");
    const int lives = Configuration::instance->maxLife;
    EXPECT_EQ(state["life"], lives);
    EXPECT_EQ(state["openedLevel"], 1);
    const int coins = state["coins"];

    Do("click Level 1; wait 1");
    ASSERT_TRUE(IsOpen("LevelPopup(Clone)"));
    EXPECT_EQ(TextOf("Title"), "Level 1");
    EXPECT_EQ(TextOf("TargetText"), "Reach the score");
    Do("click PlayButton; wait 3.5");
    state = Dump();
    EXPECT_EQ(state["scene"], "Level");
    EXPECT_EQ(state["life"], lives - 1);

    Do("tap 0,0; wait 4.5");
    ASSERT_TRUE(IsOpen("WinPopup(Clone)")) << Dump().dump();
    EXPECT_EQ(Dump()["life"], lives) << "the win gives the life back";
    EXPECT_EQ(Find("WinPopup(Clone)")->FindChild("ScoreText")->GetComponent<Text>()->text, "Score: 20");
    Do("click CloseButton; wait 2");
    state = Dump();
    EXPECT_EQ(state["scene"], "Map");
    EXPECT_EQ(state["openedLevel"], 2);
    EXPECT_EQ(state["coins"], coins + Configuration::instance->bonus1Star);
    EXPECT_EQ(TextOf("CoinText"), std::to_string(coins + Configuration::instance->bonus1Star));
    // Centred on the level just played, as far as the map goes (level 1 is low on it).
    EXPECT_NEAR(ContentY(), std::clamp(CentredOn(1), map().lowestContentY, 0.0f), 0.01);
    Do("wait 0.6");
    EXPECT_TRUE(IsOpen("LevelPopup(Clone)"));
    EXPECT_EQ(TextOf("Title"), "Level 2");
    EXPECT_EQ(StageLoader::instance->Stage, 2);
    EXPECT_EQ(Configuration::instance->autoPopup, 0);
    EXPECT_EQ(TextOf("StarText"), "1/6");
}

// Lose level 2, then each way out of the lose popup.
TEST_F(ProgressLoop, EveryButtonOfTheLosePopupLeadsWhereItShould) {
    Start();
    CoreData::instance->SaveOpendedLevel(2);
    CoreData::instance->SavePlayerCoin(Configuration::instance->skipLevelCost);
    const struct {
        const char* button;
        const char* popupAfter;  // the start popup the map opens by itself, if any
        int openedLevel;
    } ways[] = {{"ExitButton", "", 2}, {"ReplayButton", "Level 2", 2}, {"SkipButton", "Level 3", 3}};
    Do("click PlayButton; wait 1.6");
    for (const auto& way : ways) {
        SCOPED_TRACE(way.button);
        if (!IsOpen("LevelPopup(Clone)")) Do("click Level 2; wait 1");
        ASSERT_EQ(TextOf("Title"), "Level 2");
        Do("click PlayButton; wait 3.5; tap 0,0; wait 4");
        ASSERT_TRUE(IsOpen("LosePopup(Clone)"));
        EXPECT_EQ(Find("KeepButton"), nullptr) << "no rewarded video to show";
        Do("click " + std::string(way.button) + "; wait 2.2");
        auto state = Dump();
        EXPECT_EQ(state["scene"], "Map");
        EXPECT_EQ(state["openedLevel"], way.openedLevel);
        if (*way.popupAfter) {
            ASSERT_TRUE(IsOpen("LevelPopup(Clone)"));
            EXPECT_EQ(TextOf("Title"), way.popupAfter);
        } else {
            EXPECT_FALSE(IsOpen("LevelPopup(Clone)"));
        }
    }
    EXPECT_EQ(Dump()["coins"], 0) << "skipping cost exactly what the purse held";
    EXPECT_EQ(CoreData::instance->GetLevelStar(2), 0) << "recorded, with the stars its score earned";
    EXPECT_EQ(Dump()["life"], Configuration::instance->maxLife - 3) << "three losses";
}

// Every life spent the way a player spends it, one lost level at a time: the Play after the last
// one opens the lives popup instead of the level, and a refill fills them all.
TEST_F(ProgressLoop, ThePlayAfterTheLastLifeOpensTheLivesPopupAndARefillFillsThemAll) {
    Start();
    CoreData::instance->SaveOpendedLevel(2);
    Do("click PlayButton; wait 1.6");
    const int lives = Configuration::instance->maxLife;
    const int refill = lives * Configuration::instance->recoveryCostPerLife;
    CoreData::instance->SavePlayerCoin(refill + 7);
    for (int play = 1; play <= lives; ++play) {
        SCOPED_TRACE("play " + std::to_string(play));
        Do("click Level 2; wait 1; click PlayButton; wait 3.5");
        ASSERT_EQ(Dump()["scene"], "Level");
        EXPECT_EQ(Dump()["life"], lives - play);
        Do("tap 0,0; wait 4");
        ASSERT_TRUE(IsOpen("LosePopup(Clone)"));
        Do("click ExitButton; wait 2.2");
        ASSERT_EQ(Dump()["scene"], "Map");
    }
    Do("click Level 2; wait 1; click PlayButton; wait 1");
    EXPECT_EQ(Dump()["scene"], "Map");
    EXPECT_EQ(Dump()["life"], 0);
    ASSERT_TRUE(IsOpen("LifePopup(Clone)"));
    EXPECT_EQ(TextOf("LifeRemain"), "Life: 0/" + std::to_string(lives));
    EXPECT_EQ(TextOf("RecoveryCost"), std::to_string(refill));
    Do("click RefillButton; wait 1");
    EXPECT_EQ(Dump()["life"], lives);
    EXPECT_EQ(Dump()["coins"], 7);
    EXPECT_EQ(TextOf("CoinText"), "7");
    EXPECT_EQ(TextOf("TimerText"), std::to_string(lives) + "/" + std::to_string(lives));
}

TEST_F(ProgressLoop, ARefillWithTooFewCoinsOpensTheShopAndTakesNothing) {
    Start();
    Do("click PlayButton; wait 1.6");
    const int held = Configuration::instance->maxLife - 2;
    Configuration::instance->life = held;
    CoreData::instance->SavePlayerCoin(2 * Configuration::instance->recoveryCostPerLife - 1);
    Do("click LivesButton; wait 1");
    ASSERT_TRUE(IsOpen("LifePopup(Clone)"));
    EXPECT_EQ(TextOf("LifeRemain"), "Life: " + std::to_string(held) + "/" + std::to_string(held + 2));
    Do("click RefillButton; wait 1");
    EXPECT_EQ(Dump()["life"], held);
    EXPECT_EQ(Dump()["coins"], 2 * Configuration::instance->recoveryCostPerLife - 1);
    EXPECT_TRUE(IsOpen("ShopPopupMap(Clone)"));
    EXPECT_FALSE(IsOpen("LifePopup(Clone)"));
    EXPECT_EQ(TextOf("Coin1"), std::to_string(Configuration::instance->product1Coin));
    ASSERT_NE(Find("BuyProduct1Button"), nullptr);
    EXPECT_EQ(Find("BuyProduct1Button")->FindChild("Label")->GetComponent<Text>()->text, "$0.99");
    // With the shop open the lives popup stays shut.
    Do("click LivesButton; wait 1");
    EXPECT_FALSE(IsOpen("LifePopup(Clone)"));
}

// A life comes back while the popup is open: the count, the price and the heart follow it, and the
// refill charges what the button shows.
TEST_F(ProgressLoop, TheLivesPopupFollowsALifeComingBackAndChargesWhatItShows) {
    Start();
    Do("click PlayButton; wait 1.6");
    const int perLife = Configuration::instance->recoveryCostPerLife;
    Configuration::instance->life = 0;
    CoreData::instance->SavePlayerCoin(100 * perLife);
    Do("click LivesButton; wait 1");
    ASSERT_TRUE(IsOpen("LifePopup(Clone)"));
    EXPECT_EQ(TextOf("LifeRemain"), "Life: 0/5");
    EXPECT_EQ(Find("Heart")->GetComponent<Image>()->sprite.path, "sprites/heart_empty.svg") << "none left";
    Configuration::instance->life = 4;  // the clock gave lives back meanwhile
    Configuration::instance->timer = 60;
    Do("wait 0.1");
    EXPECT_EQ(TextOf("LifeRemain"), "Life: 4/5");
    EXPECT_EQ(TextOf("RecoveryCost"), std::to_string(perLife));
    EXPECT_EQ(Find("Heart")->GetComponent<Image>()->sprite.path, "sprites/heart.svg");
    Do("click RefillButton; wait 1");
    EXPECT_EQ(Dump()["life"], 5);
    EXPECT_EQ(Dump()["coins"], 99 * perLife) << "one missing life, one life's price";
}

// Shown objects of a name under the canvas.
int CountShown(const SceneObject* o, const std::string& name) {
    if (!o->activeSelf()) return 0;
    int n = o->name == name ? 1 : 0;
    for (size_t k = 0; k < o->childCount(); ++k) n += CountShown(o->GetChild(k), name);
    return n;
}

// The lives popup over the level's start popup: one ribbon and one close button on screen, the
// start popup's back when the lives popup goes.
TEST_F(ProgressLoop, APopupOverAnotherShowsOneRibbonAndOneCloseButton) {
    Start();
    Do("click PlayButton; wait 1.6; click Level 1; wait 1");
    const auto shown = [this](const char* name) { return CountShown(Find("Canvas"), name); };
    ASSERT_EQ(shown("CloseButton"), 1);
    ASSERT_EQ(shown("Ribbon"), 1);
    Configuration::instance->life = 0;
    Do("click PlayButton; wait 1");
    ASSERT_TRUE(IsOpen("LifePopup(Clone)"));
    EXPECT_EQ(shown("CloseButton"), 1);
    EXPECT_EQ(shown("Ribbon"), 1);
    EXPECT_NE(InPopup("LifePopup(Clone)", "CloseButton"), nullptr);
    EXPECT_EQ(Find("CloseButton"), InPopup("LifePopup(Clone)", "CloseButton")) << "the one shown is the top one's";
    Do("click CloseButton; wait 1");
    EXPECT_FALSE(IsOpen("LifePopup(Clone)"));
    EXPECT_EQ(shown("CloseButton"), 1);
    EXPECT_EQ(shown("Ribbon"), 1);
    EXPECT_EQ(Find("CloseButton"), InPopup("LevelPopup(Clone)", "CloseButton"));
}

TEST_F(ProgressLoop, AFullLivesPopupHidesItsRefill) {
    Start();
    Do("click PlayButton; wait 1.6; click LivesButton; wait 1");
    ASSERT_TRUE(IsOpen("LifePopup(Clone)"));
    const int lives = Configuration::instance->maxLife;
    EXPECT_EQ(TextOf("LifeRemain"), "Life: " + std::to_string(lives) + "/" + std::to_string(lives));
    EXPECT_EQ(Find("RefillButton"), nullptr);
}

// One player's story over several starts of the game on one data folder, with the tuning's
// countdown for a life (more than the ten minutes the story waits, less than the hour it ends on).
TEST_F(ProgressLoop, LivesCountDownAcrossRestartsAndPauses) {
    Start("2026-06-01T12:00:00");
    const Configuration& c = *Configuration::instance;
    const int lives = c.maxLife;
    const int countdown = c.lifeRecoveryHour * 3600 + c.lifeRecoveryMinute * 60 + c.lifeRecoverySecond;
    ASSERT_GT(countdown, 10 * 60);
    ASSERT_LT(countdown, 60 * 60);
    Do("click PlayButton; wait 1.6; click Level 1; wait 1; click PlayButton; wait 3.5");
    EXPECT_EQ(Dump()["life"], lives - 1);
    Do("wait 120; quit");  // two minutes in the level, then the game is closed

    Start("2026-06-01T12:10:00");  // ten minutes after the life was spent
    Do("click PlayButton; wait 1.6");
    EXPECT_EQ(Dump()["life"], lives - 1);
    const std::string shown = TextOf("TimerText");  // mm:ss
    ASSERT_EQ(shown.size(), 5u) << shown;
    const int left = std::stoi(shown.substr(0, 2)) * 60 + std::stoi(shown.substr(3));
    EXPECT_NEAR(left, countdown - 10 * 60, 10) << shown << ": the time in the level counted too";

    // Away for longer than the life takes.
    Do("pause; clock +" + std::to_string(left + 100) + "; resume; wait 0.1");
    EXPECT_EQ(Dump()["life"], lives);
    EXPECT_EQ(TextOf("TimerText"), std::to_string(lives) + "/" + std::to_string(lives));
    Do("quit");

    Start("2026-06-01T13:00:00");
    Do("click PlayButton; wait 1.6");
    EXPECT_EQ(Dump()["life"], lives);
}

TEST_F(ProgressLoop, ALevelWithoutAFileIsComingSoonAndNeverStartsTheTestLevel) {
    Start();
    CoreData::instance->SaveOpendedLevel(4);  // level 4 has no file
    Do("click PlayButton; wait 1.6; click Level 4; wait 1");
    EXPECT_TRUE(Dump()["popups"].empty());
    EXPECT_EQ(TextOf("MessageText"), "Level 4 is coming soon");
    EXPECT_EQ(Dump()["life"], Configuration::instance->maxLife);
    EXPECT_EQ(StageLoader::instance->Stage, 0);

    // Winning level 3 leads to the map, whose level 4 popup cannot open: the message says why.
    CoreData::instance->SaveOpendedLevel(3);
    Do("click FindCurrentButton; wait 1.5; click Level 3; wait 1; click PlayButton; wait 3.5; tap 0,0; wait 4.5");
    Do("click CloseButton; wait 2.8");
    EXPECT_EQ(Dump()["scene"], "Map");
    EXPECT_TRUE(Dump()["popups"].empty());
    EXPECT_EQ(TextOf("MessageText"), "Level 4 is coming soon");
    EXPECT_EQ(StageLoader::instance->Stage, 3);
}
