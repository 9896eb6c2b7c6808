// The process-wide things a test may change: the shared random generator and the log's one
// listener. A fixture built on this puts both back as it found them, however the test ends (a
// failed ASSERT included), so no test changes what a later one draws or hears.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Random.h"

class SharedStateTest : public ::testing::Test {
protected:
    // Constructor and destructor rather than SetUp and TearDown: fixtures below override those.
    SharedStateTest() : randomState_(Random::SaveState()) {}
    ~SharedStateTest() override {
        Log::SetListener({});
        Random::RestoreState(randomState_);
    }

    // From now on every line logged at `least` or above lands in the returned list.
    std::vector<std::string>& CaptureLog(Log::Level least = Log::Level::Debug) {
        logged_.clear();
        Log::SetListener([this, least](Log::Level level, const std::string& line) {
            if (level >= least) logged_.push_back(line);
        });
        return logged_;
    }
    // The captured lines as one text, to search in.
    std::string LoggedText() const {
        std::string all;
        for (const std::string& line : logged_) all += line + "\n";
        return all;
    }

private:
    std::string randomState_;
    std::vector<std::string> logged_;
};
