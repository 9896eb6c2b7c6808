// Debug lines for developers; quiet in tests unless asked, and observable by them.
#pragma once

#include <functional>
#include <string>

namespace Log {
enum class Level { Debug, Warning, Error };

void Debug(const std::string& line);
void Warning(const std::string& line);
void Error(const std::string& line);

// Lines below this level are not written to stderr (listeners still see them).
void SetLevel(Level level);
Level GetLevel();
bool SetQuiet(bool quiet);  // hands back whether it was quiet

// One listener at a time; tests use it to assert what was logged. Empty function removes it.
using Listener = std::function<void(Level, const std::string&)>;
Listener SetListener(Listener listener);  // hands back the one it replaces
}  // namespace Log
