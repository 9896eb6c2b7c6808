// Tests run quiet, on a fixed seed, with their own data and cache folders and the source tree's assets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!std::getenv("TAPFALL_TEST_LOG")) Log::SetQuiet(true);
    Random::InitState(1);
    Resources::SetAssetRoot(TAPFALL_SOURCE_ASSETS);
    auto dir = std::filesystem::temp_directory_path() / ("tapfall-tests-" + std::to_string(::getpid()));
    Files::SetDataDir(dir.string());
    // Also for the game binaries the tests start: the player's own cache is never touched.
    ::setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
    int rc = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return rc;
}
