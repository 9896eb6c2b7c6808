// The courses of the level tutorials as a new player meets them, and how each one ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "model/Item.h"
#include "platform/Canvas.h"
#include "platform/EventSystem.h"
#include "platform/RectTransform.h"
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

// Level 1, a tap before the next control: the end-of-move decisions find step 1 and show nothing.
// Step 2 asks for a tap on the lit group and waits for it, the idle chain's turns notwithstanding;
// step 3 comes at the decision after that tap.
TEST_F(LevelTutorial, LevelOneTappedBeforeTheNextControl) {
    Visit(LevelBuilder(kRedPair).Set("moves", 20), 1);
    ASSERT_TRUE(TapLit());
    EXPECT_EQ(board().moveLeft, 19) << "the lit group took the tap";
    world.RunFor(3);
    EXPECT_EQ(Tutorial().step, 1);
    EXPECT_EQ(Made(), (Names{"Level 1 Step 1"}));

    PressNamed("NextButton");
    EXPECT_EQ(board().moveLeft, 19);
    world.RunFor(4);
    EXPECT_EQ(Tutorial().step, 2) << "the idle chain does not do the step's tap for the player";
    ASSERT_TRUE(TapLit());
    ASSERT_TRUE(world.RunUntil([this] { return Tutorial().step == 3; }, 2.0));
    EXPECT_EQ(Made(), (Names{"Level 1 Step 1", "Level 1 Step 2", "Level 1 Step 3"}));
}

// Level 3: after one tap the idle chain shows the remaining steps, each left up long enough to be
// read when the player does not tap, then no sixth; a tap lets the next one come at the next turn.
TEST_F(LevelTutorial, LevelThreeLeavesEachStepUpToBeReadAndStopsAtFive) {
    Visit(LevelBuilder(kRedPair).Set("moves", 20), 3);
    EXPECT_EQ(Tutorial().step, 1);
    ASSERT_TRUE(TapLit());
    std::vector<double> shownAt;
    int last = Tutorial().step;
    for (int frame = 0; frame < 60 * 12; ++frame) {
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
    ASSERT_GE(shownAt.size(), 3u) << "steps 3 to 5 at least came during the wait";
    for (size_t k = 1; k < shownAt.size(); ++k)
        EXPECT_GE(shownAt[k] - shownAt[k - 1], Help::kReadSeconds - 1e-6) << "steps " << k + 1 << " and " << k + 2;
    EXPECT_TRUE(Shown("Level 3 Step 5"));
    EXPECT_FALSE(Shown("Level 3 Step 4"));
}

TEST_F(LevelTutorial, ATapLetsTheNextStepComeAtTheNextTurn) {
    Visit(LevelBuilder(kRedPair).Set("moves", 20), 3);
    ASSERT_TRUE(TapLit());
    ASSERT_TRUE(world.RunUntil([this] { return Tutorial().step == 2; }, 3));
    const double shown = world.time();
    ASSERT_TRUE(TapLit());
    ASSERT_TRUE(world.RunUntil([this] { return Tutorial().step == 3; }, 3));
    EXPECT_LT(world.time() - shown, Help::kReadSeconds) << "read and tapped: no need to wait";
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
TEST_F(LevelTutorial, TheMaskGoesWithTheTapItAskedFor) {
    Visit(LevelBuilder(kRedPair).Set("moves", 20), 1);
    PressNamed("NextButton");
    const auto [i, j] = LitCell();
    Touch(i, j);
    EXPECT_FALSE(Shown("Level 1 Step 2")) << "done: the lit group was tapped";
    input.Press(ScreenPoint(3, 3));
    world.RunFrames(1);
    EXPECT_FALSE(Configuration::instance->touchIsSwallowed) << "no mask is left to hold";
    input.Release(ScreenPoint(3, 3));
    ASSERT_TRUE(world.RunUntil([this] { return Tutorial().step == 3; }, 5));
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

// ---- What a step lights, and the tap it waits for ----

namespace {
// An L of red whose box also holds a green piece at (1,1); nothing else pairs.
const char* const kRedCorner = "R R G Y / R G Y G / G Y G Y / Y G Y G";

bool Inside(const Rect& r, float x, float y) { return r.Contains({x, y, 0}); }
}  // namespace

// Level 1 step 2 lights the three red cells and nothing else: the green cell in their box lies
// under the dim, the hand points at a red cell, and a tap on the green one is refused for free.
TEST_F(LevelTutorial, LevelOneLightsExactlyTheTaughtCellsAndWaitsForThem) {
    Visit(LevelBuilder(kRedCorner).Set("moves", 20), 1);
    PressNamed("NextButton");
    world.RunFrames(1);
    SceneObject* step = world.Find("Level 1 Step 2");
    ASSERT_NE(step, nullptr);
    const StepFocus& focus = *step->GetComponent<StepFocus>();
    ASSERT_EQ(focus.cells().size(), 3u);
    const std::vector<Rect> dims = focus.dimPieces();
    auto dimmed = [&](const Rect& cell) {
        for (const Rect& d : dims)
            if (Inside(d, cell.x, cell.y)) return true;
        return false;
    };
    ASSERT_EQ(focus.holes().size(), 3u);
    for (const Rect& hole : focus.holes()) EXPECT_FALSE(dimmed(hole)) << "a lit cell is dimmed";
    const Rect first = focus.holes()[0];
    const Rect green{first.x + first.width, first.y - first.height, first.width, first.height};  // (1,1)
    EXPECT_TRUE(dimmed(green)) << "the green cell beside the group stays under the dim";
    // Neighbouring dim pieces meet edge to edge: no seam, no doubled strip.
    float covered = 0;
    for (const Rect& d : dims) covered += d.width * d.height;
    const Vec3 canvas = CanvasOf(step)->Size();
    float lit = 0;
    for (const Rect& h : focus.holes()) lit += h.width * h.height;
    EXPECT_NEAR(covered + lit, (canvas.x + 4) * (canvas.y + 4), 50.0f);

    const SceneObject* hand = step->FindChild("Pointer");
    const Rect handAt = CanvasRectOf(hand);
    bool overALitCell = false;
    for (const Rect& hole : focus.holes())
        overALitCell |= std::abs(handAt.x - hole.x) < hole.width / 2 && handAt.y > hole.y;
    EXPECT_TRUE(overALitCell) << "the hand points down at a lit cell";

    Touch(1, 1);
    world.RunFor(2);
    EXPECT_EQ(board().moveLeft, 20) << "the unlit piece is refused without a move";
    EXPECT_TRUE(Shown("Level 1 Step 2")) << "the step stays until its tap";
    Touch(0, 0);
    EXPECT_FALSE(Shown("Level 1 Step 2")) << "done: the step goes with its tap";
    ASSERT_TRUE(SettleAfter(board().decisionsTaken - 1));
    EXPECT_EQ(board().moveLeft, 19);
}

// Level 5 lights the breaker whose blast reaches the others (the row breaker between a column
// breaker and a bomb), and only that one takes the tap: the column breaker alone reaches neither.
TEST_F(LevelTutorial, LevelFiveLightsTheBreakerThatSetsOffTheOthers) {
    Visit(LevelBuilder("R Y R Y R / Y R Y R Y / R blue_column green_row yellow_bomb R / Y R Y R Y").Set("moves", 20),
          5);
    SceneObject* step = world.Find("Level 5 Step 1");
    ASSERT_NE(step, nullptr);
    const StepFocus& focus = *step->GetComponent<StepFocus>();
    EXPECT_EQ(focus.cells(), (StepFocus::Cells{{2, 2}}));
    Touch(2, 1);
    world.RunFor(1);
    EXPECT_EQ(board().moveLeft, 20) << "the column breaker sets off nothing: not this one";
    Touch(2, 2);
    ASSERT_TRUE(SettleAfter(board().decisionsTaken - 1));
    EXPECT_EQ(board().moveLeft, 19);
    for (int j : {1, 2, 3})
        EXPECT_FALSE(board().GetNode(2, j)->item && Item::IsBreaker(board().GetNode(2, j)->item->type))
            << "all three went off, column " << j;
}

// A level decided while a step is up takes the step away: the bonus play and the result are seen
// whole.
TEST_F(LevelTutorial, AStepGoesWhenTheLevelIsDecided) {
    Visit(LevelBuilder(kRedPair).Set("moves", 20).Set("target_1", "2,2,5"), 3);
    ASSERT_TRUE(Tutorial().help);
    ASSERT_TRUE(Tutorial().gameObject->activeInHierarchy());
    Touch(0, 0);
    ASSERT_TRUE(world.RunUntil([this] { return board().state != GAME_STATE::WAITING_USER_SWAP; }, 10));
    EXPECT_FALSE(Tutorial().gameObject->activeInHierarchy()) << "no mask or sentence over the bonus play";
    EXPECT_FALSE(Tutorial().help);
}

// Level 7 for a player with no single breaker: the lesson lends one, so the button arms it
// instead of opening the shop, and the caged piece takes only the armed booster's tap.
TEST_F(LevelTutorial, TheBoosterLessonLendsItsBoosterAndWantsItArmed) {
    Visit(LevelBuilder(kRedPair).Set("moves", 20).Locks(". . . . / . . . . / . . . . / . . . X"), 7, 0, 1,
          /*stock=*/0);
    EXPECT_EQ(Stock(BOOSTER_TYPE::SINGLE_BREAKER), 1) << "lent for the lesson";
    EXPECT_EQ(Label(BOOSTER_TYPE::SINGLE_BREAKER), "1");
    EXPECT_EQ(Stock(BOOSTER_TYPE::ROW_BREAKER), 0) << "only the taught booster";
    PressButton(BOOSTER_TYPE::SINGLE_BREAKER);
    EXPECT_TRUE(Armed(BOOSTER_TYPE::SINGLE_BREAKER)) << "armed, not the shop";
    EXPECT_EQ(world.Find("SingleBoosterPopup(Clone)"), nullptr);
    ASSERT_TRUE(Shown("Level 7 Step 2"));
    const StepFocus& focus = *world.Find("Level 7 Step 2")->GetComponent<StepFocus>();
    ASSERT_EQ(focus.cells(), (StepFocus::Cells{{3, 3}}));
    EXPECT_FALSE(focus.Accepts(3, 3, /*armed=*/false)) << "a plain tap cannot pass it";
    EXPECT_TRUE(focus.Accepts(3, 3, /*armed=*/true));
    Touch(3, 3);
    ASSERT_TRUE(SettleBooster());
    EXPECT_EQ(Stock(BOOSTER_TYPE::SINGLE_BREAKER), 0);
    EXPECT_FALSE(Tutorial().help) << "fired: the course is over";
}

// A player who already holds the taught booster keeps the stock the save has.
TEST_F(LevelTutorial, TheLessonKeepsAStockThePlayerHas) {
    Visit(LevelBuilder(kRedPair).Set("moves", 20), 7, 0, 1, /*stock=*/3);
    EXPECT_EQ(Stock(BOOSTER_TYPE::SINGLE_BREAKER), 3);
}

// Tab steps through the step's controls, never through the pieces of its dim.
TEST_F(LevelTutorial, TabFocusesTheStepsControlsNotItsDim) {
    Visit(LevelBuilder(kRedCorner).Set("moves", 20), 1);
    world.RunFrames(1);
    std::vector<std::string> names;
    for (const SceneObject* o : EventSystem::Focusable(world)) names.push_back(o->name);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Mask"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "NextButton"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "SkipButton"), 1);
}
