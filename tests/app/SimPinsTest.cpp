// `tapfall sim` replays byte for byte: a few whole runs over the test level and boards with every
// obstacle, compared with the output kept in tests/app/sim_pins. Work that only makes play faster
// must leave them alone; a change to a rule changes some of them on purpose, and then they are
// written again (and the difference read) with
//     TAPFALL_UPDATE_PINS=1 build/tapfall_tests --gtest_filter='*SimPins*'
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/RunBinary.h"

namespace {
namespace fs = std::filesystem;

const fs::path kPins = fs::path(TAPFALL_SOURCE_ASSETS) / ".." / "tests" / "app" / "sim_pins";

struct PinCase {
    const char* what;  // also the name of the file of expected output
    std::vector<std::string> args;  // after "sim"; level files are named inside sim_pins
};

// Level files are given by name and found in sim_pins, so the output never holds a path.
const PinCase kCases[] = {
    {"test level greedy", {"--level", "999", "--seed", "1", "--bot", "greedy"}},
    {"test level random", {"--level", "999", "--seed", "7", "--bot", "random"}},
    {"test level scripted", {"--level", "999", "--seed", "2", "--taps", "4,4 0,0 8,8 4,0 0,4 6,3 2,6 3,3"}},
    {"obstacles greedy", {"--level", "@obstacles.json", "--stage", "7", "--seed", "3", "--bot", "greedy"}},
    {"toys greedy", {"--level", "@toys.json", "--stage", "8", "--seed", "2", "--bot", "greedy"}},
    {"holes random", {"--level", "@holes.json", "--stage", "9", "--seed", "4", "--bot", "random"}},
    {"two colours greedy", {"--level", "@two-colours.json", "--stage", "10", "--seed", "5", "--bot", "greedy"}},
    {"test level runs", {"--level", "999", "--seed", "11", "--bot", "greedy", "--runs", "4", "--jobs", "2"}},
};

std::string FileName(const char* what) {
    std::string name;
    for (const char* c = what; *c; ++c) name += *c == ' ' ? '-' : *c;
    return name + ".jsonl";
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    return text;
}

class SimPins : public ScratchFolderTest, public ::testing::WithParamInterface<PinCase> {};

TEST_P(SimPins, OutputIsUnchanged) {
    std::vector<std::string> args{"sim"};
    for (const std::string& a : GetParam().args) args.push_back(a.rfind('@', 0) == 0 ? (kPins / a.substr(1)).string() : a);
    // Runs of a bot make a fresh data folder each; a single run gets the scratch folder.
    if (std::find(args.begin(), args.end(), "--runs") == args.end())
        args.insert(args.end(), {"--data-dir", (dir / "data").string()});
    const BinaryRun run = RunTapfall(args, dir);
    ASSERT_EQ(run.status, 0) << Joined(run.err);
    const fs::path pin = kPins / FileName(GetParam().what);

    if (std::getenv("TAPFALL_UPDATE_PINS")) {
        std::ofstream(pin, std::ios::binary) << Joined(run.out);
        GTEST_SKIP() << "wrote " << pin.string();
    }
    ASSERT_TRUE(fs::exists(pin)) << pin.string() << " is missing";
    const std::vector<std::string> expected = FileLines(pin);
    ASSERT_FALSE(expected.empty());
    for (size_t k = 0; k < std::max(expected.size(), run.out.size()); ++k) {
        const std::string want = k < expected.size() ? expected[k] : "(no line)";
        const std::string got = k < run.out.size() ? run.out[k] : "(no line)";
        ASSERT_EQ(got, want) << "line " << k + 1 << " of " << pin.filename().string();
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, SimPins, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.what; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    return name;
});
}  // namespace
