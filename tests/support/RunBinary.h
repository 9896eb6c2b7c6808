// Runs the built tapfall binary with arguments and collects its exit status and output lines,
// for the tests of the command line.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

struct BinaryRun {
    int status = -1;
    std::vector<std::string> out, err;
};

inline std::vector<std::string> FileLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// One shell word, whatever the text holds.
inline std::string ShellQuoted(const std::string& word) {
    std::string q = "'";
    for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// stdout and stderr go through files in `scratch`, which must exist.
inline BinaryRun RunTapfall(const std::vector<std::string>& args, const std::filesystem::path& scratch) {
    std::string command = ShellQuoted(TAPFALL_BINARY);
    for (const auto& a : args) command += " " + ShellQuoted(a);
    command += " >" + ShellQuoted((scratch / "out").string()) + " 2>" + ShellQuoted((scratch / "err").string());
    BinaryRun r;
    const int raw = std::system(command.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = FileLines(scratch / "out");
    r.err = FileLines(scratch / "err");
    return r;
}

// The drivers the game is started with, for as long as this lives; the children inherit them.
class Drivers {
public:
    explicit Drivers(const char* video) : old_(Get("SDL_VIDEODRIVER")), oldAudio_(Get("SDL_AUDIODRIVER")) {
        ::setenv("SDL_VIDEODRIVER", video, 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    ~Drivers() {
        Restore("SDL_VIDEODRIVER", old_);
        Restore("SDL_AUDIODRIVER", oldAudio_);
    }
    Drivers(const Drivers&) = delete;
    Drivers& operator=(const Drivers&) = delete;

private:
    static std::optional<std::string> Get(const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    }
    static void Restore(const char* name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    std::optional<std::string> old_, oldAudio_;
};

// A command-line test: a scratch folder of its own (per process and test case) for the files it
// writes and the binary's output, removed afterwards.
class ScratchFolderTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }

    const std::filesystem::path dir = std::filesystem::temp_directory_path() / FolderName();

private:
    // Parameterised cases have "/" in their names.
    static std::string FolderName() {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name =
            "tapfall-test-" + std::to_string(::getpid()) + "-" + test->test_suite_name() + "-" + test->name();
        for (char& c : name)
            if (c == '/') c = '_';
        return name;
    }
};
