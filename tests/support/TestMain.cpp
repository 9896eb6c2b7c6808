// Tests run quiet, on a fixed seed, with their own data and cache folders and the source tree's assets;
// each test in a world of its own (ProcessState), in whatever order and process they run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "support/ProcessState.h"

namespace {
// Around the whole of every test, the fixture's construction and destruction included.
class OwnWorldPerTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { state_ = std::make_unique<ProcessState>(); }
    void OnTestEnd(const ::testing::TestInfo&) override { state_.reset(); }
    std::unique_ptr<ProcessState> state_;
};
}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!std::getenv("TAPFALL_TEST_LOG")) Log::SetQuiet(true);
    Random::InitState(ProcessState::kSeed);
    Resources::SetAssetRoot(TAPFALL_SOURCE_ASSETS);
    auto dir = std::filesystem::temp_directory_path() / ("tapfall-tests-" + std::to_string(::getpid()));
    Files::SetDataDir(dir.string());
    // Also for the game binaries the tests start: the player's own cache is never touched.
    ::setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
    ::testing::UnitTest::GetInstance()->listeners().Append(new OwnWorldPerTest);
    int rc = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return rc;
}
