/*
 * Checks the numbers that ApplyTuning writes into a Configuration and the table that lists them.
 * The fixture tunes a fresh Configuration for each test, which then reads it directly or through
 * the table's member pointers. One test parses the class's header in the source tree and compares
 * the declared fields with the table in both directions, so it needs that tree at run time. The
 * last test works without the fixture, because it must set values before the tuning is applied.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "content/Tuning.h"

class Tuning : public ::testing::Test {
protected:
    // Members are constructed before the constructor's body runs, so c already holds its defaults
    // here even though it is declared below.
    Tuning() { ApplyTuning(c); }
    Configuration c;
};

// A field missing from the table would silently stay 0 (a free booster, an instant fall). The
// fields are read from the class itself, so a new one is either tuned here or named below as one
// the table must leave alone: it cannot be missing from both.
TEST_F(Tuning, TheTableSetsEveryTuningFieldOnce) {
    const std::set<std::string> notTuning = {
        // live state shared across screens
        "autoPopup", "beginFiveMoves", "beginRainbow", "beginBombBreaker", "touchIsSwallowed", "life", "timer", "lifeLoaded",
        // constants the rules fix
        "plusMoves", "maxLevel"};
    std::ifstream header(std::string(TAPFALL_SOURCE_ASSETS) + "/../src/model/Configuration.h");
    ASSERT_TRUE(header) << "the configuration's header is read from the source tree";
    // Matches an indented float, int or bool member with an initialiser on the same line: "
    // float swapTime = 0;" yields swapTime. Fields of other types, such as a string, are not
    // collected, and a number declared without "=" would escape the check.
    const std::regex field(R"(^\s+(?:float|int|bool)\s+(\w+)\s*=)");
    std::set<std::string> fields;
    for (std::string line; std::getline(header, line);)
        if (std::smatch m; std::regex_search(line, m, field)) fields.insert(m[1]);
    // Without this, a pattern that matched nothing would leave the loop over the fields with
    // nothing to check.
    ASSERT_GT(fields.size(), notTuning.size()) << "the header's fields were found";
    // An exemption has to name a real field, so renaming one in the class cannot leave a stale
    // entry behind.
    for (const std::string& name : notTuning) EXPECT_TRUE(fields.count(name)) << "no field " << name;

    std::set<std::string> named;
    for (const TuningValue& t : TuningTable()) {
        EXPECT_TRUE(named.insert(t.name).second) << "set twice: " << t.name;
        EXPECT_STRNE(t.why, "") << t.name;
        EXPECT_FALSE(notTuning.count(t.name)) << "live state or a fixed constant in the table: " << t.name;
    }
    for (const std::string& name : fields)
        if (!notTuning.count(name)) {
            EXPECT_TRUE(named.count(name)) << "not in the tuning table: " << name;
        }
    for (const std::string& name : named) EXPECT_TRUE(fields.count(name)) << "no such field: " << name;
}

// Each entry lands in its own field with its own value.
TEST_F(Tuning, EveryEntrySetsItsFieldToItsValue) {
    for (const TuningValue& t : TuningTable()) {
        // The table's field is a variant of member pointers of different types. The visitor
        // applies whichever it holds to c, and the cast to double gives them one type to compare.
        const double set = std::visit([this](auto member) { return static_cast<double>(c.*member); }, t.field);
        // The tolerance is for float fields: 0.3 is stored as about 0.30000001.
        EXPECT_NEAR(set, t.value, 1e-6) << t.name;
    }
}

TEST_F(Tuning, ValuesMeetWhatTheGameExpects) {
    for (float timing : {c.swapTime, c.destroyTime, c.dropTime, c.hintDelay}) EXPECT_GT(timing, 0.0f);
    for (const TuningValue& t : TuningTable()) EXPECT_GE(t.value, 0.0) << t.name;
    EXPECT_GE(c.package1Amount, 1);
    EXPECT_GE(c.maxLife, 1);
    // Only the total has to be positive, so hours and minutes may both be zero as long as a second
    // remains.
    EXPECT_GE(c.lifeRecoveryHour * 3600 + c.lifeRecoveryMinute * 60 + c.lifeRecoverySecond, 1);
    EXPECT_GT(c.scoreItem, 0);
    // Equal bonuses are accepted; a bonus that drops as the stars rise is not.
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
        // The cast comes before the division because whole-number division could hide the saving:
        // 10 for 3 and 16 for 5 would both give 3, instead of 3.33 and 3.2.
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
    // The test never sets these two, so 5 and 200 are the class's own defaults coming through the
    // tuning unchanged.
    EXPECT_EQ(c.plusMoves, 5);
    EXPECT_EQ(c.maxLevel, 200);
}
