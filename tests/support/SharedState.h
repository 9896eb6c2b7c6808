// A fixture that hears the log. The lines are kept in the base, so they outlive the derived
// fixture's worlds and whatever those log as they go; the listener is put back with everything
// else a test changes (support/ProcessState.h).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Log.h"

class SharedStateTest : public ::testing::Test {
protected:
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
    std::vector<std::string> logged_;
};
