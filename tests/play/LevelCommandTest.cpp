// `tapfall --level N` refuses what is not a level number before any window opens (a bare
// `--level` opens the test level).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

namespace {
int Status(const std::string& args) {
    const std::string command = "env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + std::string(TAPFALL_BINARY) +
                                "' " + args + " >/dev/null 2>&1";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}
}  // namespace

TEST(LevelCommand, RefusesAnythingButALevelNumber) {
    for (const char* bad : {"--level x", "--level 0", "--level -3", "--level 2.5", "--level 99999999999"})
        EXPECT_EQ(Status(bad), 2) << bad;
}
