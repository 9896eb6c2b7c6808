// The levels are made to be edited in the tile-map editor (Debian's `tiled`): what it saves after
// opening a level, in its current layout (tile set and properties as arrays), is read by
// `tapfall level check` as the very same level.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/RunBinary.h"

namespace {
namespace fs = std::filesystem;

// The introductions and every tenth level: each kind of board, obstacle and generator is among them.
std::vector<int> Sample() {
    std::vector<int> levels = {1, 2, 3, 4, 5, 6, 9, 13, 16, 31, 61, 76};
    for (int n = 10; n <= 200; n += 10) levels.push_back(n);
    return levels;
}

class EditorRoundTrip : public ScratchFolderTest {
protected:
    // The editor's own settings go to the scratch folder, not the user's.
    int Export(const fs::path& in, const fs::path& out) {
        const std::string command = "HOME=" + ShellQuoted(dir.string()) +
                                    " XDG_RUNTIME_DIR=" + ShellQuoted(dir.string()) +
                                    " QT_QPA_PLATFORM=offscreen tiled --export-map json " + ShellQuoted(in.string()) +
                                    " " + ShellQuoted(out.string()) + " >/dev/null 2>&1";
        const int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
};

TEST_F(EditorRoundTrip, TheEditorsExportIsReadAsTheSameLevel) {
    ASSERT_EQ(std::system("command -v tiled >/dev/null 2>&1"), 0)
        << "the tile-map editor is missing: scripts/install-deps.sh installs it";
    fs::create_directories(dir / "exported");
    for (int n : Sample()) {
        SCOPED_TRACE("level " + std::to_string(n));
        const fs::path original = fs::path(TAPFALL_SOURCE_ASSETS) / "Levels" / (std::to_string(n) + ".json");
        // Named as the original, so the check gives both the same level number.
        const fs::path exported = dir / "exported" / original.filename();
        ASSERT_EQ(Export(original, exported), 0);
        const BinaryRun a = RunTapfall({"level", "check", original.string()}, dir);
        const BinaryRun b = RunTapfall({"level", "check", exported.string()}, dir);
        ASSERT_EQ(a.status, 0);
        ASSERT_EQ(b.status, 0) << (b.err.empty() ? "" : b.err[0]);
        ASSERT_EQ(b.out.size(), 1u);
        EXPECT_EQ(b.out, a.out);
        // And it is the editor's newer layout, not a copy of the file.
        std::ifstream in(exported);
        const nlohmann::json level = nlohmann::json::parse(in);
        EXPECT_TRUE(level["properties"].is_array());
        EXPECT_TRUE(level["tilesets"][0]["tiles"].is_array());
    }
}
}  // namespace
