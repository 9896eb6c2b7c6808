/*
 * Writes 1 only for a switch with no stored value, so a saved "off" survives.
 */
#include "audio/SoundSettingsInitializer.h"

#include "audio/SoundSwitches.h"
#include "platform/Prefs.h"

void SoundSettingsInitializer::Awake() {
    if (!Prefs::HasKey(SoundSwitches::kMusicOn)) Prefs::SetInt(SoundSwitches::kMusicOn, 1);
    if (!Prefs::HasKey(SoundSwitches::kSoundOn)) Prefs::SetInt(SoundSwitches::kSoundOn, 1);
}
