// Boosters in `tapfall sim`: the steps and options as written, and a run that fires, refuses and
// begins boosters exactly as the window would.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/Sim.h"
#include "board/Node.h"
#include "board/itemGrid.h"
#include "boosters/BoosterKinds.h"
#include "model/Configuration.h"
#include "model/Item.h"
#include "platform/Files.h"
#include "support/LevelBuilder.h"

namespace {
namespace fs = std::filesystem;
using B = BOOSTER_TYPE;

// Checks how the simulator reads its booster words and how a run applies them. The argument tests
// pass word lists to ParseSimArgs and look at the error it returns or the SimOptions it fills. The
// run tests go through Load, which writes a level file into a temporary directory, builds a
// Simulation from it and starts it; they then feed it steps and compare the board, the moves left
// and the stocks. Stocks are read through the booster table rather than from the simulation, so
// they show what a step or the start has spent.
struct ArgsCase {
    const char* what;
    std::vector<std::string> args;
    bool valid;
};
void PrintTo(const ArgsCase& c, std::ostream* os) { *os << c.what; }

// Red and yellow alternating: nothing but a booster clears anything.
std::string Checkers(int n) {
    // Cells whose row and column add up to an even number are red: Checkers(2) gives "R Y / Y R".
    std::string picture;
    for (int i = 0; i < n; ++i) {
        if (i) picture += " / ";
        for (int j = 0; j < n; ++j) picture += std::string(j ? " " : "") + ((i + j) % 2 ? "Y" : "R");
    }
    return picture;
}
}  // namespace

class SimArgs : public ::testing::TestWithParam<ArgsCase> {};

TEST_P(SimArgs, AreReadOrRefused) {
    SimOptions o;
    // The level option comes first in every list, so a case holds just the words it is about.
    std::vector<std::string> args = {"--level", "999"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    // An empty result means the words were read and a value means they were refused, hence the
    // negation before comparing with valid.
    EXPECT_EQ(!ParseSimArgs(args, o).has_value(), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(
    Words, SimArgs,
    ::testing::Values(
        ArgsCase{"every booster step", {"--taps", "single:1,1 row:2,2 column:3,3 rainbow:4,4 oven:0,0:8,8 1,1"}, true},
        ArgsCase{"oven without its second cell", {"--taps", "oven:0,0"}, false},
        ArgsCase{"a second cell for a row", {"--taps", "row:0,0:1,1"}, false},
        ArgsCase{"a begin booster as a step", {"--taps", "moves:1,1"}, false},
        ArgsCase{"an unknown booster", {"--taps", "hammer:1,1"}, false},
        ArgsCase{"boosters count", {"--boosters", "3"}, true},
        ArgsCase{"negative boosters", {"--boosters", "-1"}, false},
        ArgsCase{"begin subset", {"--begin", "bomb,moves"}, true},
        ArgsCase{"begin twice the same", {"--begin", "bomb,bomb"}, false},
        ArgsCase{"begin trailing comma", {"--begin", "moves,"}, false},
        ArgsCase{"bot boosters with a bot", {"--bot", "greedy", "--bot-boosters"}, true},
        ArgsCase{"bot boosters alone", {"--bot-boosters"}, false}),
    [](const ::testing::TestParamInfo<ArgsCase>& info) {
        // GoogleTest accepts no spaces in parameter names, so only letters and digits are kept:
        // "begin subset" becomes "beginsubset". Two cases must still differ once their spaces are
        // gone. The cast is there because isalnum is undefined for negative char values.
        std::string name;
        for (const char* c = info.param.what; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name;
    });

TEST(SimArgsSteps, KeepTheirBoosterAndCells) {
    SimOptions o;
    ASSERT_EQ(ParseSimArgs({"--level", "999", "--taps", "oven:0,1:8,7 row:4,5 2,3", "--begin", "rainbow"}, o),
              std::nullopt);
    // Fatal on purpose: the lines below index the three steps.
    ASSERT_EQ(o.taps.size(), 3u);
    EXPECT_EQ(o.taps[0].booster, B::OVEN_BREAKER);
    EXPECT_EQ(o.taps[0].column, 1);
    EXPECT_EQ(o.taps[0].second.row, 8);
    EXPECT_EQ(o.taps[0].second.column, 7);
    EXPECT_EQ(o.taps[1].booster, B::ROW_BREAKER);
    // A bare "2,3" is a plain tap, so it carries no booster.
    EXPECT_EQ(o.taps[2].booster, B::NONE);
    ASSERT_EQ(o.begin.size(), 1u);
    EXPECT_EQ(o.begin[0], B::BEGIN_RAINBOW_BREAKER);
}

class SimBoosters : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override {
        // The simulation's data directory lies inside dir, so the simulation is destroyed before
        // the directory is removed.
        sim.reset();
        fs::remove_all(dir);
    }
    // Plays the level as number stage with boosters units of each kind in stock; begin lists the
    // boosters ticked before the start. The checks inside are non-fatal because GoogleTest's
    // ASSERT macros cannot be used in a function that returns a value.
    Simulation& Load(const LevelBuilder& level, int stage, int boosters, std::vector<B> begin = {}) {
        // The unnamed stream closes at the end of this statement, so the whole level is on disk
        // before the Simulation opens it.
        std::ofstream(dir / "level.json") << level.Text();
        SimOptions options;
        options.level = (dir / "level.json").string();
        options.stage = stage;
        options.boosters = boosters;
        options.begin = std::move(begin);
        options.dataDir = (dir / "data").string();
        sim = std::make_unique<Simulation>(options);
        EXPECT_EQ(sim->error(), "");
        EXPECT_TRUE(sim->Start());
        return *sim;
    }
    // second matters to the oven, the one booster step written with two cells; other steps leave
    // it at its default.
    static SimStep Step(B type, int r, int c, SimCell second = {}) {
        SimStep step;
        step.row = r;
        step.column = c;
        step.booster = type;
        step.second = second;
        return step;
    }
    // The cell must hold a piece: neither the node nor its item is checked for null.
    int Colour(int r, int c) const { return sim->board()->GetNode(r, c)->item->color; }

    // The process id keeps test processes running side by side out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("tapfall-sim-boosters-" + std::to_string(::getpid()));
    std::unique_ptr<Simulation> sim;
};

// Fired boosters spend no move and one unit each; the line says which booster it was.
TEST_F(SimBoosters, FiredBoostersSpendNoMove) {
    Simulation& s = Load(LevelBuilder(Checkers(5)).Set("moves", 10), 30, 1);
    // The start may recolour a board with no group on it: take the far cell of another colour.
    int far = 4;
    while (far > 0 && Colour(4, far) == Colour(0, 0)) --far;
    // The search runs left along the bottom row from column 4. On an unchanged checkerboard (4,4)
    // is red like (0,0), so it stops at column 3, which is yellow.
    const int near = Colour(0, 0), other = Colour(4, far);
    // The search can also end at column 0 without comparing it. With equal colours the swap below
    // would prove nothing.
    ASSERT_NE(near, other);
    ASSERT_TRUE(s.Step(Step(B::OVEN_BREAKER, 0, 0, {4, far})));
    // The oven exchanges the two pieces, so each cell now shows the colour the other had.
    EXPECT_EQ(Colour(4, far), near);
    EXPECT_EQ(Colour(0, 0), other);
    ASSERT_TRUE(s.Step(Step(B::ROW_BREAKER, 2, 2)));
    EXPECT_EQ(s.board()->moveLeft, 10);
    EXPECT_EQ(FindBooster(B::OVEN_BREAKER)->Stock(), 0);
    EXPECT_EQ(FindBooster(B::ROW_BREAKER)->Stock(), 0);
    EXPECT_GT(s.board()->score, 0);
    // This step is only formatted, not played: the oven stock is already 0, and "accepted" repeats
    // the true passed in.
    const auto line = s.StepLine(Step(B::OVEN_BREAKER, 0, 1, {4, 4}), true);
    EXPECT_EQ(line["booster"], "oven");
    EXPECT_EQ(line["to"], nlohmann::ordered_json::array({4, 4}));
    EXPECT_TRUE(line["accepted"].get<bool>());
}

struct RefusalCase {
    const char* what;
    int stage, boosters;
    B type;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.what; }

class SimRefusal : public SimBoosters, public ::testing::WithParamInterface<RefusalCase> {};

// A booster that cannot fire changes nothing, and the next tap is taken as usual.
TEST_P(SimRefusal, LeavesTheBoardAsItWas) {
    const RefusalCase& c = GetParam();
    // The centre holds a special piece for the refused booster to aim at, and the two reds at the
    // top left form a group for the plain tap afterwards.
    Simulation& s = Load(LevelBuilder("R R Y / Y green_column R / R Y Y").Set("moves", 10), c.stage, c.boosters);
    EXPECT_FALSE(s.Step(Step(c.type, 1, 1)));
    // A refused booster must not stay armed, or the next tap would go to it.
    EXPECT_EQ(s.board()->booster, B::NONE);
    EXPECT_EQ(s.board()->GetNode(1, 1)->item->type, ITEM_TYPE::GreenBox_COLUMN);
    EXPECT_EQ(FindBooster(c.type)->Stock(), c.boosters);
    // A plain tap on the red pair is accepted and costs one move, 10 down to 9.
    EXPECT_TRUE(s.Step(SimStep{{0, 0}}));
    EXPECT_EQ(s.board()->moveLeft, 9);
}

// The last two cases are both played at level 30: one has an empty stock, while the other has a
// unit to spend and is refused because of the piece.
INSTANTIATE_TEST_SUITE_P(Refusals, SimRefusal,
                         ::testing::Values(RefusalCase{"not yet unlocked", 17, 1, B::RAINBOW_BREAKER},
                                           RefusalCase{"none in stock", 30, 0, B::SINGLE_BREAKER},
                                           RefusalCase{"a piece it cannot act on", 30, 1, B::RAINBOW_BREAKER}),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) {
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

// Begin boosters ticked before the board is built, where the level has them unlocked.
TEST_F(SimBoosters, BeginBoostersAreTakenWhereUnlocked) {
    // Level 21 is below 23, where the bomb opens, so two of the three ticked boosters are taken.
    Simulation& s = Load(LevelBuilder(Checkers(5)).Set("moves", 10), 21, 1,
                         {B::BEGIN_FIVE_MOVES, B::BEGIN_RAINBOW_BREAKER, B::BEGIN_BOMB_BREAKER});
    EXPECT_EQ(s.board()->moveLeft, 10 + Configuration::instance->plusMoves);
    const auto first = s.FirstLine();
    EXPECT_EQ(first["begin"], nlohmann::ordered_json::array({"moves", "rainbow"})) << "the bomb opens at 23";
    // The bomb that was not taken keeps its unit, while the rainbow's stock goes from 1 to 0.
    EXPECT_EQ(FindBooster(B::BEGIN_BOMB_BREAKER)->Stock(), 1);
    EXPECT_EQ(FindBooster(B::BEGIN_RAINBOW_BREAKER)->Stock(), 0);
}
