// `tapfall sim` stopped from outside (Ctrl-C to its process group, a TERM to the parent alone)
// leaves none of its temporary data folders behind, and still ends by the signal it was sent.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/RunBinary.h"

namespace {
namespace fs = std::filesystem;

int SimFolders(const fs::path& dir) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind("tapfall-sim-", 0) == 0) ++n;
    return n;
}

struct Stop {
    const char* what;
    int signal;
    bool wholeGroup;
};

class SimInterrupt : public ScratchFolderTest, public ::testing::WithParamInterface<Stop> {};

TEST_P(SimInterrupt, LeavesNoTemporaryFolderBehind) {
    const Stop stop = GetParam();
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::setpgid(0, 0);  // a process group of its own, as a shell gives a job
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::close(out[1]);
        ::setenv("TMPDIR", dir.c_str(), 1);
        ::execl(TAPFALL_BINARY, TAPFALL_BINARY, "sim", "--level", "999", "--bot", "greedy", "--runs", "200", "--jobs",
                "3", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    ::setpgid(pid, pid);
    // The first run's line: the workers are playing the next ones, each in its own folder.
    std::FILE* lines = ::fdopen(out[0], "r");
    char line[4096];
    ASSERT_NE(std::fgets(line, sizeof line, lines), nullptr);
    EXPECT_GE(SimFolders(dir), 1);

    ::kill(stop.wholeGroup ? -pid : pid, stop.signal);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    std::fclose(lines);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == stop.signal) << "status " << status;
    // A TERM to the parent alone is passed on: the workers are gone as well.
    EXPECT_EQ(::kill(-pid, 0), -1) << "a worker is still running";
    EXPECT_EQ(SimFolders(dir), 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, SimInterrupt,
                         ::testing::Values(Stop{"CtrlC", SIGINT, true}, Stop{"Term", SIGTERM, false}),
                         [](const auto& info) { return std::string(info.param.what); });
}  // namespace
