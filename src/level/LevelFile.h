// A level file from disk, for the drivers that check or play one (`level check`, the simulator,
// the window): read under the loader's size bound, so a huge file is refused before it is read.
#pragma once

#include <optional>
#include <string>

// The file's text, or nothing and `why` (one line, without the file name).
std::optional<std::string> ReadLevelFile(const std::string& path, std::string& why);
