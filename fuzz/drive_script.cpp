// `tapfall drive` on any words (one a line): the options and the steps are read, and a script
// that reads is played on the game from the title, in a fresh data folder of its own. Waits
// beyond a few seconds are left out (a day of frames finds nothing a second does not).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/Drive.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace {
constexpr std::size_t kMostSteps = 12;

bool Long(const std::string& step) {
    if (step.rfind("wait", 0) != 0) return false;
    const double seconds = std::strtod(step.c_str() + 4, nullptr);
    return !(seconds <= 3);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetLevel(Log::Level::Error);
    Files::SetFlushToDisk(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> args;
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        args.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    DriveOptions options;
    if (ParseDriveArgs(args, options)) return 0;
    options.dataDir.clear();  // never a folder the words name
    std::vector<std::string> steps;
    for (const std::string& step : SplitSteps(options.steps))
        if (!Long(step) && steps.size() < kMostSteps) steps.push_back(step);
    Driver driver(options);
    if (!driver.error().empty()) return 0;
    for (const std::string& step : steps)
        if (driver.Step(step) || driver.ended()) break;
    (void)driver.Dump();
    return 0;
}
