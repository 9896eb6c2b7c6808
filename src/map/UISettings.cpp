/*
 * Plays the click before opening the popup; a missing sound manager or opener is skipped.
 */
#include "map/UISettings.h"

#include "audio/SFXManager.h"
#include "platform/Log.h"

void UISettings::SettingsClick() {
    Log::Debug("setting button clicked");
    if (SFXManager::instance) SFXManager::instance->ButtonClickAudio();
    if (settingsPopup) settingsPopup->OpenPopup();
}
