// The sandbox store's receipts and the purchase ledger on any bytes (split at the first NUL: the
// receipts before it, the ledger after), met by a real start of the game: the store reports what
// it owns and the coin store credits and consumes it. The files the game leaves must read back,
// and a second start must credit nothing more: each payment is credited once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "app/Drive.h"
#include "app/TempFolder.h"
#include "monetisation/SandboxStore.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "progress/CoreData.h"
#include "progress/PurchaseLedger.h"
#include "progress/SaveFile.h"

namespace {
void Put(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// One start, up to the moment the inventory has been credited; the purse it leaves.
int StartOnce(const std::string& dataDir) {
    DriveOptions options;
    options.dataDir = dataDir;
    options.now = "2026-06-01 12:00:00";
    options.noAds = true;
    Driver driver(options);
    if (!driver.error().empty()) std::abort();
    if (driver.Step("wait 1.5")) std::abort();
    return CoreData::instance ? CoreData::instance->GetPlayerCoin() : 0;
}

void MustReadBack(const std::string& path, bool ledger) {
    bool tooLarge = false;
    const auto text = Files::ReadAll(path, Files::kMostDataFileBytes, tooLarge);
    if (!text) return;
    std::string why;
    if (ledger ? !PurchaseLedger::Parse(*text, why) : !SandboxStore::Parse(*text)) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetLevel(Log::Level::Error);
    Files::SetFlushToDisk(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = bytes.find('\0');
    TempFolder folder;
    const std::filesystem::path dir = folder.path();
    // A purse of 100 (an empty one would read as 250 at the second start).
    Put(dir / "items.dat",
        SaveFile::Encode(R"({"player_coin":100,"opened_level":1,"single_breaker":0,"row_breaker":0,)"
                         R"("column_breaker":0,"rainbow_breaker":0,"oven_breaker":0,"begin_five_moves":0,)"
                         R"("begin_rainbow":0,"begin_bomb_breaker":0,"level_statistics":[]})"));
    Put(dir / SandboxStore::kReceiptsFile, bytes.substr(0, nul));
    if (nul != std::string_view::npos) Put(dir / PurchaseLedger::kFile, bytes.substr(nul + 1));

    const int first = StartOnce(dir.string());
    MustReadBack((dir / SandboxStore::kReceiptsFile).string(), false);
    MustReadBack((dir / PurchaseLedger::kFile).string(), true);
    if (first < 0) std::abort();
    if (StartOnce(dir.string()) != first) std::abort();  // credited twice
    return 0;
}
