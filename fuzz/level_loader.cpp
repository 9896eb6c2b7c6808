// The level loader on any text: it loads a level or raises its own LevelError; then the level
// goes through what every driver does with it (the playability check, the draws, `level check`'s
// dump). Any other exception, a crash or a sanitizer report is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/LevelCheck.h"
#include "level/PlayableLevel.h"
#include "level/StageLoader.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/World.h"

namespace {
StageLoader* loader = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetLevel(Log::Level::Error);
    static World world;
    loader = world.CreateObject("StageLoader")->AddComponent<StageLoader>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Each input on its own: the loader keeps the tile names of every file it has read.
    loader->names.clear();
    Random::InitState(1);
    try {
        loader->LoadLevelText(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const LevelError&) {
        return 0;
    }
    (void)UnplayableReason(*loader);
    for (int k = 0; k < 4; ++k) {
        (void)loader->RandomItems();
        (void)loader->RandomColor();
        (void)loader->RandomRockets();
    }
    (void)LevelDataJson(*loader).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return 0;
}
