#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "content/Tuning.h"

class Tuning : public ::testing::Test {
protected:
    Tuning() { ApplyTuning(c); }
    Configuration c;
};

// A field missing from the table would silently stay 0 (a free booster, an instant fall).
TEST_F(Tuning, TheTableSetsEveryTuningFieldOnce) {
    // clang-format off
    const std::set<std::string> expected = {
        "swapTime", "destroyTime", "dropTime", "hintDelay", "scoreItem", "finishedScoreItem", "bonus1Star",
        "bonus2Star", "bonus3Star", "package1Amount", "package2Amount", "beginFiveMovesLevel", "beginRainbowLevel",
        "beginBombBreakerLevel", "beginFiveMovesCost1", "beginFiveMovesCost2", "beginRainbowCost1",
        "beginRainbowCost2", "beginBombBreakerCost1", "beginBombBreakerCost2", "keepPlayingCost", "skipLevelCost",
        "singleBreakerCost1", "singleBreakerCost2", "rowBreakerCost1", "rowBreakerCost2", "columnBreakerCost1",
        "columnBreakerCost2", "rainbowBreakerCost1", "rainbowBreakerCost2", "ovenBreakerCost1", "ovenBreakerCost2",
        "showHint", "product1Price", "product2Price", "product3Price", "product4Price", "product5Price",
        "product1Coin", "product2Coin", "product3Coin", "product4Coin", "product5Coin", "encouragingPopup",
        "maxLife", "lifeRecoveryHour", "lifeRecoveryMinute", "lifeRecoverySecond", "recoveryCostPerLife"};
    // clang-format on
    std::set<std::string> named;
    for (const TuningValue& t : TuningTable()) {
        EXPECT_TRUE(named.insert(t.name).second) << "set twice: " << t.name;
        EXPECT_STRNE(t.why, "") << t.name;
    }
    EXPECT_EQ(named, expected);
}

TEST_F(Tuning, ValuesMeetWhatTheGameExpects) {
    for (float timing : {c.swapTime, c.destroyTime, c.dropTime, c.hintDelay}) EXPECT_GT(timing, 0.0f);
    for (const TuningValue& t : TuningTable()) EXPECT_GE(t.value, 0.0) << t.name;
    EXPECT_GE(c.package1Amount, 1);
    EXPECT_GE(c.maxLife, 1);
    EXPECT_GE(c.lifeRecoveryHour * 3600 + c.lifeRecoveryMinute * 60 + c.lifeRecoverySecond, 1);
    EXPECT_GT(c.scoreItem, 0);
    EXPECT_LE(c.bonus1Star, c.bonus2Star);
    EXPECT_LE(c.bonus2Star, c.bonus3Star);
    for (int level : {c.beginFiveMovesLevel, c.beginRainbowLevel, c.beginBombBreakerLevel}) {
        EXPECT_GE(level, 1);
        EXPECT_LE(level, c.maxLevel);
    }
}

// The shop shows these numbers next to what the store credits; they must agree.
TEST_F(Tuning, ShownCoinAmountsAreTheCreditedOnes) {
    EXPECT_EQ((std::vector<int>{c.product1Coin, c.product2Coin, c.product3Coin, c.product4Coin, c.product5Coin}),
              (std::vector<int>{60, 128, 218, 400, 600}));
    const float prices[] = {c.product1Price, c.product2Price, c.product3Price, c.product4Price, c.product5Price};
    for (int i = 1; i < 5; ++i) EXPECT_GT(prices[i], prices[i - 1]);
}

TEST_F(Tuning, TheBiggerPackageCostsMoreButLessPerUnit) {
    ASSERT_GT(c.package2Amount, c.package1Amount);
    const std::pair<int, int> prices[] = {
        {c.beginFiveMovesCost1, c.beginFiveMovesCost2},
        {c.beginRainbowCost1, c.beginRainbowCost2},
        {c.beginBombBreakerCost1, c.beginBombBreakerCost2},
        {c.singleBreakerCost1, c.singleBreakerCost2},
        {c.rowBreakerCost1, c.rowBreakerCost2},
        {c.columnBreakerCost1, c.columnBreakerCost2},
        {c.rainbowBreakerCost1, c.rainbowBreakerCost2},
        {c.ovenBreakerCost1, c.ovenBreakerCost2},
    };
    for (const auto& [cost1, cost2] : prices) {
        EXPECT_GT(cost2, cost1);
        EXPECT_LT(static_cast<double>(cost2) / c.package2Amount, static_cast<double>(cost1) / c.package1Amount);
    }
}

TEST(TuningApply, LeavesLiveStateAndFixedDefaultsAlone) {
    Configuration c;
    c.life = 2;
    c.autoPopup = 7;
    c.beginRainbow = true;
    c.exitDateTime = "kept";
    ApplyTuning(c);
    EXPECT_EQ(c.life, 2);
    EXPECT_EQ(c.autoPopup, 7);
    EXPECT_TRUE(c.beginRainbow);
    EXPECT_EQ(c.exitDateTime, "kept");
    EXPECT_EQ(c.plusMoves, 5);
    EXPECT_EQ(c.maxLevel, 200);
}
