// The settings file on any bytes, read as a start reads it: the values the game asks for, then the
// lives state and the lives bar catching up with the clock. The lives must stay between none and
// the most, the clock within one life's wait, and the countdown a text the bar can show.
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "model/Configuration.h"
#include "platform/DateTime.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "progress/Life.h"

namespace {
std::filesystem::path dir;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetLevel(Log::Level::Error);
    dir = std::filesystem::temp_directory_path() / ("tapfall-fuzz-prefs-" + std::to_string(::getpid()));
    Files::SetDataDir(dir.string());
    Files::SetFlushToDisk(false);
    DateTime::SetNowForTests(*DateTime::FromText("2026-06-01T12:00:00Z"));
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    std::ofstream(Prefs::FilePath(), std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    Prefs::Reload();
    for (const char* key : {"music_on", "sound_on", "canvas", "string_life", "string_timer", "string_exit_date_time"}) {
        (void)Prefs::GetInt(key);
        (void)Prefs::GetFloat(key);
        (void)Prefs::GetString(key);
    }

    World world;
    auto* config = world.CreateObject("Configuration")->AddComponent<Configuration>();
    config->maxLife = 5;
    config->lifeRecoveryMinute = 10;
    SceneObject* bar = world.CreateObject("LifeBar");
    auto* life = bar->AddComponent<Life>();
    life->lifeText = world.CreateObject("LifeText", bar)->AddComponent<Text>();
    life->timerText = world.CreateObject("TimerText", bar)->AddComponent<Text>();
    for (int frame = 0; frame < 3; ++frame) world.Step();
    if (config->life < 0 || config->life > config->maxLife) std::abort();
    if (!(config->timer >= 0 && config->timer <= 600)) std::abort();
    if (life->timerText->text.size() > 8) std::abort();  // "hh:mm:ss" at most
    config->SaveLifeInfo();
    return 0;
}
