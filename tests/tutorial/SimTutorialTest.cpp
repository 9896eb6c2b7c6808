// `tapfall sim` plays without the level's tutorial unless asked, so bots and ratings are untouched.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/Sim.h"
#include "platform/Files.h"
#include "support/LevelBuilder.h"
#include "tutorial/Help.h"

namespace fs = std::filesystem;

TEST(SimTutorial, ALevelIsTaughtOnlyWithTutorialOn) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // files.
    const fs::path dir = fs::temp_directory_path() / ("tapfall-sim-tutorial-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "level.json") << LevelBuilder("R R G Y / Y G Y G / G Y G Y / Y G Y G").Text();
    const struct {
        std::vector<std::string> words;
        bool taught;
    } cases[] = {{{}, false}, {{"--tutorial", "off"}, false}, {{"--tutorial", "on"}, true}};
    for (const auto& c : cases) {
        SimOptions options;
        // Stage 1 has a course of its own, so a missing step can only come from the option.
        std::vector<std::string> args{"--level", (dir / "level.json").string(), "--stage", "1"};
        args.insert(args.end(), c.words.begin(), c.words.end());
        ASSERT_EQ(ParseSimArgs(args, options), std::nullopt);
        // The three cases get data00, data02 and data12, so no case starts from progress another
        // one saved.
        options.dataDir = (dir / ("data" + std::to_string(c.taught) + std::to_string(c.words.size()))).string();
        Simulation sim(options);
        ASSERT_EQ(sim.error(), "");
        ASSERT_TRUE(sim.Start());
        // With the tutorial off, a null instance and an idle one at step 0 both pass.
        const Help* help = Help::instance.get();
        EXPECT_EQ(help && help->help, c.taught) << c.words.size();
        EXPECT_EQ(help ? help->step : 0, c.taught ? 1 : 0);
    }
    SimOptions bad;
    // ParseSimArgs returns nullopt on success, so a value here means "yes" was refused.
    EXPECT_NE(ParseSimArgs({"--level", "1", "--tutorial", "yes"}, bad), std::nullopt);
    fs::remove_all(dir);
}
