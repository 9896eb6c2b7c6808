// The SDL2_mixer audio device: effects on a pool of mixer channels, music looping on a channel of
// its own. Without a sound card it runs on SDL's silent "dummy" driver, so the game never notices.
#pragma once

#include <memory>

#include "platform/Audio.h"

// Never null: if no driver at all can be opened, the device it returns is silent.
std::unique_ptr<AudioDevice> OpenSdlAudio();
