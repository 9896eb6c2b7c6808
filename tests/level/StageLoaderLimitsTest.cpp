// What keeps a hostile level file from taking the process down: numbers beyond a double, nesting
// far deeper than any level needs and files far larger than any level is are all refused with the
// loader's own located error, before anything recurses or allocates much.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "level/LevelFile.h"
#include "level/StageLoader.h"
#include "platform/JsonText.h"
#include "platform/World.h"
#include "support/LevelBuilder.h"

namespace {
using Json = nlohmann::ordered_json;

// `depth` arrays, one inside the other, around `inner`.
std::string Nested(size_t depth, const std::string& inner = "1") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

// The level's text with the string value "@" of `property` replaced by raw JSON.
std::string WithRaw(Json level, const std::string& property, const std::string& raw, bool editor = false) {
    level["properties"][property] = "@";
    std::string text = editor ? LevelBuilder::ToEditorLayout(level).dump() : level.dump();
    const size_t at = text.find("\"@\"");
    return text.replace(at, 3, raw);
}

class StageLoaderLimits : public ::testing::Test {
protected:
    std::string ErrorOf(const std::string& text) {
        try {
            loader.LoadLevelText(text);
        } catch (const LevelError& e) {
            return e.what();
        }
        return "";
    }

    World world;
    StageLoader& loader = *world.CreateObject("StageLoader")->AddComponent<StageLoader>();
    const Json level = LevelBuilder("B G / R Y").Json();
};

TEST_F(StageLoaderLimits, ANumberBeyondADoubleIsTheLoadersOwnLocatedError) {
    EXPECT_EQ(ErrorOf("1e555"), "not JSON: line 1, column 5: number overflow parsing '1e555'");
    // Also in a member the loader never reads, and on a later line.
    std::string text = WithRaw(level, "unused", "-1e400");
    text.insert(1, "\n");
    EXPECT_EQ(ErrorOf(text).rfind("not JSON: line 2, column ", 0), 0u) << ErrorOf(text);
    EXPECT_NE(ErrorOf(text).find("number overflow parsing '-1e400'"), std::string::npos);
    // The largest double still reads; the property is simply ignored.
    EXPECT_EQ(ErrorOf(WithRaw(level, "unused", "1.7976931348623157e308")), "");
}

TEST_F(StageLoaderLimits, NestingBeyondTheLimitIsRefusedWhereItStarts) {
    const size_t most = JsonText::kMostNesting;
    // A member of the root object, itself one level, may hold most - 1 arrays.
    auto atRoot = [&](const std::string& raw) {
        Json j = level;
        j["unused"] = "@";
        std::string text = j.dump();
        return text.replace(text.find("\"@\""), 3, raw);
    };
    EXPECT_EQ(ErrorOf(atRoot(Nested(most - 1))), "");
    const std::string deeper = atRoot(Nested(most));
    const size_t column = deeper.find(std::string(most, '[')) + most;  // the last '[', counted from 1
    EXPECT_EQ(ErrorOf(deeper), "too deep: line 1, column " + std::to_string(column) +
                                   ": arrays and objects nested more than " + std::to_string(most) + " deep");
    // Brackets inside strings are text, not nesting.
    EXPECT_EQ(ErrorOf(atRoot("\"" + std::string(100, '[') + "\\\"{\"")), "");
}

TEST_F(StageLoaderLimits, DeepNestingThatOnceOverflowedTheStackIsRefused) {
    struct Case {
        const char* where;
        std::string text;
    };
    Json deepWidth = level;
    deepWidth["width"] = "@";
    std::string width = deepWidth.dump();
    width.replace(width.find("\"@\""), 3, Nested(65000));
    const std::vector<Case> cases = {
        {"width", width},
        {"target_lbl", WithRaw(level, "target_lbl", Nested(48000))},
        {"an editor property never read", WithRaw(level, "unused", Nested(100000), true)},
        {"an unclosed root", std::string(200000, '[')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(ErrorOf(c.text).rfind("too deep: line 1, column ", 0), 0u) << ErrorOf(c.text).substr(0, 80);
    }
}

TEST_F(StageLoaderLimits, TextLargerThanAnyLevelIsRefusedBeforeParsing) {
    std::string text = level.dump();
    text.append(kMostLevelFileBytes - text.size(), ' ');
    EXPECT_EQ(ErrorOf(text), "");
    text.push_back(' ');
    EXPECT_EQ(ErrorOf(text), "root: " + std::to_string(kMostLevelFileBytes + 1) +
                                 " bytes, more than a level file may hold (" + std::to_string(kMostLevelFileBytes) +
                                 " bytes)");
    EXPECT_TRUE(loader.itemLayerData.empty());  // cleared, nothing read
}

TEST(LevelFile, AFileLargerThanAnyLevelIsNotRead) {
    const auto path = std::filesystem::temp_directory_path() / ("tapfall-level-" + std::to_string(::getpid()));
    std::string why;
    {
        std::ofstream(path) << std::string(kMostLevelFileBytes, ' ');
        EXPECT_EQ(ReadLevelFile(path.string(), why)->size(), kMostLevelFileBytes);
        std::ofstream(path, std::ios::app) << ' ';
    }
    EXPECT_FALSE(ReadLevelFile(path.string(), why));
    EXPECT_EQ(why, "more than a level file may hold (" + std::to_string(kMostLevelFileBytes) + " bytes)");
    std::filesystem::remove(path);
    EXPECT_FALSE(ReadLevelFile(path.string(), why));
    EXPECT_EQ(why, "cannot read the file");
}
}  // namespace
