#include "map/UISettingsPopup.h"

#include "audio/SFXManager.h"
#include "level/StageLoader.h"
#include "model/Configuration.h"
#include "platform/Prefs.h"
#include "ui/Transition.h"

void UISettingsPopup::GoToMap() {
    ButtonClickAudio();
    LeaveForMap();
}

void UISettingsPopup::LeaveForMap() {
    if (toMap) Transition::LoadLevel(toMap->scene, toMap->duration, toMap->color);
    // Advertising hook: request a banner here once advertising exists.
}

void UISettingsPopup::Replay() {
    ButtonClickAudio();
    // The map opens the start popup of this level again by itself.
    if (Configuration::instance && StageLoader::instance)
        Configuration::instance->autoPopup = StageLoader::instance->Stage;
    LeaveForMap();  // one click sound for one press
}

void UISettingsPopup::CloseButtonClick() {
    ButtonClickAudio();
    Prefs::SetInt("canvas", 1);
    // The board's state is left as the popup found it. Opening the settings does not stop play (the
    // dimmer only keeps presses off the board), so forcing the waiting state here would cut short a
    // bonus play, a reshuffle or a result popup that began while the settings were open.
}

void UISettingsPopup::ButtonClickAudio() {
    if (SFXManager::instance) SFXManager::instance->ButtonClickAudio();
}
