// `tapfall sim --taps` on any text, on the test level: the steps are read, and a script that reads
// is played (its first few steps) with every booster in stock, each step's line printed as the
// sim prints it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/Sim.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace {
constexpr std::size_t kMostSteps = 6;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetLevel(Log::Level::Error);
    Files::SetFlushToDisk(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string taps(reinterpret_cast<const char*>(data), size);
    SimOptions options;
    if (ParseSimArgs({"--level", "999", "--boosters", "2", "--taps", taps}, options)) return 0;
    if (options.taps.size() > kMostSteps) options.taps.resize(kMostSteps);
    Simulation sim(options);
    if (!sim.error().empty() || !sim.Start()) return 0;
    (void)sim.FirstLine().dump();
    for (const SimStep& step : options.taps) {
        const bool accepted = sim.Step(step);
        if (!sim.board()) break;
        (void)sim.StepLine(step, accepted).dump();
    }
    return 0;
}
