// The command line's own words: help, and the uses it refuses before anything opens.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "support/RunBinary.h"

namespace {

// `what` is also the source of the test's name, so it must stay distinct from the others once
// blanks are removed.
struct RefusedCase {
    const char* what;
    std::vector<std::string> args;
    const char* line;  // the first line on stderr
};
// GoogleTest finds this by its parameter's namespace and prints the case's words; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.what; }

class Cli : public ScratchFolderTest {
protected:
    // A video driver that does not exist: a use that wrongly gets as far as the window ends with
    // status 1 instead of opening one.
    BinaryRun Run(const std::vector<std::string>& args) {
        // Named so that it lives until RunTapfall has returned; an unnamed temporary would be gone
        // before the run.
        const Drivers drivers("none-such");
        return RunTapfall(args, dir);
    }
};

class Refused : public Cli, public ::testing::WithParamInterface<RefusedCase> {};

}  // namespace

TEST_F(Cli, HelpPrintsTheUsageAndSucceeds) {
    for (const char* word : {"--help", "-h"}) {
        SCOPED_TRACE(word);
        const BinaryRun r = Run({word});
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(r.err.empty());
        ASSERT_FALSE(r.out.empty());
        EXPECT_EQ(r.out[0], "usage:");
        // The output comes as separate lines, so they are joined and each command may stand
        // anywhere in the usage.
        std::string all;
        for (const auto& line : r.out) all += line + "\n";
        for (const char* command : {"tapfall level check FILE", "tapfall sim --level", "--screenshot FILE"})
            EXPECT_NE(all.find(command), std::string::npos) << command;
    }
}

// Status 2 and the reason first on stderr; nothing on stdout.
TEST_P(Refused, WithStatusTwoAndItsReason) {
    const RefusedCase& c = GetParam();
    const BinaryRun r = Run(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty());
    // Stops here when stderr is empty, since the next line reads its first entry. Further lines on
    // stderr are allowed.
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err[0], c.line);
}

// The empty data folder is followed by another option, so it is the empty value that is refused,
// not a missing one. The bad times fail in different ways: "soon" is no number, "2s" only starts
// as one, "inf" and "nan" are accepted by the usual number parsers yet are no usable time, and -1
// is a number below zero.
INSTANTIATE_TEST_SUITE_P(
    Uses, Refused,
    ::testing::Values(
        RefusedCase{"level check without files", {"level", "check"}, "tapfall level check: no files given"},
        RefusedCase{"a data folder not given", {"--data-dir"}, "tapfall: --data-dir needs a folder"},
        RefusedCase{"an empty data folder", {"--data-dir", "", "--level"}, "tapfall: --data-dir needs a folder"},
        RefusedCase{"an unknown command", {"frobnicate"}, "tapfall: unknown command 'frobnicate'"},
        RefusedCase{
            "an unknown option after a good one", {"--level", "3", "--fast"}, "tapfall: unknown command '--fast'"},
        RefusedCase{"after a word", {"--screenshot", "x.png", "--after", "soon"}, "tapfall: --after needs seconds"},
        RefusedCase{
            "after a number with a tail", {"--screenshot", "x.png", "--after", "2s"}, "tapfall: --after needs seconds"},
        RefusedCase{"after no end", {"--screenshot", "x.png", "--after", "inf"}, "tapfall: --after needs seconds"},
        RefusedCase{
            "after not a number", {"--screenshot", "x.png", "--after", "nan"}, "tapfall: --after needs seconds"},
        RefusedCase{"after a time before the start",
                    {"--screenshot", "x.png", "--after", "-1"},
                    "tapfall: --after needs seconds"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) {
        // GoogleTest takes only letters, digits and underscores in these names, so "level check
        // without files" becomes "levelcheckwithoutfiles".
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        return name;
    });
