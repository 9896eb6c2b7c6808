// The window's audio device: the game's own mix (AudioMixer) played through SDL's audio output.
// Without a sound card it runs on SDL's silent "dummy" driver, so the game never notices.
#pragma once

#include <memory>

#include "platform/Audio.h"

// Never null: if no driver at all can be opened, the device it returns is silent.
std::unique_ptr<AudioDevice> OpenSdlAudio();
