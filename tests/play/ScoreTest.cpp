// The score and the top bar: points per destroyed piece, the count-up, the progress bar and its
// gold stars, the move counter, and a score target.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Image.h"
#include "platform/ParticlePool.h"
#include "platform/Text.h"
#include "play/UITop.h"
#include "support/BoardFixture.h"

namespace {

constexpr const char* kEmptyStar = "sprites/star_empty.svg";
constexpr const char* kGoldStar = "sprites/star_gold.svg";

class Score : public BoardFixture {
protected:
    UITop& top() const { return *board().UITop; }
    // Thresholds 100, 200 and 300 points.
    void PlayWithThresholds() {
        Play(LevelBuilder("R R G / Y B Y")
                 .Set("score_star_1", "100")
                 .Set("score_star_2", "200")
                 .Set("score_star_3", "300"));
    }
    // Reads the marks in the order of the stars. A picture that is neither of the two known ones
    // gives "?", which no case expects, so a wrong sprite fails the comparison.
    std::vector<std::string> Marks() const {
        std::vector<std::string> marks;
        for (const Ref<Image>* m : {&top().progressStar1, &top().progressStar2, &top().progressStar3})
            marks.push_back((*m)->sprite.path == kGoldStar ? "gold" : (*m)->sprite.path == kEmptyStar ? "empty" : "?");
        return marks;
    }
};

struct TapScoreCase {
    const char* what;
    const char* pieces;
    int i, j;
    int score;
    const char* toyExits = nullptr;  // columns where toys leave the board; a target wants two
};
void PrintTo(const TapScoreCase& c, std::ostream* os) { *os << c.what; }
class TapScore : public Score, public ::testing::WithParamInterface<TapScoreCase> {};

}  // namespace

// Ten points a piece (scoreItem) while the tap's multiplier is 1. A toy taken at its exit after the
// fall is destroyed once its routine has counted the multiplier up again: by 1, or by 2 after the
// two routines of a line breaker.
TEST_P(TapScore, EveryDestroyedPieceScores) {
    const TapScoreCase& c = GetParam();
    LevelBuilder level(c.pieces);
    // A toy is taken at an exit when a target slot wants it. Two are asked for and one stands on
    // the board, so the slot is left at 1, the level is not completed, and no bonus play adds to
    // the expected score.
    if (c.toyExits) level.Set("target_1", "5,2,1").Set("collectible_signs", c.toyExits);
    Play(level);
    ASSERT_TRUE(Tap(c.i, c.j));
    EXPECT_EQ(board().score, c.score);
    EXPECT_EQ(top().scoreText->text, std::to_string(c.score)) << "the count-up has ended on the score";
}

// The breaker counts as a piece: with the G and R of its column it makes 3 x 10 = 30. The toy
// after a pair adds 10 x 1 to 20; after a breaker it adds 10 x 2 to 30, hence 50.
INSTANTIATE_TEST_SUITE_P(
    TapScores, TapScore,
    ::testing::Values(TapScoreCase{"a lone piece", "R G R / Y B Y", 0, 0, 0},
                      TapScoreCase{"a pair", "R R G / Y B Y", 0, 0, 20},
                      TapScoreCase{"a group of four", "R R G / R R Y", 1, 1, 40},
                      TapScoreCase{"a column breaker and its column", "R G R / Y blue_column Y / G R G", 1, 1, 30},
                      TapScoreCase{"a pair then a toy at its exit", "R R G / Y collectible_1 Y", 0, 0, 30, "1"},
                      TapScoreCase{"a column breaker then a toy at its exit at twice the points",
                                   "R G R / Y blue_column Y / collectible_1 R G", 1, 1, 50, "0"}),
    CaseName<TapScoreCase>);

namespace {
struct MultiplierCase {
    const char* what;
    int dropTime;
    GAME_STATE state;
    int points;
};
void PrintTo(const MultiplierCase& c, std::ostream* os) { *os << c.what; }
class Multiplier : public Score, public ::testing::WithParamInterface<MultiplierCase> {};
}  // namespace

// What a destruction is worth when it completes: the multiplier of the moment times the points of
// the state, scoreItem (10) in play, finishedScoreItem (20) in the bonus play.
TEST_P(Multiplier, ScalesThePointsOfADestructionAsItCompletes) {
    const MultiplierCase& c = GetParam();
    Load(LevelBuilder("R G R / Y B Y"));
    // The destruction is started before dropTime and state are set, so the points match the case
    // only if both are read when it completes, not when it begins.
    PieceAt(0, 0)->Destroy(false);
    board().dropTime = c.dropTime;
    board().state = c.state;
    world.RunFor(0.5);
    EXPECT_EQ(board().score, c.points);
}

// A multiplier of 0 makes the destroyed piece worth nothing; 2 in the bonus play gives 2 x 20 =
// 40.
INSTANTIATE_TEST_SUITE_P(
    Multipliers, Multiplier,
    ::testing::Values(MultiplierCase{"one in play", 1, GAME_STATE::WAITING_USER_SWAP, 10},
                      MultiplierCase{"three in play", 3, GAME_STATE::WAITING_USER_SWAP, 30},
                      MultiplierCase{"none after a drop", 0, GAME_STATE::WAITING_USER_SWAP, 0},
                      MultiplierCase{"one in the bonus play", 1, GAME_STATE::PRE_WIN_AUTO_PLAYING, 20},
                      MultiplierCase{"two in the bonus play", 2, GAME_STATE::PRE_WIN_AUTO_PLAYING, 40}),
    CaseName<MultiplierCase>);

TEST_F(Score, TheLabelCountsUpToTheScoreInHalfASecond) {
    PlayWithThresholds();
    top().UpdateScoreAmount(100);
    std::vector<int> shown;
    // The label is read before each step, so shown[0] is the text before time passes and shown[15]
    // the text after 15 frames, a quarter of a second. The last entry comes after 39 frames,
    // beyond the half second the count needs.
    for (int frame = 0; frame < 40; ++frame) {
        shown.push_back(std::stoi(top().scoreText->text));
        world.Step();
    }
    EXPECT_EQ(shown.front(), 0);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << "it only counts up";
    EXPECT_GT(shown[15], 40);
    EXPECT_LT(shown[15], 60) << "halfway after a quarter of a second";
    EXPECT_EQ(shown.back(), 100);
    EXPECT_EQ(top().start, 100);
}

TEST_F(Score, OverlappingCountUpsEndOnTheLastScore) {
    PlayWithThresholds();
    top().UpdateScoreAmount(40);
    world.RunFrames(5);
    // Given five frames into the first count-up, which is still running toward 40. The 0.6 s that
    // follow outlast both, so the label must not be left on the first one's end.
    top().UpdateScoreAmount(70);
    world.RunFor(0.6);
    EXPECT_EQ(top().scoreText->text, "70");
}

namespace {
struct BarCase {
    const char* what;
    std::vector<int> scores;  // each given to the bar in turn, half a second apart
    float progress;
    std::vector<std::string> marks;
};
void PrintTo(const BarCase& c, std::ostream* os) { *os << c.what; }
class ProgressBar : public Score, public ::testing::WithParamInterface<BarCase> {};
}  // namespace

TEST_P(ProgressBar, FillsBySegmentAndGildsEveryMarkReached) {
    const BarCase& c = GetParam();
    PlayWithThresholds();
    for (int s : c.scores) {
        top().UpdateProgressBar(s);
        // A mark is gilded half a second after its score; read sooner, the last mark reached would
        // still be empty.
        world.RunFor(0.55);
    }
    EXPECT_NEAR(top().progress, c.progress, 1e-5);
    EXPECT_NEAR(top().progess->fillAmount, c.progress, 0.04) << "the bar has reached it";
    EXPECT_EQ(Marks(), c.marks);
}

// Each star closes a segment: the first two are 0.33 wide, the last 0.34. So 50 of 100 gives
// 0.165, 150 gives 0.33 + 0.165 = 0.495, and 250 gives 0.66 + 0.17 = 0.83. Beyond 300 points the
// bar stays at 1.
INSTANTIATE_TEST_SUITE_P(
    ProgressBars, ProgressBar,
    ::testing::Values(BarCase{"no points", {}, 0.0f, {"empty", "empty", "empty"}},
                      BarCase{"half way to one star", {50}, 0.165f, {"empty", "empty", "empty"}},
                      BarCase{"half way to two stars", {150}, 0.495f, {"gold", "empty", "empty"}},
                      BarCase{"one star then two", {100, 200}, 0.66f, {"gold", "gold", "empty"}},
                      BarCase{"a jump over the first segment", {50, 250}, 0.83f, {"gold", "gold", "empty"}},
                      BarCase{"exactly three stars at once", {300}, 1.0f, {"gold", "gold", "gold"}},
                      BarCase{"beyond three stars", {100, 200, 900}, 1.0f, {"gold", "gold", "gold"}}),
    CaseName<BarCase>);

TEST_F(Score, AStarMarkTurnsGoldHalfASecondAfterItsScore) {
    PlayWithThresholds();
    top().UpdateProgressBar(120);
    // The two looks, at 0.45 s and at 0.55 s, lie on either side of the half second, so the mark
    // may turn neither too early nor too late.
    world.RunFor(0.45);
    EXPECT_EQ(Marks()[0], "empty");
    world.RunFor(0.1);
    EXPECT_EQ(Marks()[0], "gold");
}

TEST_F(Score, TheMoveCounterStopsAtZeroAndTheRewardShowsTheMovesGiven) {
    PlayWithThresholds();
    top().moves = 1;
    // The steps act on one counter in turn: 1 falls to 0, stays there, is set to 7 and falls to 6.
    // Set5Moves shows the number it is given, not 5. The label is read right after each call, with
    // no frame in between.
    const struct {
        void (*act)(UITop&);
        const char* shown;
    } steps[] = {{[](UITop& t) { t.DecreaseMoves(false); }, "0"},
                 {[](UITop& t) { t.DecreaseMoves(true); }, "0"},
                 {[](UITop& t) { t.Set5Moves(7); }, "7"},
                 {[](UITop& t) { t.DecreaseMoves(true); }, "6"}};
    for (const auto& step : steps) {
        step.act(top());
        EXPECT_EQ(top().movesText->text, step.shown);
    }
    EXPECT_EQ(ParticlePool::current->pooledCount(Configuration::RingExplosion()), 3u) << "one ring per effect";
}

// The score slot's count is what the score still lacks; it never goes below 0.
TEST_F(Score, AScoreTargetIsMetByPoints) {
    // The slot asks for 30 points and the four reds give 40, so plain subtraction would leave -10;
    // the count is held at 0 and the level is completed.
    Play(LevelBuilder("R R G / R R Y / B G B").Set("target_1", "1,30"));
    ASSERT_TRUE(Tap(0, 0));
    EXPECT_EQ(board().score, 40);
    EXPECT_EQ(board().target1Left, 0);
    EXPECT_TRUE(board().IsLevelCompleted());
}
