/*
 * Passes each line through Write, which serves an optional listener and stderr and is steered by
 * three globals that the setters change.
 */
#include "platform/Log.h"

#include <cstdio>
#include <utility>

namespace {
// Players see what went wrong, not the game talking to itself; TAPFALL_LOG=debug says more.
Log::Level gLevel = Log::Level::Warning;
bool gQuiet = false;
Log::Listener gListener;

void Write(Log::Level level, const std::string& line) {
    // This comes before the filter, so a listener also hears lines kept off stderr.
    if (gListener) gListener(level, line);
    if (gQuiet || level < gLevel) return;
    // Indexed by Level, so the order must follow the enum and a new level needs a tag here.
    static const char* const kTags[] = {"", "warning: ", "error: "};
    std::fprintf(stderr, "%s%s\n", kTags[static_cast<int>(level)], line.c_str());
}
}  // namespace

namespace Log {
void Debug(const std::string& line) { Write(Level::Debug, line); }
void Warning(const std::string& line) { Write(Level::Warning, line); }
void Error(const std::string& line) { Write(Level::Error, line); }
void SetLevel(Level level) { gLevel = level; }
Level GetLevel() { return gLevel; }
bool SetQuiet(bool quiet) { return std::exchange(gQuiet, quiet); }
Listener SetListener(Listener listener) { return std::exchange(gListener, std::move(listener)); }
}  // namespace Log
