// The greedy bot weighs a tap on paper with the blast's own rules. Each case puts one kind of
// obstacle (or a cage, a toy, a waffle) beside a group: the paper count of what the tap clears
// must be what the board then clears, so a kind the rules treat one way cannot be forecast another.
#include <gtest/gtest.h>

#include "app/Bots.h"
#include "support/BoardFixture.h"

namespace {
struct ForecastCase {
    const char* what;
    const char* pieces;
    const char* locks = ". . . / . . . / . . .";
};
void PrintTo(const ForecastCase& c, std::ostream* os) { *os << c.what; }

int Destroyed(const std::string& gone) { return static_cast<int>(std::count(gone.begin(), gone.end(), 'x')); }
}  // namespace

class BotForecast : public BoardFixture, public ::testing::WithParamInterface<ForecastCase> {};

// The level's one target is score, far out of reach: the forecast's share is then the paper count
// of cleared pieces in points.
TEST_P(BotForecast, ClearsWhatTheBoardClears) {
    const ForecastCase& c = GetParam();
    constexpr int kFarScore = 1000000;
    Load(LevelBuilder(c.pieces).Locks(c.locks).Set("target_1", "1," + std::to_string(kFarScore)));
    const TapForecast forecast = Forecast(board(), {2, 0});
    const double points = forecast.targetShare * kFarScore / config->scoreItem;
    const Snapshot before = Pieces();
    ASSERT_TRUE(Tap(2, 0));
    EXPECT_NEAR(points, Destroyed(Gone(before)), 1e-6) << Gone(before);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BotForecast,
    ::testing::Values(ForecastCase{"marshmallow", "B G Y / breakable R O / R R G"},
                      ForecastCase{"toy mine", "B G Y / toymine_3 R O / R R G"},
                      ForecastCase{"rock candy of the colour", "B G Y / red_lego_box R O / R R G"},
                      ForecastCase{"rock candy of another colour", "B G Y / blue_lego_box R O / R R G"},
                      ForecastCase{"gingerbread", "B G Y / blue_CollectableToy R O / R R G"},
                      ForecastCase{"gingerbread of the colour", "B G Y / red_CollectableToy R O / R R G"},
                      ForecastCase{"a toy", "B G Y / collectible_2 R O / R R G"},
                      ForecastCase{"caged piece", "B G Y / R R O / R R G", ". . . / X . . / . . ."},
                      ForecastCase{"bomb in the group", "B G Y / breakable red_bomb O / R R G"},
                      ForecastCase{"obstacle beside an obstacle", "toymine_2 G Y / breakable R O / R R G"}),
    CaseName<ForecastCase>);
