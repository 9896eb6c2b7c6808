// The two sound switches as stored in the preferences; only the value 1 counts as on.
#pragma once

#include "platform/Prefs.h"

namespace SoundSwitches {
inline constexpr const char* kSoundOn = "sound_on";
inline constexpr const char* kMusicOn = "music_on";

inline bool IsOn(const char* key) { return Prefs::GetInt(key) == 1; }
inline void Store(const char* key, bool on) { Prefs::SetInt(key, on ? 1 : 0); }
}  // namespace SoundSwitches
