// The save reader on any bytes, through the check start-up uses (envelope, JSON, every key and
// value). The bytes are read twice: as a whole file, and as the text inside a well-formed envelope,
// so mutations of the JSON are not all stopped by a length that no longer fits. A save that reads
// is taken into the progress and written out again; the game must read what it writes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "progress/CoreData.h"
#include "progress/SaveFile.h"

namespace {
CoreData* progress = nullptr;

void TakeIn(const SavedProgress& save) {
    CoreData& d = *progress;
    int* fields[] = {&d.playerCoin,     &d.openedLevel, &d.singleBreaker,  &d.rowBreaker,   &d.columnBreaker,
                     &d.rainbowBreaker, &d.ovenBreaker, &d.beginFiveMoves, &d.beginRainbow, &d.beginBombBreaker};
    for (std::size_t i = 0; i < save.values.size(); ++i) *fields[i] = save.values[i];
    d.levelStatistics = save.statistics;
    for (int level : {-1, 0, 1, 2, 200}) {
        (void)d.GetLevelScore(level);
        (void)d.GetLevelStar(level);
    }
    std::string why;
    if (!ParseSavedProgress(SaveFile::Encode(d.PrepareGameData()), why)) std::abort();  // written, not readable
}

void Read(std::string_view bytes) {
    std::string why;
    if (auto save = ParseSavedProgress(bytes, why)) TakeIn(*save);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetLevel(Log::Level::Error);
    // Start-up writes a fresh save: into a folder of its own, never the player's, gone once it is
    // done (the harness itself writes nothing).
    const auto dir = std::filesystem::temp_directory_path() / ("tapfall-fuzz-save-" + std::to_string(::getpid()));
    Files::SetDataDir(dir.string());
    static World world;
    progress = world.CreateObject("CoreData")->AddComponent<CoreData>();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Read(bytes);
    Read(SaveFile::Encode(bytes));
    return 0;
}
