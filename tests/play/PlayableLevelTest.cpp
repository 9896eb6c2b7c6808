// The one check of whether a loaded level can be played, as the board, `tapfall --level FILE` and
// `tapfall sim` apply it: here, a level that gives no colour a weight to be drawn by.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "level/PlayableLevel.h"
#include "platform/Log.h"
#include "support/BoardFixture.h"
#include "support/RunBinary.h"

namespace {
constexpr const char* kNoColour = "no colour the level uses has a weight above 0 in \"items_weight\"";

// The level's colours are flagged but none has a weight: every draw of a new colour would fail.
LevelBuilder Weightless() { return LevelBuilder("B G / R Y").Set("items_weight", "0,0,0,0,0,0"); }
}  // namespace

class PlayableColours : public BoardFixture {};

TEST_F(PlayableColours, ALevelWithoutAColourToDrawIsRefusedByTheBoard) {
    std::string logged;
    Log::SetListener([&](Log::Level level, const std::string& line) {
        if (level == Log::Level::Error) logged += line;
    });
    Play(Weightless(), 1, 7, false);
    world.RunFor(1.5);
    Log::SetListener({});
    EXPECT_NE(logged.find(kNoColour), std::string::npos) << logged;
    EXPECT_EQ(world.sceneName(), "Map");
}

TEST_F(PlayableColours, ColoursThatTheLevelDoesNotUseDoNotCount) {
    StageLoader loader;
    loader.LoadLevelText(LevelBuilder("B").Set("items", "1,0,0,0,0,0").Set("items_weight", "0,9,9,9,9,9").Text());
    EXPECT_EQ(UnplayableReason(loader), kNoColour);
    loader.LoadLevelText(LevelBuilder("B").Set("items", "1,0,0,0,0,0").Set("items_weight", "3,0,0,0,0,0").Text());
    EXPECT_EQ(UnplayableReason(loader), std::nullopt);
}

class PlayableColoursCommand : public ScratchFolderTest {};

TEST_F(PlayableColoursCommand, TheWindowAndTheSimulatorRefuseTheFile) {
    const std::string file = Write("weightless.json", Weightless().Text());
    // A video driver that does not exist: a file that got as far as the window would end with 1.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const std::string previous = driver ? driver : "";
    ::setenv("SDL_VIDEODRIVER", "none-such", 1);
    const BinaryRun play = RunTapfall({"--level", file}, dir);
    if (driver)
        ::setenv("SDL_VIDEODRIVER", previous.c_str(), 1);
    else
        ::unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(play.status, 2);
    ASSERT_EQ(play.err.size(), 1u);
    EXPECT_EQ(play.err[0], "tapfall: " + file + ": " + kNoColour);

    const BinaryRun sim = RunTapfall({"sim", "--level", file}, dir);
    EXPECT_NE(sim.status, 0);
    std::string said;
    for (const auto& line : sim.err) said += line;
    EXPECT_NE(said.find(kNoColour), std::string::npos) << said;
}
