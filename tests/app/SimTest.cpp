// `tapfall sim`: the built binary's JSON lines, its refusals and errors, and that a run replays
// exactly; then the driver in-process, where the settle rule can be watched frame by frame.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Sim.h"
#include "board/Node.h"
#include "board/itemGrid.h"
#include "model/Item.h"
#include "platform/Files.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "support/LevelBuilder.h"
#include "support/RunBinary.h"
#include "support/UnplayableLevels.h"

namespace {
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Adds JSON reading to a captured run. An index past the last printed line yields a null value, so
// a test that gets too few lines fails on a comparison instead of reading outside the vector. A
// line that is not JSON makes the parse throw, which gtest reports as a failure of that test.
struct Output : BinaryRun {
    Json Line(size_t k) const { return k < out.size() ? Json::parse(out[k]) : Json(); }
};

// The ordered JSON type keeps fields as they stood in the text, so comparing this list with an
// expected one checks the printed order of the fields as well as their names.
std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) keys.push_back(key);
    return keys;
}

// Every row holds `columns` integers.
void ExpectGrid(const Json& grid, int rows, int columns) {
    // These assertions return from this helper alone, not from the calling test. They stop the
    // loops from indexing a value of the wrong shape, while the caller carries on with its next
    // check.
    ASSERT_TRUE(grid.is_array());
    ASSERT_EQ(grid.size(), size_t(rows));
    for (const Json& row : grid) {
        ASSERT_TRUE(row.is_array());
        ASSERT_EQ(row.size(), size_t(columns));
        for (const Json& cell : row) EXPECT_TRUE(cell.is_number_integer());
    }
}

// A cell whose piece has a neighbour of its own kind: a tap there clears a group.
std::string CellWithGroup(const Json& board) {
    // Looking right and down is enough. The scan goes row by row from the top left, so a pair is
    // found from its upper or left member: for a pair at 0,1 and 1,1 the match comes at 0,1
    // through `below`.
    for (size_t i = 0; i < board.size(); ++i)
        for (size_t j = 0; j < board[i].size(); ++j) {
            const int kind = board[i][j];
            const bool right = j + 1 < board[i].size() && board[i][j + 1] == kind;
            const bool below = i + 1 < board.size() && board[i + 1][j] == kind;
            // Empty cells are printed as -1, and two of them side by side would compare equal, so
            // the kind must be positive. The text returned has the "row,column" form that --taps
            // takes.
            if (kind > 0 && (right || below)) return std::to_string(i) + "," + std::to_string(j);
        }
    // No pair on the board. An empty --taps is itself valid and would make no tap, so the caller
    // has to check for this before using the result.
    return "";
}

// Fixture for the tests that run the built binary. Calls within one test share the scratch folder
// but are separate processes, so what two of them have in common comes from their arguments, the
// environment or files.
class Sim : public ScratchFolderTest {
protected:
    Output Call(const std::vector<std::string>& args) {
        std::vector<std::string> words{"sim"};
        words.insert(words.end(), args.begin(), args.end());
        return Output{RunTapfall(words, dir)};
    }

    // A bad use: status 2, one line on stderr, nothing on stdout.
    void ExpectRefused(const std::vector<std::string>& args) {
        std::string words;
        for (const auto& a : args) words += " " + a;
        // The checks below sit on the same lines for dozens of callers; the trace puts the refused
        // command into a failure message so the case can be told apart.
        SCOPED_TRACE("sim" + words);
        const Output r = Call(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.out.empty());
        // Has to stop here on a wrong count, because the next line reads the first element. That
        // line then tests a prefix: rfind with position 0 can match at the very start and nowhere
        // else.
        ASSERT_EQ(r.err.size(), 1u);
        EXPECT_EQ(r.err[0].rfind("tapfall sim: ", 0), 0u) << r.err[0];
    }
};

TEST_F(Sim, TheFirstLineDescribesTheLevelBeforeAnyTap) {
    const Output r = Call({"--level", "999", "--seed", "7"});
    // Standard error may be empty even when the status is wrong, so the message looks before it
    // takes the first line.
    ASSERT_EQ(r.status, 0) << (r.err.empty() ? "" : r.err[0]);
    EXPECT_TRUE(r.err.empty());
    ASSERT_EQ(r.out.size(), 2u) << "the first line and the result";
    const Json first = r.Line(0);
    EXPECT_EQ(Keys(first),
              (std::vector<std::string>{"level", "seed", "rows", "columns", "moveLeft", "targetLeft", "board"}));
    EXPECT_EQ(first["level"], 999);
    EXPECT_EQ(first["seed"], 7);
    EXPECT_EQ(first["rows"], 9);
    EXPECT_EQ(first["columns"], 9);
    EXPECT_EQ(first["moveLeft"], 25);
    EXPECT_EQ(first["targetLeft"], Json::parse("[30,2000,0,0]"));
    ExpectGrid(first["board"], 9, 9);
    for (const Json& row : first["board"])
        for (const Json& cell : row) EXPECT_GT(cell.get<int>(), 0) << "every cell of the test level holds a piece";

    // With no taps and no bot the result line follows the first line directly. The level is still
    // open, so the score is zero and the 25 moves are untouched.
    const Json result = r.Line(1);
    EXPECT_EQ(Keys(result), (std::vector<std::string>{"result", "score", "star", "moveLeft", "targetLeft"}));
    EXPECT_EQ(result["result"], "unfinished");
    EXPECT_EQ(result["score"], 0);
    EXPECT_EQ(result["moveLeft"], 25);
}

TEST_F(Sim, ATapThatClearsAGroupSpendsAMoveAndReportsTheSettledBoard) {
    // A first run without taps reveals what seed 7 deals, and the second run taps a group found on
    // it. This depends on the deal being repeatable, which is checked below before the tap's own
    // line is read.
    const Json board = Call({"--level", "999", "--seed", "7"}).Line(0)["board"];
    const std::string cell = CellWithGroup(board);
    ASSERT_FALSE(cell.empty()) << "a random board of four colours has a group";

    const Output r = Call({"--level", "999", "--seed", "7", "--taps", cell});
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.out.size(), 3u);
    EXPECT_EQ(r.Line(0)["board"], board) << "the same seed deals the same board";
    const Json tap = r.Line(1);
    EXPECT_EQ(Keys(tap), (std::vector<std::string>{"tap", "accepted", "moveLeft", "score", "targetLeft", "state",
                                                   "board", "next"}));
    // Turns the argument text back into numbers, because the output gives the cell as a JSON
    // array: "3,4" on the command line is printed as [3,4].
    const auto comma = cell.find(',');
    EXPECT_EQ(tap["tap"], Json::array({std::stoi(cell.substr(0, comma)), std::stoi(cell.substr(comma + 1))}));
    EXPECT_EQ(tap["accepted"], true);
    EXPECT_EQ(tap["moveLeft"], 24);
    EXPECT_GT(tap["score"].get<int>(), 0);
    EXPECT_EQ(tap["state"], "WAITING_USER_SWAP");
    ExpectGrid(tap["board"], 9, 9);
    ExpectGrid(tap["next"], 9, 9);
    EXPECT_NE(tap["board"], board);
    for (const Json& row : tap["board"])
        for (const Json& cell : row) EXPECT_GT(cell.get<int>(), 0) << "settled: fallen and refilled";
    EXPECT_EQ(r.Line(2)["moveLeft"], 24);
}

TEST_F(Sim, TapsTheBoardDoesNotTakeAreReportedAndStillCount) {
    // Outside the board, then an empty cell: no piece there, no move spent.
    const std::string level = Write("holes.json", LevelBuilder("B B R / . G Y").Set("moves", 5).Text());
    // Two taps lie outside the board, one of them with a negative row, and one hits the hole at
    // 1,0. The fourth takes the blue pair. Four taps with the first line and the result make the
    // six lines expected below.
    const Output r = Call({"--level", level, "--stage", "4", "--taps", "7,7 1,0 -1,2 0,0"});
    ASSERT_EQ(r.status, 0) << (r.err.empty() ? "" : r.err[0]);
    ASSERT_EQ(r.out.size(), 6u);
    EXPECT_EQ(r.Line(0)["level"], 4);
    // Shows how pieces appear as numbers: here B is 3, R is 19, G is 7 and Y is 23, with -1 for
    // the hole. The level number is the 4 given by --stage.
    EXPECT_EQ(r.Line(0)["board"], Json::parse("[[3,3,19],[-1,7,23]]"));
    for (size_t k : {1u, 2u, 3u}) {
        EXPECT_EQ(r.Line(k)["accepted"], false) << r.out[k];
        EXPECT_EQ(r.Line(k)["moveLeft"], 5);
    }
    EXPECT_EQ(r.Line(4)["accepted"], true);
    EXPECT_EQ(r.Line(4)["moveLeft"], 4);
}

TEST_F(Sim, TheLastMoveEndsTheLevelInTheResultPopup) {
    // No targets: the last move wins. A score target out of reach: it loses. The winning board
    // holds a pair, so no dead-board recolouring finds the targets met and starts the bonus play.
    const std::string win = Write("win.json", LevelBuilder("B B / R Y").Set("moves", 1).Set("target_1", "0").Text());
    // The first tap spends the single move and wins. The second is made on a finished level and
    // still gets a line of its own, so there are four lines and the result is at index 3.
    Output r = Call({"--level", win, "--taps", "0,0 0,1"});
    ASSERT_EQ(r.out.size(), 4u);
    EXPECT_EQ(r.Line(1)["accepted"], true);
    EXPECT_EQ(r.Line(1)["state"], "OPENING_POPUP");
    EXPECT_EQ(r.Line(2)["accepted"], false) << "the level is over";
    EXPECT_EQ(r.Line(3)["result"], "won");
    EXPECT_EQ(r.Line(3)["moveLeft"], 0);

    // One move against a target of 1000 cannot succeed, and the result must show that amount still
    // open in the first slot.
    const std::string lose = Write("lose.json", LevelBuilder("B G / R Y").Set("moves", 1).Text());
    r = Call({"--level", lose, "--taps", "0,0"});
    ASSERT_EQ(r.out.size(), 3u);
    EXPECT_EQ(r.Line(2)["result"], "lost");
    EXPECT_EQ(r.Line(2)["targetLeft"], Json::parse("[1000,0,0,0]"));
}

TEST_F(Sim, BadArgumentsAreOneLineAndStatusTwo) {
    ExpectRefused({});
    ExpectRefused({"--level"});
    ExpectRefused({"--level", "999", "--bogus"});
    ExpectRefused({"--level", "999", "--seed", "seven"});
    ExpectRefused({"--level", "999", "--seed", "-1"});
    ExpectRefused({"--level", "999", "--seed", "1", "--seed", "2"});
    // The three malformed lists are a wrong separator, a third number, and a space inside a pair.
    // Whitespace parts one tap from the next, so "8, 0" reads as the two incomplete taps "8," and
    // "0".
    ExpectRefused({"--level", "999", "--taps", "8;0"});
    ExpectRefused({"--level", "999", "--taps", "8,0,1"});
    ExpectRefused({"--level", "999", "--taps", "8, 0"});
    // --stage gives a level number to a level read from a file, as in the tests above; a level
    // chosen by number already has one.
    ExpectRefused({"--level", "999", "--stage", "3"});
    ExpectRefused({"--level", "x.json", "--stage", "three"});
    ExpectRefused({"--level", "999", "--data-dir", ""});
    ExpectRefused({"--level", "999", "--bot", "clever"});
    // From here on the options are well formed but do not go together: a bot picks its own taps,
    // --runs needs a bot, and --jobs needs --runs. A shared --data-dir is refused for many runs,
    // which use a fresh folder for each run.
    ExpectRefused({"--level", "999", "--bot", "greedy", "--taps", "0,0"});
    ExpectRefused({"--level", "999", "--runs", "3"});
    ExpectRefused({"--level", "999", "--bot", "greedy", "--runs", "0"});
    ExpectRefused({"--level", "999", "--bot", "greedy", "--runs", "3", "--jobs", "0"});
    ExpectRefused({"--level", "999", "--bot", "greedy", "--jobs", "2"});
    ExpectRefused({"--level", "999", "--bot", "greedy", "--runs", "3", "--data-dir", "d"});
}

TEST_F(Sim, ALevelThatCannotBePlayedIsOneLineAndStatusTwo) {
    ExpectRefused({"--level", "123456"});
    // With several runs and workers the fault must still be told once, not once per run or per
    // worker.
    ExpectRefused({"--level", "123456", "--bot", "greedy", "--runs", "3", "--jobs", "2"});
    ExpectRefused({"--level", "0"});
    ExpectRefused({"--level", (dir / "missing.json").string()});
    // Checked by hand rather than through ExpectRefused, because the message must also name the
    // file and the expected fault. Only the beginning is compared, so a message may add detail
    // after the fault.
    for (const UnplayableLevel& c : UnplayableLevels()) {
        const std::string file = Write(c.name, c.text);
        const Output r = Call({"--level", file});
        EXPECT_EQ(r.status, 2) << c.name;
        EXPECT_TRUE(r.out.empty()) << c.name;
        ASSERT_EQ(r.err.size(), 1u) << c.name;
        EXPECT_EQ(r.err[0].rfind("tapfall sim: " + file + ": " + c.fault, 0), 0u) << r.err[0];
    }
}

TEST_F(Sim, TheSameArgumentsPrintTheSameLines) {
    const std::vector<std::string> args = {"--level", "999", "--seed", "7", "--taps", "8,0 8,1 7,4 4,4 0,8 8,8"};
    const Output a = Call(args);
    const Output b = Call(args);
    ASSERT_EQ(a.status, 0);
    // Six taps plus the first line and the result. The count also guards against two runs that
    // match merely because both printed nothing.
    ASSERT_EQ(a.out.size(), 8u);
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(a.err, b.err);

    std::vector<std::string> other = args;
    // Index 3 is the value after --seed: the list starts with --level, 999, --seed. Adding an
    // option ahead of it would move this position.
    other[3] = "8";
    const Output c = Call(other);
    ASSERT_EQ(c.out.size(), 8u);
    EXPECT_NE(c.Line(0)["board"], a.Line(0)["board"]) << "another seed deals another board";
}

TEST_F(Sim, AGivenDataFolderIsUsedAndKept) {
    const fs::path data = dir / "data";
    const std::string level = Write("win.json", LevelBuilder("B G / R Y").Set("moves", 1).Set("target_1", "0").Text());
    const Output r = Call({"--level", level, "--stage", "3", "--taps", "0,0", "--data-dir", data.string()});
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.Line(2)["result"], "won");
    EXPECT_TRUE(fs::is_directory(data));
    EXPECT_FALSE(fs::is_empty(data)) << "the won level's progress is saved there";
}

// Nothing is heard headless, so nothing is synthesised: production would leave its cache behind.
TEST_F(Sim, MakesNoSoundsAndWritesNoSoundCache) {
    const fs::path data = dir / "data", cache = dir / "cache";
    const char* previous = std::getenv("XDG_CACHE_HOME");
    // Copied into a string because setenv may invalidate the pointer that getenv returned. The
    // pointer itself is used later just to tell a variable that was unset from one that was empty.
    const std::string kept = previous ? previous : "";
    ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    const Output r = Call({"--level", "999", "--seed", "3", "--bot", "greedy", "--data-dir", data.string()});
    // Checking a level is a second command that runs without sound, so it is held to the same rule
    // while the cache variable still points into the scratch folder.
    const BinaryRun check =
        RunTapfall({"level", "check", std::string(TAPFALL_SOURCE_ASSETS) + "/Levels/999.json"}, dir);
    // Restored before the first assertion. An ASSERT that fails leaves the test at once, and the
    // changed variable would then reach later tests in this process and the binaries they start.
    if (previous)
        ::setenv("XDG_CACHE_HOME", kept.c_str(), 1);
    else
        ::unsetenv("XDG_CACHE_HOME");
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(check.status, 0);
    EXPECT_FALSE(fs::exists(data / "sounds.cache"));
    EXPECT_FALSE(fs::exists(cache / "tapfall" / "sounds.cache"));
}

// ---- Bots ----

TEST_F(Sim, ABotPlaysTheLevelToItsEndOneLinePerMove) {
    const Output r = Call({"--level", "999", "--seed", "5", "--bot", "random"});
    ASSERT_EQ(r.status, 0) << (r.err.empty() ? "" : r.err[0]);
    ASSERT_GE(r.out.size(), 3u);
    int moves = r.Line(0)["moveLeft"];
    // Runs over the tap lines alone: index 0 is the first line, and the condition k + 1 < size
    // leaves out the result at the end.
    for (size_t k = 1; k + 1 < r.out.size(); ++k) {
        const Json tap = r.Line(k);
        EXPECT_EQ(tap["accepted"], true) << "a bot taps only where a tap is taken: " << r.out[k];
        // Counts down before comparing, so with 25 moves at the start the first tap must report
        // 24. Together with the accepted check this means a bot spends exactly one move per line.
        EXPECT_EQ(tap["moveLeft"], --moves);
    }
    const Json result = r.Line(r.out.size() - 1);
    EXPECT_NE(result["result"], "unfinished") << "a bot plays until the level is won or lost";
    EXPECT_EQ(r.out, Call({"--level", "999", "--seed", "5", "--bot", "random"}).out) << "and replays exactly";
}

TEST_F(Sim, ManyRunsPrintOneLinePerSeedAndASummaryWhateverTheWorkers) {
    const std::vector<std::string> args = {"--level", "999", "--seed", "10", "--bot", "greedy", "--runs", "5"};
    std::vector<std::string> one = args, three = args;
    one.insert(one.end(), {"--jobs", "1"});
    three.insert(three.end(), {"--jobs", "3"});
    const Output a = Call(one);
    ASSERT_EQ(a.status, 0) << (a.err.empty() ? "" : a.err[0]);
    // With --runs the output has one line per run and no lines for single taps: five runs and the
    // summary make six.
    ASSERT_EQ(a.out.size(), 6u);
    // Workers may finish in a different order, yet the lines must come out in seed order and the
    // summary must be the same to the last digit.
    EXPECT_EQ(Call(three).out, a.out) << "the worker count changes nothing";

    int won = 0;
    double score = 0, movesLeft = 0;
    for (size_t k = 0; k < 5; ++k) {
        const Json run = a.Line(k);
        EXPECT_EQ(Keys(run), (std::vector<std::string>{"seed", "result", "score", "star", "moveLeft", "targetLeft",
                                                       "taps", "movesLeftOnWin"}));
        EXPECT_EQ(run["seed"], 10 + k);
        EXPECT_NE(run["result"], "unfinished");
        score += run["score"].get<double>();
        if (run["result"] == "won") {
            ++won;
            ASSERT_TRUE(run["movesLeftOnWin"].is_number_integer()) << a.out[k];
            // The moves are counted when the targets are met, before the bonus play that ends a
            // won level. Meeting them on the 18th tap leaves 7, and 7 + 18 gives the level's 25.
            EXPECT_EQ(run["movesLeftOnWin"].get<int>() + run["taps"].get<int>(), 25)
                << "moves left when targets were met";
            movesLeft += run["movesLeftOnWin"].get<double>();
        } else {
            EXPECT_TRUE(run["movesLeftOnWin"].is_null());
        }
    }
    const Json summary = a.Line(5);
    EXPECT_EQ(Keys(summary), (std::vector<std::string>{"runs", "won", "winRate", "meanScore", "meanMovesLeftOnWin"}));
    EXPECT_EQ(summary["runs"], 5);
    EXPECT_EQ(summary["won"], won);
    // The summary is recomputed from the run lines. Three wins of five, for example, must give a
    // rate of 0.6, while the mean score is taken over lost runs too.
    EXPECT_DOUBLE_EQ(summary["winRate"].get<double>(), won / 5.0);
    EXPECT_DOUBLE_EQ(summary["meanScore"].get<double>(), score / 5);
    // Both outcomes are needed here: a win so that the division by `won` below is defined, a loss
    // so that the null branch in the loop has been exercised. A rule change that makes these seeds
    // all win or all lose calls for other seeds.
    ASSERT_GT(won, 0) << "these seeds win some runs and lose others";
    ASSERT_LT(won, 5);
    EXPECT_DOUBLE_EQ(summary["meanMovesLeftOnWin"].get<double>(), movesLeft / won);

    // Runs that are all lost have no moves left on a win to average.
    const std::string lose =
        Write("lose.json", LevelBuilder("B B / R Y").Set("moves", 1).Set("target_1", "1,1000").Text());
    const Output lost = Call({"--level", lose, "--bot", "greedy", "--runs", "2"});
    ASSERT_EQ(lost.status, 0) << (lost.err.empty() ? "" : lost.err[0]);
    ASSERT_EQ(lost.out.size(), 3u);
    const Json none = lost.Line(2);
    EXPECT_EQ(none["won"], 0);
    EXPECT_DOUBLE_EQ(none["winRate"].get<double>(), 0.0);
    // Null and not zero, since zero would read as wins that had no moves to spare. The win rate
    // above stays a number, because its divisor is the number of runs.
    EXPECT_TRUE(none["meanMovesLeftOnWin"].is_null()) << lost.out[2];
    EXPECT_TRUE(lost.Line(0)["movesLeftOnWin"].is_null());
}

TEST_F(Sim, ABotOnABoardThatCanNeverPairEndsLostWithoutTapping) {
    // One cell: recolouring never makes a pair and there is no neighbour to forge one with.
    const std::string level = Write("lone.json", LevelBuilder("B").Set("moves", 3).Text());
    for (const char* bot : {"greedy", "random"}) {
        const Output r = Call({"--level", level, "--bot", bot});
        ASSERT_EQ(r.status, 0) << (r.err.empty() ? "" : r.err[0]);
        // The first line and the result, with no tap line between them. The three moves are still
        // there at the end, so the loss comes from having nothing to tap and not from running out.
        ASSERT_EQ(r.out.size(), 2u) << bot;
        EXPECT_EQ(r.Line(1)["result"], "lost");
        EXPECT_EQ(r.Line(1)["moveLeft"], 3);
    }
}

// ---- In-process: the driver's own rule for a settled move ----

class SimDriver : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override {
        // The simulation goes first, while the data folder it was given still exists.
        sim.reset();
        fs::remove_all(dir);
    }
    // Builds and starts a simulation from a level written to the test's folder. The returned
    // reference is valid until `sim` is reset or replaced. The assignment below constructs the new
    // simulation before it destroys the old one, so a test that loads twice must call sim.reset()
    // first.
    Simulation& Load(const LevelBuilder& level, std::uint64_t seed = 1, double stuckSeconds = 0) {
        std::ofstream(dir / "level.json") << level.Text();
        SimOptions options;
        options.level = (dir / "level.json").string();
        options.seed = seed;
        options.stuckSeconds = stuckSeconds;
        options.dataDir = (dir / "data").string();
        sim = std::make_unique<Simulation>(options);
        // EXPECT is used because a gtest ASSERT can stand only in a function returning void, and
        // this one returns a reference.
        EXPECT_EQ(sim->error(), "");
        EXPECT_TRUE(sim->Start());
        return *sim;
    }

    // The process id keeps test processes running at the same time out of each other's folders.
    const fs::path dir = fs::temp_directory_path() / ("tapfall-sim-driver-" + std::to_string(::getpid()));
    std::unique_ptr<Simulation> sim;
};

TEST_F(SimDriver, ArgumentsAreReadAsTheyAreWritten) {
    SimOptions o;
    // The seed is the largest 64-bit value. The taps are set off by leading, trailing and tab
    // whitespace, and a negative column is accepted here: it is the board that turns such a tap
    // down, not the parser.
    EXPECT_EQ(ParseSimArgs({"--level", "12", "--seed", "18446744073709551615", "--taps", " 1,2\t3,-4 "}, o),
              std::nullopt);
    EXPECT_EQ(o.level, "12");
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    ASSERT_EQ(o.taps.size(), 2u);
    EXPECT_EQ(o.taps[1].row, 3);
    EXPECT_EQ(o.taps[1].column, -4);
    // The same options object is parsed into again, so an empty list has to leave no trace of the
    // two taps read before.
    EXPECT_EQ(ParseSimArgs({"--level", "a/b.json", "--stage", "7", "--taps", ""}, o), std::nullopt);
    EXPECT_EQ(o.stage, 7);
    EXPECT_TRUE(o.taps.empty());
    // One more than the largest seed. It must be refused, not wrapped round to 0.
    EXPECT_NE(ParseSimArgs({"--level", "1", "--seed", "18446744073709551616"}, o), std::nullopt);
    EXPECT_EQ(ParseSimArgs({"--level", "3", "--bot", "rollout", "--rollouts", "9"}, o), std::nullopt);
    EXPECT_EQ(o.bot, BotKind::Rollout);
    EXPECT_EQ(o.rollouts, 9);
    EXPECT_NE(ParseSimArgs({"--level", "3", "--bot", "greedy", "--rollouts", "9"}, o), std::nullopt)
        << "a budget only the rollout bot spends";
    EXPECT_NE(ParseSimArgs({"--level", "3", "--bot", "rollout", "--rollouts", "0"}, o), std::nullopt);
}

TEST_F(SimDriver, AMoveIsReportedOnlyOnceNothingIsLeftToHappen) {
    Simulation& s = Load(LevelBuilder("B B R G / Y G Y B / R R B Y").Set("moves", 5));
    const itemGrid& board = *s.board();
    EXPECT_TRUE(AcceptsTaps(board));
    // Must be read before the tap. MoveSettled judges the board against this count, so one read
    // afterwards would no longer mark the state the tap started from.
    const int decisions = board.decisionsTaken;
    // Tap returns when the move has run its course, which is why the board can be checked straight
    // away. TapCell, used further down, leaves it to the test to step the world.
    ASSERT_TRUE(s.Tap({0, 0}));
    EXPECT_TRUE(MoveSettled(board, decisions));
    EXPECT_EQ(board.destroyingItems + board.droppingItems + board.flyingItems, 0);
    EXPECT_FALSE(board.lockSwap);
    EXPECT_EQ(board.moveLeft, 4);
    for (int i = 0; i < board.Rows(); ++i)
        for (int j = 0; j < board.Columns(); ++j) EXPECT_TRUE(board.GetNode(i, j)->item) << i << "," << j;
    EXPECT_TRUE(AcceptsTaps(board)) << "the next tap is taken at once";
}

// The end of a level may run far longer than any fixed wait (a large board's bonus play takes
// minutes of game time); the driver waits for as long as the board keeps changing.
TEST_F(SimDriver, ALevelWhoseTargetsAreMetIsWaitedOnUntilItsWinHoweverLongTheEnd) {
    // The bound on waiting, in seconds of game time, is kept small so that the end of this level
    // runs well past it: the last check asks for more than 3 * 3 = 9 seconds between meeting the
    // targets and the win.
    const double stuck = 3;
    Simulation& s = Load(LevelBuilder("? ? ? ? ? ? / ? ? ? ? ? ? / ? ? ? ? ? ? / ? ? ? ? ? ? / ? ? ? ? ? ?")
                             .Set("moves", 40)
                             .Set("target_1", "2,2,1")
                             .Set("target_2", ""),
                         1, stuck);
    Bot bot(BotKind::Greedy, 1);
    std::optional<double> metAt;
    s.onFrame = [&](const itemGrid& board) {
        // Keeps the first frame at which the targets are met; later frames find the time already
        // set and leave it alone.
        if (!metAt && board.IsLevelCompleted()) metAt = s.world()->time();
    };
    s.PlayBot(bot);
    EXPECT_EQ(s.Finish(), SimResult::Won);
    ASSERT_TRUE(metAt);
    ASSERT_TRUE(s.movesLeftAtTargetsMet());
    // More than 30 of the 40 moves must be left over, which gives the ending enough to play
    // through to outlast the bound.
    EXPECT_GT(*s.movesLeftAtTargetsMet(), 30);
    EXPECT_GT(s.world()->time() - *metAt, 3 * stuck) << "the end outlasted the stuck bound several times over";
}

// Frame by frame: the pop and the fall come and go before the move counts as settled, and the
// board reported then is the board that stays.
TEST_F(SimDriver, AMoveSettlesOnlyAfterItsPiecesHaveBlastedFallenAndRefilled) {
    Simulation& s = Load(LevelBuilder("B R G Y / B G Y R / B B R G").Set("moves", 5));
    itemGrid& board = *s.board();
    World& world = *s.world();
    const int decisions = board.decisionsTaken;
    ASSERT_TRUE(s.TapCell({2, 0}));
    // Read once before the first step, because the pop may already have begun with the tap. The
    // loop then remembers both stages, as the counters are back at zero by the time the move
    // settles.
    bool popped = board.destroyingItems > 0, fell = false;
    int frames = 0;
    // The frame limit turns a board that does not settle into a failed assertion instead of a test
    // that hangs.
    while (!MoveSettled(board, decisions) && frames < 600) {
        world.Step();
        ++frames;
        popped = popped || board.destroyingItems > 0;
        fell = fell || board.droppingItems > 0;
    }
    ASSERT_LT(frames, 600) << "the move never settled";
    EXPECT_TRUE(popped);
    EXPECT_TRUE(fell);
    EXPECT_FALSE(board.lockSwap);
    EXPECT_EQ(board.moveLeft, 4);
    std::vector<int> kinds;
    for (int i = 0; i < board.Rows(); ++i)
        for (int j = 0; j < board.Columns(); ++j) {
            const Item* piece = board.GetNode(i, j)->item.get();
            ASSERT_TRUE(piece) << "cell " << i << "," << j << " was not refilled";
            kinds.push_back(static_cast<int>(piece->type));
        }
    world.RunFor(3.0);  // the idle chain goes on; nothing on this board changes
    std::vector<int> later;
    for (int i = 0; i < board.Rows(); ++i)
        for (int j = 0; j < board.Columns(); ++j) later.push_back(static_cast<int>(board.GetNode(i, j)->item->type));
    EXPECT_EQ(later, kinds);
}

// ---- In-process: what the bots choose ----

struct GreedyCase {
    const char* name;
    const char* pieces;
    std::vector<std::pair<const char*, const char*>> targets;  // property, value
    SimCell expected;
};

// Inherits Load and the clean-up, so a case gets its own folder and simulation.
class GreedyChoice : public SimDriver, public ::testing::WithParamInterface<GreedyCase> {};

TEST_P(GreedyChoice, TakesTheTapThatMostReducesTheOpenTargets) {
    const GreedyCase& c = GetParam();
    LevelBuilder level(c.pieces);
    level.Set("moves", 5);
    for (const auto& [property, value] : c.targets) level.Set(property, value);
    Simulation& s = Load(level);
    Bot bot(BotKind::Greedy, 1);
    // Choose just names a cell and makes no tap, so the board is the one dealt. No foresight is
    // set: greedy decides from the board as it stands.
    EXPECT_EQ(bot.Choose(*s.board()), std::optional<SimCell>(c.expected));
}

// Worked from the fourth case: the blue pair beside the marshmallow clears 1 of 1, a whole share,
// while the red pair clears 2 of 10, a fifth. In the third case both groups have two pieces, so
// the tie goes to the red one at 0,2, ahead of the blue one at 1,0.
INSTANTIATE_TEST_SUITE_P(
    Cases, GreedyChoice,
    ::testing::Values(
        GreedyCase{"a red pair over a larger blue group for a red target",
                   "B B B Y / R R G Y / P O P O",
                   {{"target_1", "2,2,5"}},
                   {1, 0}},
        GreedyCase{
            "the largest group for a score target", "B B B Y / R R G Y / P O P O", {{"target_1", "1,1000"}}, {0, 0}},
        GreedyCase{
            "no targets: the largest group, then the lowest cell", "G Y R R / B B P O", {{"target_1", "0"}}, {0, 2}},
        GreedyCase{"each target weighs its share: one marshmallow of one beats two reds of ten",
                   "B B M / R R O / Y G P",
                   {{"target_1", "3,1"}, {"target_2", "2,10,5"}},
                   {0, 0}},
        GreedyCase{"a column breaker reaching two marshmallows beats a pair",
                   "red_column B B / M G Y / M O P",
                   {{"target_1", "3,2"}},
                   {0, 0}},
        GreedyCase{"a met target counts for nothing",
                   "B B B Y / R R G Y / P O P O",
                   {{"target_1", "2,0,5"}, {"target_2", "1,1000"}},
                   {0, 0}}),
    [](const auto& info) {
        // Gtest accepts letters, digits and underscores in a test name, so "no targets: the"
        // becomes "no_targets__the". Case names must still differ after this replacement.
        std::string name;
        for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST_F(SimDriver, TheRandomBotTapsOnlyGroupsAndSpecialPiecesAndEachOfThem) {
    Simulation& s = Load(LevelBuilder("B B R / G Y O / red_column P G").Set("moves", 5));
    // Both members of the blue pair are listed, then the column breaker, which needs no neighbour
    // of its kind. The order is row by row.
    const std::vector<SimCell> playable = {{0, 0}, {0, 1}, {2, 0}};
    EXPECT_EQ(PlayableCells(*s.board()), playable);
    // The two bots take turns on the same board, so they agree only if neither one's draws disturb
    // the other's.
    Bot bot(BotKind::Random, 3), again(BotKind::Random, 3);
    std::map<std::pair<int, int>, int> seen;
    for (int k = 0; k < 300; ++k) {
        const std::optional<SimCell> cell = bot.Choose(*s.board());
        ASSERT_TRUE(cell);
        EXPECT_EQ(again.Choose(*s.board()), cell) << "the same seed chooses the same cells";
        seen[{cell->row, cell->column}] += 1;
    }
    ASSERT_EQ(seen.size(), 3u);
    // An even draw gives about 100 of the 300 choices to each of the three cells. The limit of 60
    // leaves room for chance, and the fixed seed makes the outcome repeatable.
    for (const auto& [cell, times] : seen) EXPECT_GT(times, 60) << cell.first << "," << cell.second;
}

}  // namespace

namespace {
// Cases the greedy forecast cannot see and a look at the settled board can: where the toy falls.
TEST_F(SimDriver, TheLookaheadBotSeesAToyFallIntoItsBoxWhereGreedyTakesTheBiggerGroup) {
    // The green column under the toy is the only tap that brings it to the box in one move; the red
    // block is bigger.
    const LevelBuilder level = LevelBuilder("collectible_1 B R R / G B R R / G Y R R / G Y O B")
                                   .Set("moves", 1)
                                   .Set("target_1", "5,1,1")
                                   .Set("collectible_signs", "0");
    // Clearing the three greens drops the toy from row 0 to row 3 of its column, while the red
    // block has six pieces and tempts greedy. With a single move there is no second chance, so the
    // choice decides the result.
    for (BotKind kind : {BotKind::Greedy, BotKind::Lookahead, BotKind::Rollout}) {
        sim.reset();  // one simulation at a time
        Simulation& s = Load(level);
        Bot bot(kind, 1);
        int taps = 0;
        s.PlayBot(bot, [&](SimCell, bool accepted) { taps += accepted ? 1 : 0; });
        EXPECT_EQ(taps, 1);
        EXPECT_EQ(s.Finish(), kind == BotKind::Greedy ? SimResult::Lost : SimResult::Won);
    }
}

TEST_F(SimDriver, LookingAheadLeavesTheRealBoardAsItWas) {
    Simulation& s = Load(LevelBuilder("B B R G / Y G Y B / R R B Y / G G B R").Set("moves", 5));
    // Formats a report of the current board without tapping. The same cell and flag are passed
    // both times, so a difference between the two lines can come only from the simulation's state.
    const auto before = s.TapLine({0, 0}, true);
    Bot bot(BotKind::Lookahead, 1);
    // Calling Choose directly means the foresight must be supplied here, whereas the test above
    // leaves that to PlayBot. The first function plays a candidate cell, the second gives access
    // to the board.
    bot.SetForesee(
        ForkedForesee([&](SimCell cell) { return s.PlayAhead(cell); }, [&]() -> const itemGrid* { return s.board(); }));
    const std::optional<SimCell> choice = bot.Choose(*s.board());
    ASSERT_TRUE(choice);
    EXPECT_EQ(s.TapLine({0, 0}, true), before) << "the copies played forward, not the board";
    EXPECT_TRUE(AcceptsTaps(*s.board()));
}

// Once no tap takes anything off a target, the looking bots try the groups nearest what is still
// wanted: here the caged yellow in the corner, which only a tap beside it can open.
TEST_F(SimDriver, TheDistanceToWhatATargetStillWantsIsCountedFromTheGroupsNearestMember) {
    Simulation& s = Load(LevelBuilder("B B R G / G Y Y B / R R P P / O G B Y")
                             .Locks(". . . . / . . . . / . . . . / . . . X")
                             .Set("moves", 5)
                             .Set("target_1", "9,1")
                             .Set("target_2", ""));
    const itemGrid& board = *s.board();
    const struct {
        SimCell cell;
        int distance;
    } cases[] = {
        {{2, 3}, 1},  // the purple pair just over the cage, from its right-hand piece
        {{2, 2}, 1},  // the same group from its other piece
        {{1, 1}, 3},  // the yellow pair, three steps from the corner
        {{0, 0}, 5},  // the blue pair at the far corner
    };
    // Distance is rows plus columns from the member nearest the cage at 3,3. For the yellow pair
    // that is 1,2, giving 2 + 1 = 3, although the cell asked about, 1,1, is 4 away itself. For the
    // blue pair it is 0,1, giving 3 + 2 = 5.
    for (const auto& c : cases)
        EXPECT_EQ(DistanceToWanted(board, c.cell), c.distance) << c.cell.row << "," << c.cell.column;
    // This also ends the life of `board` above, which refers into the old simulation and must not
    // be used from here on.
    sim.reset();  // one simulation at a time
    Simulation& done = Load(LevelBuilder("B B R G / G Y Y B").Set("moves", 5).Set("target_1", "1,100"));
    EXPECT_EQ(DistanceToWanted(*done.board(), {1, 1}), kFarAway) << "points want no piece in particular";
}

// A player cannot see what falls in: a copy deals from its probe's own seed, never from the run's
// stream, so the same probe sees the same falls whatever the run has drawn, and other seeds others.
TEST_F(SimDriver, ACopyPlayedForwardDrawsItsRefillsFromItsOwnSeed) {
    Load(LevelBuilder("B B R G / Y G Y B").Set("moves", 5));
    // Plays no move at all: `played` reports whether one random draw came out even, which makes
    // the stream a copy draws from visible. No board is needed for that, hence the null.
    const Foresee foresee =
        ForkedForesee([](SimCell) { return Random::Next() % 2 == 0; }, []() -> const itemGrid* { return nullptr; });
    std::vector<Probe> probes;
    // The cell is the same throughout and just the seed changes, so differences among the 16
    // answers come from the seeds.
    for (std::uint64_t seed = 1; seed <= 16; ++seed) probes.push_back({{0, 0}, seed, 0});
    auto draws = [&] {
        std::vector<bool> seen;
        for (const Foresight& f : foresee(probes)) seen.push_back(f.played);
        return seen;
    };
    Random::InitState(7);
    const std::vector<bool> first = draws();
    // The run's stream now starts elsewhere. Copies that drew from it would be very likely to give
    // a different pattern of 16 answers.
    Random::InitState(8);
    EXPECT_EQ(draws(), first) << "the run's own stream reached a copy";
    // Both outcomes must occur; otherwise a draw that ignored its seed and gave one constant
    // answer would pass the equality check above.
    EXPECT_NE(std::count(first.begin(), first.end(), true), 0);
    EXPECT_NE(std::count(first.begin(), first.end(), false), 0);
}
}  // namespace

TEST_F(Sim, TheLookaheadBotReplaysExactlyWhateverTheWorkers) {
    const std::vector<std::string> args = {"--level", "999", "--seed", "3", "--bot", "lookahead", "--runs", "3"};
    std::vector<std::string> one = args, three = args;
    one.insert(one.end(), {"--jobs", "1"});
    three.insert(three.end(), {"--jobs", "3"});
    const Output a = Call(one);
    ASSERT_EQ(a.status, 0) << (a.err.empty() ? "" : a.err[0]);
    ASSERT_EQ(a.out.size(), 4u);
    EXPECT_EQ(Call(three).out, a.out);
    // Repeats the single-worker command as well, so that chance differences between two identical
    // calls are caught and not just those caused by the number of workers.
    EXPECT_EQ(Call(one).out, a.out);
}
