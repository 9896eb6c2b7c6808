// The windowed game: opens the SDL backend and runs the frame loop on the real clock.
#pragma once

#include <string>

struct PlayOptions {
    std::string scene = "Title";
    std::string screenshotPath;  // when set: write a PNG after `screenshotAfter` seconds, then quit
    double screenshotAfter = 1.0;
};

int RunGame(const PlayOptions& options);
