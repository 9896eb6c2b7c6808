// services.json on any bytes, read as a start reads it and the local services installed from it.
// Whatever the file says, the store answers in one of its four ways and every product has a name.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/MonetisationContent.h"
#include "monetisation/ServiceSettings.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace {
std::filesystem::path dir;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetLevel(Log::Level::Error);
    dir = std::filesystem::temp_directory_path() / ("tapfall-fuzz-services-" + std::to_string(::getpid()));
    Files::SetDataDir(dir.string());
    Files::SetFlushToDisk(false);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::ofstream(ServiceSettings::Path(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const ServiceSettings settings = CurrentServiceSettings();
    if (!ServiceSettings::ValidSandboxAnswer(settings.sandbox)) std::abort();
    for (const std::string& id : settings.productIds)
        if (id.empty()) std::abort();
    InstallLocalServices(settings);
    UninstallLocalServices();
    return 0;
}
