// Every way a level file reaches the game (`level check`, `sim`, `--level FILE`) gives the same
// one-line located error for a malformed or hostile file, with its usual status: never a crash,
// an abort or the JSON library's own message.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "level/StageLoader.h"
#include "support/LevelBuilder.h"
#include "support/RunBinary.h"

namespace {
using Json = nlohmann::ordered_json;

std::string Nested(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// The text of `level` with the member `key` of `object` (a property when asked) holding raw JSON.
std::string WithRaw(Json level, const std::string& key, const std::string& raw, bool property = true) {
    (property ? level["properties"] : level)[key] = "@";
    std::string text = level.dump();
    return text.replace(text.find("\"@\""), 3, raw);
}

struct BadFile {
    const char* name;
    std::string text;
    std::string error;  // the start of the loader's message
};

std::vector<BadFile> BadFiles() {
    const Json level = LevelBuilder("B G / R Y").Json();
    Json board = level;
    std::vector<BadFile> files = {
        {"overflow.json", "1e555", "not JSON: line 1, column 5: number overflow parsing '1e555'"},
        {"overflow-unused.json", WithRaw(level, "unused", "1e400"), "not JSON: line 1, column "},
        {"deep-width.json", WithRaw(level, "width", Nested(65000), false), "too deep: line 1, column "},
        {"deep-label.json", WithRaw(level, "target_lbl", Nested(48000)), "too deep: line 1, column "},
        {"huge.json", level.dump() + std::string(kMostLevelFileBytes, ' '), "more than a level file may hold"},
    };
    for (auto [rows, columns] : {std::pair{0, 0}, {-3, 2}, {10000, 10000}}) {
        board["height"] = rows;
        board["width"] = columns;
        files.push_back({"board.json", board.dump(),
                         "a board of " + std::to_string(rows) + " x " + std::to_string(columns) + " cells"});
    }
    return files;
}

class MalformedLevelFile : public ScratchFolderTest {
protected:
    // One line on stderr that starts with `prefix` and then the loader's message.
    static void ExpectOneLine(const BinaryRun& r, int status, const std::string& prefix, const std::string& error) {
        EXPECT_EQ(r.status, status);
        EXPECT_TRUE(r.out.empty());
        ASSERT_EQ(r.err.size(), 1u);
        EXPECT_EQ(r.err[0].rfind(prefix + error, 0), 0u) << r.err[0].substr(0, 200);
    }
};

TEST_F(MalformedLevelFile, EveryEntryPointGivesTheLoadersLocatedError) {
    // A window that cannot open would end with status 1: status 2 says the file was refused first.
    const char* before = std::getenv("SDL_VIDEODRIVER");
    const std::string driver = before ? before : "";
    ::setenv("SDL_VIDEODRIVER", "none-such", 1);
    for (const BadFile& bad : BadFiles()) {
        SCOPED_TRACE(bad.name + (" " + bad.error));
        const std::string file = Write(bad.name, bad.text);
        ExpectOneLine(RunTapfall({"level", "check", file}, dir), 1, file + ": error: ", bad.error);
        ExpectOneLine(RunTapfall({"sim", "--level", file}, dir), 2, "tapfall sim: " + file + ": ", bad.error);
        ExpectOneLine(RunTapfall({"--level", file}, dir), 2, "tapfall: " + file + ": ", bad.error);
    }
    if (before)
        ::setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
    else
        ::unsetenv("SDL_VIDEODRIVER");
}
}  // namespace
