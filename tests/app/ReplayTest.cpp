// The window plays what the simulator plays: a seed deals the same board, and a sim's output read
// back replays the same game to the same end.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/FirstScene.h"
#include "app/Replay.h"
#include "app/Sim.h"
#include "board/Node.h"
#include "board/itemGrid.h"
#include "content/Content.h"
#include "model/Item.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "support/RunBinary.h"

namespace {
using Json = nlohmann::ordered_json;

// The kinds of piece on a board, an array of rows from row 0, in the shape of the "board" member
// of a sim's first line so the two compare as whole JSON values. A missing node and a node without
// a piece both give -1: a row with a piece of type 3 and then a hole reads [3,-1].
Json BoardKinds(const itemGrid& board) {
    Json rows = Json::array();
    for (int i = 0; i < board.Rows(); ++i) {
        Json row = Json::array();
        for (int j = 0; j < board.Columns(); ++j) {
            const Node* node = board.GetNode(i, j);
            row.push_back(node && node->item ? static_cast<int>(node->item->type) : -1);
        }
        rows.push_back(row);
    }
    return rows;
}

// A greedy bot's game on the test level, as `tapfall sim` prints it.
std::string SimOutput(std::uint64_t seed) {
    SimOptions options;
    options.level = "999";
    options.seed = seed;
    Simulation sim(options);
    // EXPECT, not ASSERT: gtest's fatal checks return without a value, which a function returning
    // a string cannot do.
    EXPECT_TRUE(sim.error().empty()) << sim.error();
    EXPECT_TRUE(sim.Start());
    std::ostringstream out;
    out << sim.FirstLine().dump() << "\n";
    Bot bot(BotKind::Greedy, seed);
    // The callback writes each tap as it is played, so the lines stand between the first line and
    // the result in playing order.
    sim.PlayBot(bot, [&](SimCell cell, bool accepted) { out << sim.TapLine(cell, accepted).dump() << "\n"; });
    out << sim.ResultLine(sim.Finish()).dump() << "\n";
    return out.str();
}
}  // namespace

TEST(Replay, ASeedDealsTheWindowTheBoardTheSimulatorDeals) {
    RegisterContent();
    for (const std::uint64_t seed : {3u, 11u}) {
        SCOPED_TRACE(seed);
        Json dealt;
        {
            // This world lives only in the inner block: it is gone before the Simulation below
            // builds its own, and only the JSON in `dealt` outlives it.
            World world;
            PlayOptions options;
            options.level = 999;
            options.seed = seed;
            ASSERT_TRUE(world.LoadSceneNow(FirstScene(world, options, "")));
            world.RunFrames(2);
            const itemGrid* board = world.Find("Board")->GetComponent<itemGrid>();
            // Stops at a board without rows, which would otherwise show up only as a puzzling
            // difference in the comparison below.
            ASSERT_GT(board->Rows(), 0);
            dealt = BoardKinds(*board);
        }
        SimOptions options;
        options.level = "999";
        options.seed = seed;
        Simulation sim(options);
        ASSERT_TRUE(sim.Start());
        EXPECT_EQ(dealt, sim.FirstLine()["board"]);
    }
}

TEST(Replay, ASimsOutputPlayedAgainEndsTheSameWay) {
    RegisterContent();
    const std::string output = SimOutput(5);
    SimOptions again;
    // ReplayOptions returns a problem or nothing, so false means that the output was read and
    // `again` filled in.
    ASSERT_FALSE(ReplayOptions(output, "", again));
    EXPECT_EQ(again.level, "999");
    EXPECT_EQ(again.seed, 5u);
    // A game of only a few taps could end alike by chance or by playing nothing, so the comparison
    // below asks for at least four.
    ASSERT_GT(again.taps.size(), 3u);
    Simulation sim(again);
    ASSERT_TRUE(sim.Start());
    // The bot's steps are plain taps, so the cell is enough here; steps with boosters go through
    // Step in the next test.
    for (const SimCell& cell : again.taps) sim.Tap(cell);
    std::istringstream lines(output);
    std::string line, last;
    // The result is the last line printed, so whatever is left in `last` at the end of the loop is
    // the line to match.
    while (std::getline(lines, line))
        if (!line.empty()) last = line;
    EXPECT_EQ(sim.ResultLine(sim.Finish()), Json::parse(last));
}

// Booster steps, begin boosters and taps off the board, some refused: the replay takes every step
// the way the sim did, line for line.
TEST(Replay, BoostersAndOffBoardTapsReplayExactlyAsPrinted) {
    RegisterContent();
    SimOptions options;
    options.level = "999";
    options.seed = 7;
    options.boosters = 1;
    options.begin = {BOOSTER_TYPE::BEGIN_FIVE_MOVES};
    // The order matters: with one booster of a kind in stock, row:4,4 uses the row booster up and
    // row:3,3 has to be refused. The taps at -1,2 and 40,40 lie off the board, and the oven names
    // two cells.
    for (const char* word : {"row:4,4", "-1,2", "0,0", "row:3,3", "single:2,2", "40,40", "oven:0,0:8,8", "5,5"}) {
        SimOptions parsed;
        // Each word goes through the command line's own parser into fresh options, so its step is
        // the first and only one in `parsed`.
        ASSERT_FALSE(ParseSimArgs({"--level", "999", "--taps", word}, parsed)) << word;
        options.taps.push_back(parsed.taps.at(0));
    }
    std::vector<Json> printed;
    {
        Simulation sim(options);
        ASSERT_TRUE(sim.Start());
        printed.push_back(sim.FirstLine());
        // The step is played while the arguments are evaluated, before StepLine runs, so the line
        // describes the run after the step.
        for (const SimStep& step : options.taps) printed.push_back(sim.StepLine(step, sim.Step(step)));
        printed.push_back(sim.ResultLine(sim.Finish()));
    }
    // printed[0] is the first line, so step k stands at k + 1: row:3,3 is step 3 and its line is
    // printed[4]. Without a refused and an accepted step the replay would prove less.
    ASSERT_EQ(printed[4]["accepted"], false) << "the second row booster finds none in stock";
    ASSERT_EQ(printed[1]["accepted"], true);
    std::string output;
    for (const Json& line : printed) output += line.dump() + "\n";

    SimOptions again;
    const auto problem = ReplayOptions(output, "", again);
    ASSERT_FALSE(problem) << *problem;
    Simulation sim(again);
    ASSERT_TRUE(sim.Start());
    EXPECT_EQ(sim.FirstLine(), printed.front());
    for (size_t k = 0; k < again.taps.size(); ++k)
        EXPECT_EQ(sim.StepLine(again.taps[k], sim.Step(again.taps[k])), printed[k + 1]) << "step " << k + 1;
    EXPECT_EQ(sim.ResultLine(sim.Finish()), printed.back());
}

TEST(Replay, OnlyASimsOutputIsTaken) {
    // `ok` says whether ReplayOptions should take the text, that is, return no problem.
    struct Case {
        const char* what;
        std::string text;
        bool ok;
    };
    const std::string first = R"({"level":12,"seed":4,"rows":1,"columns":2})";
    // Off the board and out of range are different things: [-1,2] is a cell the sim can print and
    // is taken, while 2147483648 is one more than a 32-bit int holds and is refused.
    const Case cases[] = {
        {"a run", first + "\n" + R"({"tap":[0,1],"accepted":true})" + "\n" + R"({"result":"won"})", true},
        {"empty", "", false},
        {"not JSON", "hello\n", false},
        {"no seed", R"({"level":12})", false},
        {"a negative seed", R"({"level":12,"seed":-4})", false},
        {"a tap that is no cell", first + "\n" + R"({"tap":"0,1"})", false},
        {"a tap off the board, as the sim prints it", first + "\n" + R"({"tap":[-1,2],"accepted":false})", true},
        {"a tap beyond any number", first + "\n" + R"({"tap":[2147483648,2]})", false},
        {"a booster of no name", first + "\n" + R"({"tap":[0,1],"booster":"hammer"})", false},
        {"an oven without its second cell", first + "\n" + R"({"tap":[0,1],"booster":"oven"})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimOptions out;
        const auto problem = ReplayOptions(c.text, "", out);
        EXPECT_EQ(!problem, c.ok) << problem.value_or("");
    }
    SimOptions fromFile;
    // A level named by the caller takes the place of the one in the output; the number 12 from the
    // first line is still kept, as the stage.
    ASSERT_FALSE(ReplayOptions(first, "mine.json", fromFile));
    EXPECT_EQ(fromFile.level, "mine.json");
    EXPECT_EQ(fromFile.stage, 12);
}

class ReplayWindow : public ScratchFolderTest {};

TEST_F(ReplayWindow, TheWindowReplaysASimRunToAPicture) {
    const BinaryRun sim = RunTapfall({"sim", "--level", "999", "--seed", "2", "--taps", "0,0 4,4 8,8"}, dir);
    ASSERT_EQ(sim.status, 0);
    std::string text;
    // The captured lines come without their line ends, which the replay file needs back.
    for (const auto& l : sim.out) text += l + "\n";
    const std::string file = Write("run.jsonl", text);
    // The game started below inherits these settings, so its window needs neither a screen nor a
    // sound device.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string png = (dir / "replay.png").string();
    const BinaryRun replay = RunTapfall({"--replay", file, "--screenshot", png, "--after", "4"}, dir);
    EXPECT_EQ(replay.status, 0);
    EXPECT_TRUE(std::filesystem::exists(png));
    // A file that is no sim output ends with status 2 and a single line on stderr.
    const BinaryRun bad = RunTapfall({"--replay", Write("bad.jsonl", "nothing\n")}, dir);
    EXPECT_EQ(bad.status, 2);
    ASSERT_EQ(bad.err.size(), 1u);
}
