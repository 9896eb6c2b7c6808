// A level file played in the window (`tapfall --level FILE [--stage N]`): Retry plays the same file
// again, and a file that stands for no level number goes by its name on screen.
#include <gtest/gtest.h>

#include <string>

#include "platform/Text.h"
#include "play/UITop.h"
#include "support/BoardFixture.h"

namespace {
// One way of starting the same file. The title is compared twice, after the start and again after
// Retry, so a case also covers whether the name or number outlives the reload.
struct RetryCase {
    const char* what;
    int stage;  // the number the file stands for; 0 without --stage
    const char* title;
};
// GoogleTest finds PrintTo by argument-dependent lookup, so it must stand in the namespace of its
// type; without it a failing case is printed as raw bytes.
void PrintTo(const RetryCase& c, std::ostream* os) { *os << c.what; }
}  // namespace

class RetryLevelFile : public BoardFixture, public ::testing::WithParamInterface<RetryCase> {
protected:
    std::string Title() const { return board().UITop ? board().UITop->levelText->text : std::string("?"); }
};

TEST_P(RetryLevelFile, RetryPlaysTheFileAgain) {
    const RetryCase& c = GetParam();
    // Loaded as the window loads a file before the level scene opens.
    Play(LevelBuilder("R B / Y G").Set("moves", 1).Set("target_1", "2,5,5"), 1, c.stage, false);
    // Set before the world runs on, so that the name is there when the start sequence is over and
    // the title is compared: tiny.json with stage 0 reads "tiny".
    loader->preloadedName = "tiny.json";
    ASSERT_TRUE(world.RunUntil([this] { return StartSequenceOver(); }, kStartSeconds));
    EXPECT_EQ(Title(), c.title);
    ASSERT_TRUE(Tap(0, 0));
    ASSERT_EQ(board().resultShown, itemGrid::Result::LOST);
    world.RunFor(0.5);
    SceneObject* popup = world.Find("LosePopup(Clone)");
    ASSERT_NE(popup, nullptr);
    SceneObject* retry = popup->FindChild("RetryButton");
    ASSERT_NE(retry, nullptr);
    input.Tap(ScreenPoint(retry));
    world.RunFor(1.8);
    ASSERT_EQ(world.sceneName(), "Level");
    SceneObject* found = world.Find("Board");
    ASSERT_NE(found, nullptr);
    const itemGrid* again = found->GetComponent<itemGrid>();
    // The scene is called Level both before and after Retry, so its name proves little. Two rows
    // tell the file's board apart, and one move left shows that the move spent by the tap is back.
    EXPECT_EQ(again->Rows(), 2) << "the file's board, not the test level's nor level " << c.stage << "'s";
    EXPECT_EQ(again->Columns(), 2);
    EXPECT_EQ(again->moveLeft, 1);
    EXPECT_EQ(again->UITop->levelText->text, c.title);
}

INSTANTIATE_TEST_SUITE_P(RetryLevelFiles, RetryLevelFile,
                         ::testing::Values(RetryCase{"a file alone goes by its name", 0, "tiny"},
                                           RetryCase{"a file given a level number goes by that", 7, "Level 7"}),
                         CaseName<RetryCase>);

class LevelFileLeft : public BoardFixture {};

// From the map the player chooses a level of the map's: the file is done with.
TEST_F(LevelFileLeft, TheMapsPlayButtonPlaysTheMapsLevelNotTheFile) {
    // Stage is 0 while the file is played, so the Stage of 1 found at the end cannot be left over
    // from it.
    Play(LevelBuilder("R B / Y G").Set("moves", 1).Set("target_1", "2,5,5"), 1, 0);
    ASSERT_TRUE(Tap(0, 0));
    world.RunFor(0.5);
    SceneObject* popup = world.Find("LosePopup(Clone)");
    ASSERT_NE(popup, nullptr);
    input.Tap(ScreenPoint(popup->FindChild("MapButton")));
    world.RunFor(1.8);
    ASSERT_EQ(world.sceneName(), "Map");
    SceneObject* play = world.Find("PlayButton");
    ASSERT_NE(play, nullptr);
    input.Tap(ScreenPoint(play));
    world.RunFor(1.8);
    ASSERT_EQ(world.sceneName(), "Level");
    SceneObject* found = world.Find("Board");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(StageLoader::instance->Stage, 1) << "the map's first level, not the file";
    EXPECT_EQ(found->GetComponent<itemGrid>()->Rows(), 7) << "level 1 is seven rows high, the file two";
}

// A title holds at most 12 characters: twelve_chars fits, while thirteen_char keeps its first 11
// and gets an ellipsis as the twelfth. Characters are counted, not bytes, as thirteen two-byte
// letters are cut in the same way. The ending .json is dropped in lower case; level.JSON stays
// whole.
TEST(LevelFileTitle, AFilesNameIsShortenedToFitOneLine) {
    StageLoader level;
    level.preloaded = true;
    const struct {
        const char* file;
        const char* title;
    } cases[] = {{"tiny.json", "tiny"},
                 {"twelve_chars.json", "twelve_chars"},
                 {"thirteen_char.json", "thirteen_ch\u2026"},
                 {"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9",
                  "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u2026"},
                 {"level.JSON", "level.JSON"}};
    for (const auto& c : cases) {
        level.preloadedName = c.file;
        EXPECT_EQ(LevelTitle(&level), c.title) << c.file;
    }
    // preloadedName is still set here, so the number wins over the name.
    level.Stage = 3;
    EXPECT_EQ(LevelTitle(&level), "Level 3") << "a file given a level number goes by the number";
}
