// `tapfall --level N|FILE [--stage N]` refuses what cannot be played before any window opens (a
// bare `--level` opens the test level), and plays a level file as the level number given.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "progress/SaveFile.h"
#include "support/LevelBuilder.h"
#include "support/RunBinary.h"
#include "support/UnplayableLevels.h"

namespace {
namespace fs = std::filesystem;

class LevelCommand : public ScratchFolderTest {
protected:
    // With a video driver that does not exist, a command that gets as far as the window ends
    // with status 1: status 2 and the one line say it was refused before.
    BinaryRun RunWithoutWindow(const std::vector<std::string>& args) {
        const Drivers drivers("none-such");
        return RunTapfall(args, dir);
    }
};

std::string Joined(const std::vector<std::string>& args) {
    std::string text;
    for (const auto& a : args) text += " " + a;
    return text;
}
}  // namespace

TEST_F(LevelCommand, RefusesWhatIsNeitherALevelNumberNorAPlayableFile) {
    const std::string file = Write("ok.json", LevelBuilder("B B / R Y").Text());
    const std::vector<std::vector<std::string>> bad = {
        {"--level", "0"},
        {"--level", "99999999999"},
        {"--level", ""},
        {"--level", "x"},  // a file that is not there
        {"--level", "-3"},
        {"--level", "2.5"},
        {"--stage", "3"},
        {"--level", "3", "--stage", "3"},
        {"--level", "--stage", "3"},
        {"--level", file, "--stage", "x"},
        {"--level", file, "--stage", "-1"},
    };
    for (const auto& args : bad) {
        const BinaryRun r = RunWithoutWindow(args);
        EXPECT_EQ(r.status, 2) << Joined(args);
        EXPECT_EQ(r.err.size(), 1u) << Joined(args);
    }
    EXPECT_EQ(RunWithoutWindow({"--level", file, "--stage", "4"}).status, 1) << "a playable file reaches the window";
    EXPECT_EQ(RunWithoutWindow({"--level"}).status, 1) << "so does the test level";
}

TEST_F(LevelCommand, ALevelFileThatCannotBePlayedNamesTheFileAndTheFault) {
    for (const UnplayableLevel& c : UnplayableLevels()) {
        const std::string file = Write(c.name, c.text);
        const BinaryRun r = RunWithoutWindow({"--level", file});
        EXPECT_EQ(r.status, 2) << c.name;
        ASSERT_EQ(r.err.size(), 1u) << c.name;
        EXPECT_EQ(r.err[0].rfind("tapfall: " + file + ": " + c.fault, 0), 0u) << r.err[0];
    }
    const BinaryRun missing = RunWithoutWindow({"--level", (dir / "missing.json").string()});
    ASSERT_EQ(missing.err.size(), 1u);
    EXPECT_EQ(missing.err[0], "tapfall: " + (dir / "missing.json").string() + ": cannot read the file");
}

// A level whose targets are met from the start and whose board holds no pair is won without a tap
// once the board has been recoloured; the win is saved under the level number the file stands for.
TEST_F(LevelCommand, ALevelFileIsPlayedAsTheLevelGivenWithStage) {
    const std::string file = Write("won.json", LevelBuilder("B G / R Y").Set("moves", 1).Set("target_1", "0").Text());
    const struct {
        std::vector<std::string> stage;
        int savedAs;
    } cases[] = {{{"--stage", "3"}, 3}, {{}, 0}};
    for (const auto& c : cases) {
        const fs::path data = dir / ("data" + std::to_string(c.savedAs));
        std::vector<std::string> args{
            "--data-dir", data.string(), "--level", file, "--screenshot", (dir / "shot.png").string(), "--after", "12"};
        args.insert(args.end(), c.stage.begin(), c.stage.end());
        const Drivers drivers("offscreen");
        const BinaryRun r = RunTapfall(args, dir);
        ASSERT_EQ(r.status, 0) << Joined(c.stage);

        std::ifstream in(data / "items.dat", std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const auto text = SaveFile::Decode(bytes);
        ASSERT_TRUE(text) << "the won level is saved";
        const auto levels = nlohmann::json::parse(*text)["level_statistics"];
        ASSERT_EQ(levels.size(), 1u) << *text;
        EXPECT_EQ(levels[0]["level_number"], c.savedAs) << *text;
    }
}
