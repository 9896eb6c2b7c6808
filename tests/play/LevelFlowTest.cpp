// The level's course in the level scene: what the board takes from the loaded level, the target
// popup that opens play, how moves are spent, how the last move ends the level, and where a level
// that cannot be played leads.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/Log.h"
#include "platform/Text.h"
#include "play/UITop.h"
#include "progress/CoreData.h"
#include "support/BoardFixture.h"
#include "ui/Transition.h"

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
    int routinesAlive = 0;          // once settled: 1 while the idle chain goes on
    const char* pieces = kRedPair;  // the tap is on cell 0,0
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.what; }

class LevelEnd : public LevelFlow, public ::testing::WithParamInterface<EndCase> {};
}  // namespace

// The four ends of a move, taken by the last cascade routine alive. The tap clears the red pair; a
// red target of two is emptied by it.
TEST_P(LevelEnd, TheLastRoutineAliveEndsTheMoveInThePlaceItShould) {
    const EndCase& c = GetParam();
    Play(LevelBuilder(c.pieces).Set("moves", c.moves).Set("target_1", c.target));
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
    EXPECT_EQ(board().matching, c.routinesAlive);
    EXPECT_FALSE(board().lockSwap);
}

INSTANTIATE_TEST_SUITE_P(
    LevelEnds, LevelEnd,
    ::testing::Values(
        EndCase{"moves and targets left", 3, "2,5,5", 0, 0, GAME_STATE::WAITING_USER_SWAP, itemGrid::Result::NONE, 1},
        EndCase{"a tap that clears nothing with moves and targets left", 3, "1,1000", 0, 0,
                GAME_STATE::WAITING_USER_SWAP, itemGrid::Result::NONE, 1, "R G R / Y B Y"},
        EndCase{"a last tap that clears nothing with a target left", 1, "1,1000", 0, 1, GAME_STATE::OPENING_POPUP,
                itemGrid::Result::LOST, 0, "R G R / Y B Y"},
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
    SceneObject* score = world.Find("WinPopup(Clone)")->FindChild("ScoreText");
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

// The lose popup says why: the met target ticked, the missed score goal as reached over needed.
TEST_F(LevelFlow, TheLosePopupShowsEveryTargetsStateIncludingTheScoreGoal) {
    Play(LevelBuilder(kRedPair).Set("moves", 1).Set("target_1", "2,2,5").Set("target_2", "1,1000"), 1, 4);
    ASSERT_TRUE(Tap(0, 0));
    world.RunFor(0.5);
    SceneObject* popup = world.Find("LosePopup(Clone)");
    ASSERT_NE(popup, nullptr);
    SceneObject* targets = popup->FindChild("Targets");
    ASSERT_NE(targets, nullptr);
    ASSERT_EQ(targets->childCount(), 2u);
    SceneObject* met = targets->GetChild(0);
    SceneObject* missed = targets->GetChild(1);
    EXPECT_EQ(met->name, "TargetMet");
    EXPECT_NE(met->FindChild("Tick"), nullptr);
    EXPECT_EQ(missed->name, "TargetMissed");
    EXPECT_NE(missed->FindChild("Cross"), nullptr);
    EXPECT_EQ(missed->FindChild("State")->GetComponent<Text>()->text, std::to_string(board().score) + "/1000");
}

namespace {
struct WayOut {
    const char* what;
    const char* target;  // decides which popup opens on the last move
    const char* popup;
    const char* button;
    const char* scene;
    double buttonsAfter = 0.5;  // the popup has sprung open (the win shows its button after its stars)
    int stage = 7;
};
void PrintTo(const WayOut& c, std::ostream* os) { *os << c.what; }
class ResultButton : public LevelFlow, public ::testing::WithParamInterface<WayOut> {};
}  // namespace

TEST_P(ResultButton, LeavesThroughTheFade) {
    const WayOut& c = GetParam();
    Play(LevelBuilder(kRedPair).Set("moves", 1).Set("target_1", c.target), 1, c.stage);
    loader->preloaded = false;  // as if chosen on the map: a level file of its own replays at once
    ASSERT_TRUE(Tap(0, 0));
    world.RunFor(c.buttonsAfter);
    SceneObject* popup = world.Find(c.popup);
    ASSERT_NE(popup, nullptr);
    std::function<SceneObject*(SceneObject*)> named = [&](SceneObject* o) -> SceneObject* {
        if (o->name == c.button) return o;
        for (size_t k = 0; k < o->childCount(); ++k)
            if (SceneObject* found = named(o->GetChild(k))) return found;
        return nullptr;
    };
    SceneObject* button = named(popup);
    ASSERT_NE(button, nullptr);
    input.Tap(ScreenPoint(button));
    world.RunFor(0.3);
    EXPECT_NE(world.Find("TransitionCanvas"), nullptr) << "the screen fades first";
    EXPECT_EQ(world.sceneName(), "Level");
    world.RunFor(1.5);
    EXPECT_EQ(world.sceneName(), c.scene);
}

INSTANTIATE_TEST_SUITE_P(ResultButtons, ResultButton,
                         ::testing::Values(WayOut{"win to the map", "0", "WinPopup(Clone)", "ButtonRow", "Map", 3.1},
                                           WayOut{"lose to the map", "2,5,5", "LosePopup(Clone)", "ExitButton", "Map"},
                                           WayOut{"lose and replay on the map", "2,5,5", "LosePopup(Clone)",
                                                  "ReplayButton", "Map"}),
                         CaseName<WayOut>);

TEST_F(LevelFlow, WithNoLevelChosenTheTestLevelIsPlayed) {
    RegisterContent();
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
    world.SetInputSource(&input);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kit::CreateProcessObjects(world);
        StageLoader::instance->Stage = c.stage;
        if (!c.preloaded.empty()) {
            StageLoader::instance->LoadLevelText(c.preloaded);
            StageLoader::instance->preloaded = true;
        }
        CaptureLog(Log::Level::Error);
        ASSERT_TRUE(world.LoadSceneNow("Level"));
        world.RunFor(1.5);
        EXPECT_NE(LoggedText().find(c.logged), std::string::npos) << LoggedText();
        EXPECT_EQ(world.sceneName(), "Map");
    }
}

// A level without its file is "coming soon" on the map: a tap says so, and no level starts.
TEST_F(LevelFlow, AMapLevelWithoutItsFileNeverStartsTheTestLevel) {
    RegisterContent();
    Resources::SetAssetRoot(std::filesystem::temp_directory_path().string());  // no level files here
    world.SetInputSource(&input);
    ASSERT_TRUE(world.LoadSceneNow("Map"));
    world.RunFrames(2);
    SceneObject* level = world.Find("Level 1");
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->FindChild("ComingSoon")->activeSelf());
    input.Tap(ScreenPoint(level));
    world.RunFor(1.5);
    Resources::SetAssetRoot("");
    EXPECT_EQ(world.sceneName(), "Map");
    EXPECT_EQ(StageLoader::instance->Stage, 0);
    EXPECT_EQ(world.Find("LevelPopup(Clone)"), nullptr);
    EXPECT_EQ(world.Find("MessageText")->GetComponent<Text>()->text, "Level 1 is coming soon");
}
