// A run of `tapfall sim` played again: its output names the level, the seed and every tap, which
// is all a replay needs to deal the same board and meet the same pieces.
#pragma once

#include <optional>
#include <string>

#include "app/Sim.h"

// The run's options from the sim's output (JSON lines). `levelFile`, when given, is the level file
// the run played (its output only has the number it stood for). The error text when the output
// is not a sim's.
std::optional<std::string> ReplayOptions(const std::string& output, const std::string& levelFile, SimOptions& out);
