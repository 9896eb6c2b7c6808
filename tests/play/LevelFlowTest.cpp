// The level's course in the level scene: what the board takes from the loaded level, the target
// popup that opens play, how moves are spent, how the last move ends the level, and where a level
// that cannot be played leads.
#include <gtest/gtest.h>

#include <string>

#include "map/Transition.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "play/UITop.h"
#include "progress/CoreData.h"
#include "support/BoardFixture.h"

namespace {

// No two touching pieces share a colour: every tap is a tap on a lone piece.
constexpr const char* kLonePieces = "R G R / Y B Y";
// A red pair at the top left, the rest lone pieces.
constexpr const char* kRedPair = "R R G / Y B Y";

class LevelFlow : public BoardFixture {
protected:
    UITop& top() const { return *board().UITop; }
    std::string MovesShown() const { return top().movesText->text; }
};

}  // namespace

TEST_F(LevelFlow, TheBoardStartsWithTheLevelsMovesAndTargets) {
    Play(LevelBuilder(kLonePieces).Set("moves", 12).Set("target_1", "2,4,5").Set("target_3", "3,2"), 1, 31);
    EXPECT_EQ(board().moveLeft, 12);
    EXPECT_EQ(board().target1Left, 4);
    EXPECT_EQ(board().target2Left, 0);
    EXPECT_EQ(board().target3Left, 2);
    EXPECT_EQ(board().target4Left, 0);
    EXPECT_EQ(board().score, 0);
    EXPECT_EQ(board().star, 0);
    EXPECT_EQ(Kinds(), "R G R / Y B Y");
    EXPECT_EQ(top().levelText->text, "Level 31");
    EXPECT_EQ(MovesShown(), "12");
    EXPECT_EQ(top().scoreText->text, "0");
}

// The target popup is up from 0.5 s to 1.5 s (then fades for half a second), and play opens at 2 s.
TEST_F(LevelFlow, TheTargetPopupComesFirstThenPlayOpens) {
    Play(LevelBuilder(kRedPair), 1, 7, /*start=*/false);
    const struct {
        double at;
        GAME_STATE state;
        int targetPopups;
    } timeline[] = {
        {0.1, GAME_STATE::OPENING_POPUP, 0},      {0.45, GAME_STATE::OPENING_POPUP, 0},
        {0.55, GAME_STATE::OPENING_POPUP, 1},     {1.45, GAME_STATE::OPENING_POPUP, 1},
        {1.95, GAME_STATE::OPENING_POPUP, 1},  // closing: gone half a second after it closed
        {2.05, GAME_STATE::WAITING_USER_SWAP, 0},
    };
    for (const auto& moment : timeline) {
        world.RunUntil([&] { return world.time() >= moment.at; }, 5);
        EXPECT_EQ(board().state, moment.state) << "at " << moment.at << " s";
        EXPECT_EQ(Open("Target(Clone)"), moment.targetPopups) << "at " << moment.at << " s";
    }
}

TEST_F(LevelFlow, TapsBeforePlayOpensAreRefused) {
    Play(LevelBuilder(kRedPair), 1, 7, /*start=*/false);
    world.RunFor(1.0);
    Press(0, 0);
    world.RunFrames(2);
    EXPECT_EQ(board().moveLeft, 20);
    EXPECT_EQ(Kinds(), kRedPair);
}

TEST_F(LevelFlow, EveryHandledTapSpendsOneMoveOnTheBoardAndTheTopBar) {
    Play(LevelBuilder(kRedPair).Set("moves", 5));
    const struct {
        int i, j;
        const char* what;
    } taps[] = {{1, 1, "a lone piece"}, {0, 0, "a pair"}, {1, 2, "another lone piece"}};
    int moves = 5;
    for (const auto& tap : taps) {
        ASSERT_TRUE(Tap(tap.i, tap.j)) << tap.what;
        --moves;
        EXPECT_EQ(board().moveLeft, moves) << tap.what;
        EXPECT_EQ(MovesShown(), std::to_string(moves)) << tap.what;
    }
}

namespace {
struct EndCase {
    const char* what;
    int moves;
    const char* target;  // "0": no target, so the targets are met
    int winPopups, losePopups;
    GAME_STATE state;
    itemGrid::Result result;
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.what; }

class LevelEnd : public LevelFlow, public ::testing::WithParamInterface<EndCase> {};
}  // namespace

// The tap clears the red pair; a red target of two is emptied by it.
TEST_P(LevelEnd, TheLastRoutineAliveEndsTheMoveInThePlaceItShould) {
    const EndCase& c = GetParam();
    Play(LevelBuilder(kRedPair).Set("moves", c.moves).Set("target_1", c.target));
    ASSERT_TRUE(Tap(0, 0));
    // A bonus play keeps the level after the move has settled, until its own win popup.
    ASSERT_TRUE(world.RunUntil(
        [&] { return board().state == GAME_STATE::WAITING_USER_SWAP || board().resultShown != itemGrid::Result::NONE; },
        60));
    EXPECT_EQ(Open("WinPopup(Clone)"), c.winPopups);
    EXPECT_EQ(Open("LosePopup(Clone)"), c.losePopups);
    EXPECT_EQ(board().state, c.state);
    EXPECT_EQ(board().resultShown, c.result);
    EXPECT_EQ(board().flyingItems, 0);
}

INSTANTIATE_TEST_SUITE_P(
    LevelEnds, LevelEnd,
    ::testing::Values(
        EndCase{"moves and targets left", 3, "2,5,5", 0, 0, GAME_STATE::WAITING_USER_SWAP, itemGrid::Result::NONE},
        EndCase{"last move empties the last target", 1, "2,2,5", 1, 0, GAME_STATE::OPENING_POPUP,
                itemGrid::Result::WON},
        EndCase{"last move with a target left", 1, "2,5,5", 0, 1, GAME_STATE::OPENING_POPUP, itemGrid::Result::LOST},
        EndCase{"last move on a level without targets", 1, "0", 1, 0, GAME_STATE::OPENING_POPUP, itemGrid::Result::WON},
        // The bonus play takes over and ends in the win popup.
        EndCase{"targets met with moves left", 3, "2,2,5", 1, 0, GAME_STATE::OPENING_POPUP, itemGrid::Result::WON}),
    CaseName<EndCase>);

TEST_F(LevelFlow, AWonLevelIsSavedBeforeItsPopupShowsIt) {
    Play(LevelBuilder(kRedPair).Set("moves", 1).Set("target_1", "2,2,5").Set("score_star_1", "20"), 1, 4);
    ASSERT_TRUE(Tap(0, 0));
    ASSERT_EQ(Open("WinPopup(Clone)"), 1);
    EXPECT_EQ(board().star, 1);
    EXPECT_EQ(CoreData::instance->GetLevelStar(4), 1);
    EXPECT_EQ(CoreData::instance->GetLevelScore(4), 20);
    SceneObject* score = world.Find("WinPopup(Clone)")->FindChild("Score");
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->GetComponent<Text>()->text, "Score: 20");
}

TEST_F(LevelFlow, ALostLevelSavesNothing) {
    Play(LevelBuilder(kRedPair).Set("moves", 1), 1, 4);
    ASSERT_TRUE(Tap(0, 0));
    ASSERT_EQ(Open("LosePopup(Clone)"), 1);
    EXPECT_EQ(CoreData::instance->GetLevelScore(4), 0);
    EXPECT_TRUE(CoreData::instance->levelStatistics.empty());
}

namespace {
struct WayOut {
    const char* what;
    const char* target;  // decides which popup opens on the last move
    const char* popup;
    const char* button;
    const char* scene;
    int stage = 7;  // a retry loads the level's file again
};
void PrintTo(const WayOut& c, std::ostream* os) { *os << c.what; }
class ResultButton : public LevelFlow, public ::testing::WithParamInterface<WayOut> {};
}  // namespace

TEST_P(ResultButton, LeavesThroughTheFade) {
    const WayOut& c = GetParam();
    Play(LevelBuilder(kRedPair).Set("moves", 1).Set("target_1", c.target), 1, c.stage);
    ASSERT_TRUE(Tap(0, 0));
    world.RunFor(0.5);  // the popup has sprung open
    SceneObject* popup = world.Find(c.popup);
    ASSERT_NE(popup, nullptr);
    SceneObject* button = popup->FindChild(c.button);
    ASSERT_NE(button, nullptr);
    input.Tap(ScreenPoint(button));
    world.RunFor(0.3);
    EXPECT_NE(world.Find("TransitionCanvas"), nullptr) << "the screen fades first";
    EXPECT_EQ(world.sceneName(), "Level");
    world.RunFor(1.5);
    EXPECT_EQ(world.sceneName(), c.scene);
}

INSTANTIATE_TEST_SUITE_P(ResultButtons, ResultButton,
                         ::testing::Values(WayOut{"win to the map", "0", "WinPopup(Clone)", "ContinueButton", "Map"},
                                           WayOut{"lose to the map", "2,5,5", "LosePopup(Clone)", "MapButton", "Map"},
                                           WayOut{"lose and retry", "2,5,5", "LosePopup(Clone)", "RetryButton", "Level",
                                                  999}),
                         CaseName<WayOut>);

TEST_F(LevelFlow, WithNoLevelChosenTheTestLevelIsPlayed) {
    RegisterContent();
    UseOwnDataDir();
    world.SetInputSource(&input);
    ASSERT_TRUE(world.LoadSceneNow("Level"));
    world.RunFor(2.1);
    auto* board = world.Find("Board")->GetComponent<itemGrid>();
    EXPECT_EQ(StageLoader::instance->Stage, 999);
    EXPECT_EQ(board->Rows(), 9);
    EXPECT_EQ(board->Columns(), 9);
    EXPECT_EQ(board->moveLeft, StageLoader::instance->moves);
    EXPECT_EQ(board->UITop->levelText->text, "Level 999");
}

TEST_F(LevelFlow, ALevelThatCannotBeLoadedIsReportedAndLeadsBackToTheMap) {
    nlohmann::ordered_json shortLayer = LevelBuilder("B G / R Y").Json();
    for (auto& layer : shortLayer["layers"])
        if (layer["name"] == "items") layer["data"].erase(3);
    const struct {
        const char* what;
        int stage;
        std::string preloaded;  // a level a driver loaded; empty: the board loads Levels/<stage>
        const char* logged;
    } cases[] = {{"no such level file", 4321, "", "Level 4321"},
                 {"a layer shorter than the board", 5, shortLayer.dump(), "\"items\" layer has 3 values for 4 cells"}};
    RegisterContent();
    UseOwnDataDir();
    world.SetInputSource(&input);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kit::CreateProcessObjects(world);
        StageLoader::instance->Stage = c.stage;
        if (!c.preloaded.empty()) {
            StageLoader::instance->LoadLevelText(c.preloaded);
            StageLoader::instance->preloaded = true;
        }
        std::string logged;
        Log::SetListener([&](Log::Level level, const std::string& line) {
            if (level == Log::Level::Error) logged += line;
        });
        ASSERT_TRUE(world.LoadSceneNow("Level"));
        world.RunFor(1.5);
        Log::SetListener({});
        EXPECT_NE(logged.find(c.logged), std::string::npos) << logged;
        EXPECT_EQ(world.sceneName(), "Map");
    }
}

// Until level files exist for the map's levels, its play button opens the test level.
TEST_F(LevelFlow, TheMapsPlayButtonOpensALevel) {
    RegisterContent();
    UseOwnDataDir();
    world.SetInputSource(&input);
    ASSERT_TRUE(world.LoadSceneNow("Map"));
    world.RunFrames(2);
    SceneObject* play = world.Find("PlayButton");
    ASSERT_NE(play, nullptr);
    input.Tap(ScreenPoint(play));
    world.RunFor(1.5);
    EXPECT_EQ(world.sceneName(), "Level");
    EXPECT_EQ(StageLoader::instance->Stage, 1) << "a fresh save's highest opened level, now that its file exists";
    EXPECT_NE(world.Find("Board"), nullptr);
}
