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
        auto recorder = std::make_unique<RecordingAudio>();
        audio = recorder.get();
        Audio::InstallDevice(std::move(recorder));
    }

    // Both switches as a player left them.
    static void Switches(int sound, int music) {
        Prefs::SetInt("sound_on", sound);
        Prefs::SetInt("music_on", music);
    }

    World world;
    RecordingAudio* audio = nullptr;
};
