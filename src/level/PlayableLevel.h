// Whether a board can be built from a loaded level. The loader keeps whatever a file says; the
// drivers that play a file (the window, the simulator) ask this before building the board.
#pragma once

#include <optional>
#include <string>

class StageLoader;

// A board side beyond this is no level: building it would only exhaust memory.
inline constexpr int kMostBoardSide = 64;

// What keeps `level` from being played, or nothing: each side must be 1 to kMostBoardSide cells,
// each of the four layers must give a value for every cell (the board would read a missing one as
// nothing there, which no level means), and at least one colour must have a weight to be drawn by.
std::optional<std::string> UnplayableReason(const StageLoader& level);
