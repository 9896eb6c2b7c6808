// `tapfall level check`: the built binary on real, malformed and mixed files.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/LevelBuilder.h"
#include "support/RunBinary.h"

namespace {
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

using Result = BinaryRun;

// Fixture for running `level check` on one or more files. The tests read three things from a run:
// the exit status, the lines of stdout in `out` (one JSON object per level that loaded) and the
// lines of stderr in `err` (one message per file that did not).
class LevelCheck : public ScratchFolderTest {
protected:
    // Puts the two command words before the files and keeps the files in the order given. That
    // order matters to the test that checks several files in one run, where an earlier file
    // changes how a later one decodes.
    Result Check(const std::vector<std::string>& files) {
        std::vector<std::string> args{"level", "check"};
        args.insert(args.end(), files.begin(), files.end());
        return RunTapfall(args, dir);
    }

    // Read from the source tree through a path the build must define as a string. The tests below
    // therefore depend on the contents of this asset: its stage number, its 9 columns and its 81
    // items.
    const std::string level999 = std::string(TAPFALL_SOURCE_ASSETS) + "/Levels/999.json";
};

TEST_F(LevelCheck, PrintsTheTestLevelKeyedByTheLoaderFields) {
    const Result r = Check({level999});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.err.empty());
    // An assertion, not an expectation, because the next line indexes the first output line.
    ASSERT_EQ(r.out.size(), 1u);
    const Json level = Json::parse(r.out[0]);
    // The ordered JSON type keeps members as they were printed, so comparing the two lists checks
    // the order as well as the names. The sorted default type would lose that.
    std::vector<std::string> keys;
    for (const auto& [key, value] : level.items()) keys.push_back(key);
    // Spelling is compared exactly, including the uneven capitals of `rocketToys` and
    // `rockettoysWeight`. A field that is added, renamed or moved in the output has to change here
    // too.
    const std::vector<std::string> expected = {"Stage",
                                               "column",
                                               "row",
                                               "moves",
                                               "tileLayerData",
                                               "breakableLayerData",
                                               "itemLayerData",
                                               "lockLayerData",
                                               "usingItems",
                                               "usingColors",
                                               "itemWeight",
                                               "rocketToys",
                                               "rockettoysWeight",
                                               "rocketToysMarkers",
                                               "maxRockettoys",
                                               "target1Type",
                                               "target2Type",
                                               "target3Type",
                                               "target4Type",
                                               "target1Amount",
                                               "target2Amount",
                                               "target3Amount",
                                               "target4Amount",
                                               "target1Color",
                                               "target2Color",
                                               "target3Color",
                                               "target4Color",
                                               "score_Star_1",
                                               "score_Star_2",
                                               "score_Star_3",
                                               "targetlbl",
                                               "collectibleCollectColumnMarkers",
                                               "collectibleCollectNodeMarkers",
                                               "collectibleGenerateMarkers",
                                               "collectibleMaxOnBoard",
                                               "marshmallowMoreThanTarget",
                                               "doll"};
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(level["Stage"], 999);
    EXPECT_EQ(level["column"], 9);
    // The layer is one flat list of cells, not a list of rows: 81 entries over 9 columns make 9
    // rows.
    EXPECT_EQ(level["itemLayerData"].size(), 81u);
    EXPECT_TRUE(level["targetlbl"].is_string());
}

TEST_F(LevelCheck, AMalformedFileGivesOneErrorLineAndStatusOne) {
    // A number stands where the loader wants a string, so the message must give the path to the
    // member inside `properties`.
    const std::string bad = Write("bad.json", LevelBuilder("B G").Set("target_3", 5).Text());
    const Result r = Check({bad});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.empty());
    // Comparing whole vectors checks the wording and also that no second line follows.
    EXPECT_EQ(r.err, std::vector<std::string>{bad + ": error: properties.target_3: not a string"});

    // Nothing writes this name into the scratch folder, so the read itself fails before there is
    // any JSON to parse.
    const std::string missing = (dir / "nowhere.json").string();
    EXPECT_EQ(Check({missing}).err, std::vector<std::string>{missing + ": error: cannot read the file"});
    // The broken text spans several lines, yet the report must stay on one. The wording is left
    // open here.
    EXPECT_EQ(Check({Write("multi.json", "{\n\n")}).err.size(), 1u);
}

TEST_F(LevelCheck, SeveralFilesGoThroughOneLoaderInTurn) {
    // The value starts with a digit, so this also shows that `7x` is refused whole and not read as
    // 7.
    const std::string bad = Write("bad.json", "{\"width\": \"7x\"}");
    // No tile set of its own: it decodes by the names the test level taught the loader.
    Json borrowing = LevelBuilder("B G").Json();
    borrowing["tilesets"][0]["tiles"] = Json::object();
    const std::string borrower = Write("borrower.json", borrowing.dump());

    // The control: alone, in its own process, the borrower fails. Its success in the next run can
    // then come only from what the loader kept from the test level, which has to stand before it
    // in the list.
    EXPECT_EQ(Check({borrower}).status, 1);
    const Result r = Check({bad, level999, borrower});
    // One refused file is enough for status 1, though the two files after it still load and print.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, std::vector<std::string>{bad + ": error: width: not an integer: \"7x\""});
    // The refused file leaves no line on stdout, so index 0 is the test level and index 1 the
    // borrower.
    ASSERT_EQ(r.out.size(), 2u);
    EXPECT_EQ(Json::parse(r.out[0])["Stage"], 999);
    const Json second = Json::parse(r.out[1]);
    EXPECT_EQ(second["Stage"], 0);
    // The two cells `B G` come out as 3 and 7, in board order, decoded without any tiles of the
    // file's own.
    EXPECT_EQ(second["itemLayerData"], Json::parse("[3, 7]"));
}
}  // namespace
