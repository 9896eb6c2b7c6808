// The replay reader on any text: a sim's output or anything else. What it takes must be a run
// the simulator can be given: steps on 32-bit cells, boosters of the bar with their stocks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/Replay.h"
#include "boosters/BoosterKinds.h"
#include "platform/Log.h"

namespace {
void Check(const SimOptions& run) {
    for (const SimStep& step : run.taps)
        if (step.booster != BOOSTER_TYPE::NONE && (!FindBooster(step.booster) || !FindBooster(step.booster)->inLevel()))
            std::abort();
    for (const auto& [type, stock] : run.stocks)
        if (!FindBooster(type) || stock < 0) std::abort();
    if (run.stageGiven && run.stage < 0) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetLevel(Log::Level::Error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const char* levelFile : {"", "mine.json"}) {
        SimOptions run;
        if (!ReplayOptions(text, levelFile, run)) Check(run);
    }
    return 0;
}
