// The courses of the level tutorials as a new player meets them, and how each one ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tutorial/TutorialFixture.h"

namespace {
// A red pair in the top row and nothing else that pairs, so the lit group is known.
const char* const kRedPair = "R R G Y / Y G Y G / G Y G Y / Y G Y G";
using Names = std::vector<std::string>;
}  // namespace

using LevelTutorial = TutorialFixture;

// Level 1: step 1 when the target popup has closed, step 2 from the next control (which never taps
// the board), step 3 at the first end-of-move decision after it, then nothing more.
TEST_F(LevelTutorial, LevelOneTeachesInThreeSteps) {
    Visit(LevelBuilder(kRedPair).Set("moves", 20), 1);
    EXPECT_TRUE(Tutorial().help);
    EXPECT_TRUE(Shown("Level 1 Step 1"));
    EXPECT_EQ(Tutorial().step, 1);
    EXPECT_FALSE(HintSearching()) << "no hint search under a tutorial";

    PressNamed("NextButton");
    EXPECT_EQ(board().moveLeft, 20) << "the next control never taps a piece";
    EXPECT_FALSE(Configuration::instance->touchIsSwallowed);
    EXPECT_EQ(Tutorial().step, 2);
    EXPECT_FALSE(Shown("Level 1 Step 1")) << "step 1 hides itself";
    EXPECT_TRUE(Shown("Level 1 Step 2"));
    world.RunFor(3);
    EXPECT_EQ(Tutorial().step, 2) << "step 2 waits for the player's move";

    ASSERT_TRUE(TapLit());
    EXPECT_EQ(board().moveLeft, 19);
    EXPECT_EQ(Tutorial().step, 3);
    EXPECT_TRUE(Shown("Level 1 Step 3"));
    EXPECT_FALSE(Shown("Level 1 Step 2")) << "the last step replaces the one before";

    ASSERT_TRUE(TapLit());
    world.RunFor(3);
    EXPECT_EQ(Made(), (Names{"Level 1 Step 1", "Level 1 Step 2", "Level 1 Step 3"}));
    EXPECT_TRUE(Tutorial().help) << "an unended course stays for the whole level";
    EXPECT_EQ(board().showHintCall, 0) << "and shows no hint";
}

// Level 1, a tap before the next control: the end-of-move decisions find step 1 and show nothing;
// step 3 comes at the first decision after the next control, the idle chain's included.
TEST_F(LevelTutorial, LevelOneTappedBeforeTheNextControl) {
    Visit(LevelBuilder(kRedPair).Set("moves", 20), 1);
    ASSERT_TRUE(TapLit());
    EXPECT_EQ(board().moveLeft, 19) << "the lit group took the tap";
    world.RunFor(3);
    EXPECT_EQ(Tutorial().step, 1);
    EXPECT_EQ(Made(), (Names{"Level 1 Step 1"}));

    PressNamed("NextButton");
    EXPECT_EQ(board().moveLeft, 19);
    ASSERT_TRUE(world.RunUntil([this] { return Tutorial().step == 3; }, 2.0));
    EXPECT_EQ(Made(), (Names{"Level 1 Step 1", "Level 1 Step 2", "Level 1 Step 3"}));
}

// Level 3: after one tap the idle chain shows the remaining steps one per turn, then no sixth.
TEST_F(LevelTutorial, LevelThreeShowsOneStepPerIdleTurnAndStopsAtFive) {
    Visit(LevelBuilder(kRedPair).Set("moves", 20), 3);
    EXPECT_EQ(Tutorial().step, 1);
    ASSERT_TRUE(TapLit());
    std::vector<double> shownAt;
    int last = Tutorial().step;
    for (int frame = 0; frame < 60 * 8; ++frame) {
        world.RunFrames(1);
        if (Tutorial().step != last) {
            EXPECT_EQ(Tutorial().step, last + 1) << "one step at a time";
            last = Tutorial().step;
            shownAt.push_back(world.time());
        }
    }
    EXPECT_EQ(Tutorial().step, 5);
    EXPECT_EQ(Made(),
              (Names{"Level 3 Step 1", "Level 3 Step 2", "Level 3 Step 3", "Level 3 Step 4", "Level 3 Step 5"}));
    const double turn = Configuration::instance->swapTime + 0.2;
    for (size_t k = 1; k < shownAt.size(); ++k)
        EXPECT_GE(shownAt[k] - shownAt[k - 1], turn - 1e-6) << "steps " << k + 1 << " and " << k + 2;
    EXPECT_TRUE(Shown("Level 3 Step 5"));
    EXPECT_FALSE(Shown("Level 3 Step 4"));
}

// A level already passed, and a level without a tutorial, end it at once and search for hints.
struct NoCourse {
    const char* what;
    int stage, opened;
};
void PrintTo(const NoCourse& c, std::ostream* os) { *os << c.what; }
class WithoutCourse : public TutorialFixture, public ::testing::WithParamInterface<NoCourse> {};

TEST_P(WithoutCourse, EndsAtOnceAndStartsTheHintSearch) {
    Visit(LevelBuilder(kRedPair).Set("moves", 20), GetParam().stage, GetParam().opened);
    EXPECT_FALSE(Tutorial().help);
    EXPECT_FALSE(Tutorial().gameObject->activeSelf());
    EXPECT_TRUE(Made().empty());
    EXPECT_EQ(Tutorial().step, 0);
    EXPECT_TRUE(HintSearching());
}

// Next to every level that teaches, a level that does not: the course belongs to its own level.
INSTANTIATE_TEST_SUITE_P(Levels, WithoutCourse,
                         ::testing::Values(NoCourse{"level 1 played again", 1, 2}, NoCourse{"level 8", 8, 8},
                                           NoCourse{"level 10 teaches on the map", 10, 10},
                                           NoCourse{"level 11", 11, 11}, NoCourse{"level 14", 14, 14},
                                           NoCourse{"level 17", 17, 17}, NoCourse{"level 19", 19, 19},
                                           NoCourse{"level 24", 24, 24}, NoCourse{"level 26", 26, 26},
                                           NoCourse{"level 30", 30, 30}, NoCourse{"level 32", 32, 32},
                                           NoCourse{"level 60", 60, 60}, NoCourse{"level 62", 62, 62},
                                           NoCourse{"level 75", 75, 75}, NoCourse{"level 77", 77, 77}),
                         CaseName<NoCourse>);

// Every level whose screen teaches, pinned on purpose to the curriculum: a new player's first
// visit shows its first step at once, with the hint search held back.
class WithCourse : public TutorialFixture, public ::testing::WithParamInterface<int> {};

TEST_P(WithCourse, ShowsItsFirstStepOnTheFirstVisit) {
    const int stage = GetParam();
    Visit(LevelBuilder(kRedPair).Set("moves", 20), stage);
    const std::string first = "Level " + std::to_string(stage) + " Step 1";
    EXPECT_TRUE(Tutorial().help);
    EXPECT_EQ(Tutorial().step, 1);
    EXPECT_TRUE(Shown(first));
    EXPECT_EQ(Made(), (Names{first}));
    EXPECT_FALSE(HintSearching());
}

INSTANTIATE_TEST_SUITE_P(Levels, WithCourse,
                         ::testing::Values(1, 2, 3, 4, 5, 6, 7, 9, 12, 13, 15, 16, 18, 25, 31, 61, 76),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

// The skip control at any step ends the course: every step object goes with the tutorial object.
struct SkipCase {
    const char* what;
    int stage;
    bool nextFirst;
};
void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.what; }
class Skip : public TutorialFixture, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(Skip, EndsTheCourseAtAnyStep) {
    Visit(LevelBuilder(kRedPair).Set("moves", 20), GetParam().stage);
    if (GetParam().nextFirst) PressNamed("NextButton");
    ASSERT_TRUE(Tutorial().current);
    PressNamed("SkipButton");
    EXPECT_EQ(board().moveLeft, 20) << "the skip control never taps a piece";
    EXPECT_EQ(Tutorial().step, 0);
    EXPECT_FALSE(Tutorial().help);
    EXPECT_FALSE(Tutorial().gameObject->activeSelf());
    EXPECT_FALSE(Configuration::instance->touchIsSwallowed);
    EXPECT_TRUE(HintSearching());
    ASSERT_TRUE(TapLit());
    EXPECT_EQ(Tutorial().step, 0) << "an ended course shows nothing more";
}

INSTANTIATE_TEST_SUITE_P(Steps, Skip,
                         ::testing::Values(SkipCase{"level 1 step 1", 1, false}, SkipCase{"level 1 step 2", 1, true},
                                           SkipCase{"level 6 step 1", 6, false}),
                         CaseName<SkipCase>);

// A press on the dimmed part of the screen is swallowed, press and release, though it lands on a
// group the board would take; the board reacts again once the finger is up.
TEST_F(LevelTutorial, TheMaskKeepsItsTouchesFromTheBoard) {
    Visit(LevelBuilder("R R G Y / Y G B B / G Y G Y / Y G Y G").Set("moves", 20), 1);
    ASSERT_EQ(LitCell(), std::make_pair(0, 0)) << "the step lights the red pair, not the blue one";
    input.Press(ScreenPoint(1, 3));
    world.RunFrames(1);
    EXPECT_TRUE(Configuration::instance->touchIsSwallowed);
    input.Release(ScreenPoint(1, 3));
    world.RunFrames(3);
    EXPECT_FALSE(Configuration::instance->touchIsSwallowed);
    EXPECT_EQ(Tutorial().step, 1) << "the press was the mask's, not the next control's";
    EXPECT_EQ(board().moveLeft, 20);
    EXPECT_EQ(KindAt(1, 3), ITEM_TYPE::BlueBox) << "the blue pair is still there";
    ASSERT_TRUE(TapLit());
    EXPECT_EQ(board().moveLeft, 19);
}

// Level 7: the booster's button shows its second step; pressed again (disarmed, never fired) it
// hides that step and ends the course.
TEST_F(LevelTutorial, BoosterPressedTwiceWithoutFiringEndsTheCourse) {
    Visit(LevelBuilder(kRedPair).Set("moves", 20), 7);
    EXPECT_TRUE(Shown("Level 7 Step 1"));
    PressButton(BOOSTER_TYPE::SINGLE_BREAKER);
    EXPECT_TRUE(Armed(BOOSTER_TYPE::SINGLE_BREAKER));
    EXPECT_FALSE(Shown("Level 7 Step 1"));
    EXPECT_TRUE(Shown("Level 7 Step 2"));
    EXPECT_EQ(Tutorial().step, 2);
    PressButton(BOOSTER_TYPE::SINGLE_BREAKER);
    EXPECT_EQ(board().booster, BOOSTER_TYPE::NONE);
    EXPECT_EQ(Tutorial().step, 0);
    EXPECT_FALSE(Tutorial().help);
    EXPECT_FALSE(Shown("Level 7 Step 2"));
    EXPECT_TRUE(HintSearching());
}

// Level 7: firing the booster on the lit piece ends the course too.
TEST_F(LevelTutorial, FiringTheTaughtBoosterEndsTheCourse) {
    Visit(LevelBuilder(kRedPair).Set("moves", 20), 7);
    PressButton(BOOSTER_TYPE::SINGLE_BREAKER);
    Touch(0, 0);
    ASSERT_TRUE(SettleBooster());
    EXPECT_EQ(Stock(BOOSTER_TYPE::SINGLE_BREAKER), 0);
    EXPECT_FALSE(Tutorial().help);
    EXPECT_EQ(Tutorial().step, 0);
}

// A finger held on the mask while the step under it is replaced must not leave the board deaf:
// the hidden step never sees the release.
TEST_F(LevelTutorial, AHoldOnAReplacedStepsMaskIsLetGo) {
    Visit(LevelBuilder(kRedPair).Set("moves", 20), 1);
    PressNamed("NextButton");
    const auto [i, j] = LitCell();
    Touch(i, j);
    input.Press(ScreenPoint(3, 3));
    world.RunFrames(1);
    ASSERT_TRUE(Configuration::instance->touchIsSwallowed) << "held on the mask of step 2";
    ASSERT_TRUE(world.RunUntil([this] { return Tutorial().step == 3; }, 5));
    world.RunFrames(1);  // step 3 starts, hiding step 2
    EXPECT_FALSE(Configuration::instance->touchIsSwallowed);
    input.Release(ScreenPoint(3, 3));
    world.RunFrames(2);
    ASSERT_TRUE(TapLit());
    EXPECT_EQ(board().moveLeft, 18) << "the board takes taps again";
}

// The arrows nod on the levels that have them; level 25's second step moves its second arrow too.
TEST_F(LevelTutorial, ArrowsNodWhereTheLevelsHaveThem) {
    auto nodding = [this](const std::string& step, const std::string& arrow) {
        SceneObject* o = world.Find(step);
        SceneObject* a = o ? PartOf(o, arrow) : nullptr;
        return a && world.tweens().IsRunning(a, "HelpArrow");
    };
    Visit(LevelBuilder(kRedPair).Set("moves", 20), 25);
    EXPECT_TRUE(nodding("Level 25 Step 1", "Arrow"));
    PressButton(BOOSTER_TYPE::OVEN_BREAKER);
    EXPECT_TRUE(nodding("Level 25 Step 2", "Arrow"));
    EXPECT_TRUE(nodding("Level 25 Step 2", "Arrow2"));
}

TEST_F(LevelTutorial, LevelNineHasNoNoddingArrow) {
    Visit(LevelBuilder(kRedPair).Set("moves", 20), 9);
    SceneObject* step = world.Find("Level 9 Step 1");
    ASSERT_NE(step, nullptr);
    EXPECT_FALSE(world.tweens().IsRunning(PartOf(step, "Arrow"), "HelpArrow"));
}

// Level 13: the next control shows step 2 at once, and no move brings a third.
TEST_F(LevelTutorial, LevelThirteenEndsItsCourseWithTheNextControl) {
    Visit(LevelBuilder(kRedPair).Set("moves", 20), 13);
    EXPECT_TRUE(Shown("Level 13 Step 1"));
    PressNamed("NextButton");
    EXPECT_EQ(Tutorial().step, 2);
    EXPECT_FALSE(Shown("Level 13 Step 1"));
    EXPECT_TRUE(Shown("Level 13 Step 2"));
    ASSERT_TRUE(TapLit());
    world.RunFor(2);
    EXPECT_EQ(Made(), (Names{"Level 13 Step 1", "Level 13 Step 2"}));
    EXPECT_EQ(board().moveLeft, 19);
}
