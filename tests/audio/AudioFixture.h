// A fresh game start for audio tests: its own data folder and preferences, a recorder as the
// sound device, the listener at full volume, and the real sounds made and ready.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/Content.h"
#include "content/Sounds.h"
#include "platform/Audio.h"
#include "platform/Files.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "platform/headless/RecordingAudio.h"

class AudioFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterSounds();
        Sounds::WaitForAll();
        previousDir_ = Files::PersistentDataPath();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ = std::filesystem::temp_directory_path() / ("tapfall-audio-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(dir_);
        Files::SetDataDir(dir_.string());
        Prefs::Reload();
        auto recorder = std::make_unique<RecordingAudio>();
        audio = recorder.get();
        Audio::InstallDevice(std::move(recorder));
        AudioListener::volume = 1.0f;
    }
    void TearDown() override {
        Audio::InstallDevice(nullptr);
        AudioListener::volume = 1.0f;
        Files::SetDataDir(previousDir_);
        Prefs::Reload();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Both switches as a player left them.
    static void Switches(int sound, int music) {
        Prefs::SetInt("sound_on", sound);
        Prefs::SetInt("music_on", music);
    }

    World world;
    RecordingAudio* audio = nullptr;

private:
    std::string previousDir_;
    std::filesystem::path dir_;
};
