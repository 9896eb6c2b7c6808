// `tapfall drive`: its steps, its one-line JSON dumps and its errors, through the built binary.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Drive.h"
#include "support/LevelBuilder.h"
#include "support/RunBinary.h"
#include "support/Tuned.h"

namespace {
using Json = nlohmann::ordered_json;
class DriveCommand : public ScratchFolderTest {
protected:
    // Puts the word "drive" before the arguments and runs in the test's scratch folder.
    BinaryRun Drive(const std::vector<std::string>& args) {
        std::vector<std::string> all = {"drive"};
        all.insert(all.end(), args.begin(), args.end());
        return RunTapfall(all, dir);
    }
    // The same path on each call within a test, so a second run finds what the first one saved.
    std::string data() const { return (dir / "data").string(); }
};
}  // namespace

TEST_F(DriveCommand, PlayLeadsToTheMapWhoseStateOneDumpPrints) {
    const BinaryRun r = Drive({"--data-dir", data(), "click PlayButton; wait 2; dump"});
    ASSERT_EQ(r.status, 0) << (r.err.empty() ? "" : r.err[0]);
    ASSERT_EQ(r.out.size(), 1u);
    const Json state = Json::parse(r.out[0]);
    std::vector<std::string> keys;
    for (auto it = state.begin(); it != state.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"scene", "t", "popups", "texts", "life", "coins", "openedLevel",
                                              "boosters", "tutorial"}));
    EXPECT_EQ(state["scene"], "Map");
    EXPECT_NEAR(state["t"].get<double>(), 2.033, 0.01);
    EXPECT_TRUE(state["popups"].empty());
    EXPECT_EQ(state["texts"]["CoinText"], "0");
    EXPECT_EQ(state["texts"]["StarText"], "0/3");
    EXPECT_EQ(state["texts"]["TimerText"], LivesText(Tuned(&Configuration::maxLife)));
    EXPECT_EQ(state["life"], Tuned(&Configuration::maxLife));
    EXPECT_EQ(state["coins"], 0);
    EXPECT_EQ(state["openedLevel"], 1);

    // The same folder is the same player: a new purse of 0 reads as 250 at the next start.
    const BinaryRun again =
        Drive({"--data-dir", data(), "dump; click PlayButton; wait 2; click LivesButton; wait 1; dump"});
    ASSERT_EQ(again.status, 0);
    ASSERT_EQ(again.out.size(), 2u);
    EXPECT_EQ(Json::parse(again.out[0])["scene"], "Title");
    const Json map = Json::parse(again.out[1]);
    EXPECT_EQ(map["coins"], 250);
    EXPECT_EQ(map["popups"], Json::array({"LifePopup(Clone)"}));
    EXPECT_EQ(map["texts"]["LifeRemain"], "Life: " + LivesText(Tuned(&Configuration::maxLife)));
}

// A fresh player through level 1's tutorial by its controls' names: the first step, the next
// control, then taps along the top row, which the mask swallows, and one on the lit group (where
// seed 3 puts it), after which the last step shows.
TEST_F(DriveCommand, AFreshPlayerIsTaughtLevelOneToItsLastStep) {
    std::string steps =
        "click PlayButton; wait 2; click Level 1; wait 1; click PlayButton; wait 5; dump; "
        "click NextButton; wait 0.5; dump";
    for (int j = 0; j < 7; ++j) steps += "; tap 0," + std::to_string(j) + "; wait 0.6";
    steps += "; dump; tap 1,0; wait 3; dump; click SkipButton; wait 0.5; dump";
    const BinaryRun r = Drive({"--data-dir", data(), "--seed", "3", steps});
    ASSERT_EQ(r.status, 0) << (r.err.empty() ? "" : r.err[0]);
    ASSERT_EQ(r.out.size(), 5u);
    const Json first = Json::parse(r.out[0]), next = Json::parse(r.out[1]), masked = Json::parse(r.out[2]),
               last = Json::parse(r.out[3]), skipped = Json::parse(r.out[4]);
    EXPECT_EQ(first["scene"], "Level");
    EXPECT_EQ(first["tutorial"], Json({{"active", true}, {"step", 1}, {"shown", "Level 1 Step 1"}}));
    EXPECT_EQ(first["texts"]["Hint"], "Tap two or more touching pieces of one colour to clear them");
    EXPECT_EQ(next["tutorial"], Json({{"active", true}, {"step", 2}, {"shown", "Level 1 Step 2"}}));
    const int moves = std::stoi(first["texts"]["MovesText"].get<std::string>());
    EXPECT_EQ(next["texts"]["MovesText"], std::to_string(moves)) << "the next control taps no piece";
    EXPECT_EQ(masked["texts"]["MovesText"], std::to_string(moves)) << "the mask keeps its taps from the board";
    EXPECT_EQ(masked["tutorial"]["step"], 2);
    EXPECT_EQ(last["tutorial"], Json({{"active", true}, {"step", 3}, {"shown", "Level 1 Step 3"}}));
    EXPECT_EQ(last["texts"]["MovesText"], std::to_string(moves - 1));
    EXPECT_EQ(skipped["tutorial"], Json({{"active", false}, {"step", 0}, {"shown", "Level 1 Step 3"}}));
    EXPECT_FALSE(skipped["texts"].contains("Hint")) << "the skipped course hides its steps";
}

// Every new player gets the same deal: level 1's second step lights the red group, and the yellow
// piece beside it (0,4) lies under the dim; tapped, it is refused, costs no move and leaves the
// step waiting for the group.
TEST_F(DriveCommand, LevelOneRefusesATapBesideTheLitGroup) {
    const BinaryRun r = Drive({"--data-dir", data(),
                               "click PlayButton; wait 2; click Level 1; wait 1; click PlayButton; wait 5; "
                               "click NextButton; wait 0.5; dump; tap 0,4; wait 2; dump; tap 0,5; wait 3; dump"});
    ASSERT_EQ(r.status, 0) << (r.err.empty() ? "" : r.err[0]);
    ASSERT_EQ(r.out.size(), 3u);
    const Json before = Json::parse(r.out[0]), beside = Json::parse(r.out[1]), done = Json::parse(r.out[2]);
    EXPECT_EQ(beside["texts"]["MovesText"], before["texts"]["MovesText"]);
    EXPECT_EQ(beside["tutorial"]["shown"], "Level 1 Step 2");
    EXPECT_EQ(done["tutorial"]["shown"], "Level 1 Step 3");
    EXPECT_EQ(std::stoi(done["texts"]["MovesText"].get<std::string>()),
              std::stoi(before["texts"]["MovesText"].get<std::string>()) - 1);
}

// A popup on its way out takes no presses, nor does its fading dimmer: the map answers the next
// tap at once.
TEST_F(DriveCommand, TheMapAnswersATapRightAfterAPopupCloses) {
    const BinaryRun r = Drive({"--data-dir", data(),
                               "click PlayButton; wait 2; click LivesButton; wait 1; click CloseButton; wait 0.15; "
                               "click ShopButton; wait 1; dump"});
    ASSERT_EQ(r.status, 0) << (r.err.empty() ? "" : r.err[0]);
    ASSERT_EQ(r.out.size(), 1u);
    EXPECT_EQ(Json::parse(r.out[0])["popups"], Json::array({"ShopPopupMap(Clone)"}));
}

TEST_F(DriveCommand, AStepThatCannotBeDoneStopsWithOneLineNamingIt) {
    const struct {
        std::vector<std::string> args;
        const char* said;
    } cases[] = {
        {{"dump; click No Such Button; dump"},
         "step 2 'click No Such Button': no active object named 'No Such Button'"},
        {{"jump"}, "step 1 'jump': unknown step 'jump'"},
        {{"wait soon"}, "step 1 'wait soon': wait needs seconds"},
        {{"tap 1,1"}, "step 1 'tap 1,1': there is no board on the screen"},
        {{"click PlayButton; wait 2; click Level 150"}, "step 3 'click Level 150': 'Level 150' is off the screen"},
        {{"--now", "tomorrow", "dump"}, "--now needs YYYY-MM-DDTHH:MM:SS, not 'tomorrow'"},
        {{"clock +1e10"}, "step 1 'clock +1e10': clock cannot move the wall clock outside the years 1900 to 2200"},
        {{}, "no steps given"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        const BinaryRun r = Drive(c.args);
        EXPECT_EQ(r.status, 2);
        ASSERT_EQ(r.err.size(), 1u);
        EXPECT_EQ(r.err[0], std::string("tapfall drive: ") + c.said);
        EXPECT_LE(r.out.size(), 1u) << "the dumps before the fault are printed";
    }
}

TEST_F(DriveCommand, QuitEndsTheRunAndTheLivesAreKept) {
    const BinaryRun r =
        Drive({"--data-dir", data(), "--now", "2026-06-01T12:00:00", "click PlayButton; wait 2; quit; dump"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.empty()) << "nothing runs after quit";
    const BinaryRun later =
        Drive({"--data-dir", data(), "--now", "2026-06-01T12:00:05", "click PlayButton; wait 2; dump"});
    ASSERT_EQ(later.out.size(), 1u);
    EXPECT_EQ(Json::parse(later.out[0])["life"], Tuned(&Configuration::maxLife));
}

// The player's first story, as a script would tell it: level 1 won, and level 2's popup waiting.
TEST_F(DriveCommand, ANewPlayerWinsLevelOneAndFindsLevelTwoWaiting) {
    std::filesystem::create_directories(dir / "assets" / "Levels");
    const LevelBuilder level = LevelBuilder("R R G / B B G / G B B")
                                   .Set("items", "1,1,0,0,1,0")
                                   .Set("items_weight", "10,10,0,0,10,0")
                                   .Set("moves", 1)
                                   .Set("target_1", "2,2,5")
                                   .Set("score_star_1", "20");
    for (int n : {1, 2}) Write("assets/Levels/" + std::to_string(n) + ".json", level.Text());
    const char* before = std::getenv("TAPFALL_ASSETS");
    const std::string kept = before ? before : "";
    ::setenv("TAPFALL_ASSETS", (dir / "assets").c_str(), 1);
    const BinaryRun r = Drive({"--data-dir", data(), "--no-ads",
                               "click PlayButton; wait 2; click Level 1; wait 1; dump; click PlayButton; wait 3.5; "
                               "dump; tap 0,0; wait 4.5; dump; click CloseButton; wait 3; dump"});
    if (before)
        ::setenv("TAPFALL_ASSETS", kept.c_str(), 1);
    else
        ::unsetenv("TAPFALL_ASSETS");
    ASSERT_EQ(r.status, 0) << (r.err.empty() ? "" : r.err[0]);
    ASSERT_EQ(r.out.size(), 4u);
    const Json popup = Json::parse(r.out[0]), level1 = Json::parse(r.out[1]), won = Json::parse(r.out[2]),
               back = Json::parse(r.out[3]);
    EXPECT_EQ(popup["popups"], Json::array({"LevelPopup(Clone)"}));
    EXPECT_EQ(popup["texts"]["Title"], "Level 1");
    EXPECT_EQ(level1["scene"], "Level");
    EXPECT_EQ(level1["life"], Tuned(&Configuration::maxLife) - 1);
    EXPECT_EQ(won["popups"], Json::array({"WinPopup(Clone)"}));
    EXPECT_EQ(won["life"], Tuned(&Configuration::maxLife));
    EXPECT_EQ(back["scene"], "Map");
    EXPECT_EQ(back["popups"], Json::array({"LevelPopup(Clone)"}));
    EXPECT_EQ(back["texts"]["Title"], "Level 2");
    EXPECT_EQ(back["openedLevel"], 2);
    EXPECT_GT(back["coins"].get<int>(), popup["coins"].get<int>()) << "the stars paid";
}

// `where` tells where a click would land, as shares of the screen from its top left: the title's
// play button stands on the centre line, above the settings button.
TEST_F(DriveCommand, WhereTellsTheClickPointAsSharesOfTheScreen) {
    const BinaryRun r = Drive({"where PlayButton; where SettingsButton; where Level 150"});
    EXPECT_EQ(r.status, 2);
    ASSERT_EQ(r.out.size(), 2u);
    const Json play = Json::parse(r.out[0]), settings = Json::parse(r.out[1]);
    EXPECT_EQ(play["where"], "PlayButton");
    EXPECT_NEAR(play["x"].get<double>(), 0.5, 1e-3);
    EXPECT_GT(play["y"].get<double>(), 0.3);
    EXPECT_LT(play["y"].get<double>(), settings["y"].get<double>()) << "y counts down the screen";
    ASSERT_EQ(r.err.size(), 1u);
    EXPECT_EQ(r.err[0], "tapfall drive: step 3 'where Level 150': no active object named 'Level 150'");
}

// The empty piece between two semicolons is dropped, while the blanks inside "click Level 1" stay,
// as they are part of the button's name. Separators alone give an empty list.
TEST(DriveSteps, AreSplitAtSemicolonsAndTrimmed) {
    EXPECT_EQ(SplitSteps(" click Level 1 ;wait 2;; dump "),
              (std::vector<std::string>{"click Level 1", "wait 2", "dump"}));
    EXPECT_TRUE(SplitSteps(" ; ").empty());
}

// Steps from standard input: each line is answered before the next is read, and a step that cannot
// be done is told without ending the game.
TEST_F(DriveCommand, StepsReadFromStandardInputAreAnsweredLineByLine) {
    {
        std::ofstream in(dir / "steps");
        in << "click PlayButton; wait 2\nclick No Such Button\ndump\nquit\nclick PlayButton\n";
    }
    const std::string command = ShellQuoted(TAPFALL_BINARY) + " drive --data-dir " + ShellQuoted(data()) + " - <" +
                                ShellQuoted((dir / "steps").string()) + " >" + ShellQuoted((dir / "out").string()) +
                                " 2>" + ShellQuoted((dir / "err").string());
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0);
    const std::vector<std::string> out = FileLines(dir / "out");
    ASSERT_EQ(out.size(), 5u) << "nothing read after the quit";
    EXPECT_EQ(out[0], "{\"done\":true}");
    EXPECT_EQ(Json::parse(out[1])["error"], "'click No Such Button': no active object named 'No Such Button'");
    EXPECT_EQ(Json::parse(out[2])["texts"]["CoinText"], "0") << "the map, still running after the mistake";
    EXPECT_EQ(out[3], "{\"done\":true}");
    EXPECT_EQ(out[4], "{\"done\":true}");
}

// A driven window with a sound device that runs a thread of its own (the disk driver paces itself
// like a sound card): quitting closes the window and the sound before SDL shuts down, not after.
TEST_F(DriveCommand, AWindowWithSoundQuitsCleanly) {
    const Drivers drivers("offscreen");
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", (dir / "sound.raw").c_str(), 1);
    const BinaryRun r = Drive({"--data-dir", data(), "--window", "wait 1; click PlayButton; wait 0.5; quit"});
    ::unsetenv("SDL_DISKAUDIOFILE");
    EXPECT_EQ(r.status, 0) << (r.err.empty() ? "" : r.err.back());
    EXPECT_TRUE(std::filesystem::exists(dir / "sound.raw")) << "the sound went to the device";
}
