#include "map/UISettingsPopup.h"

#include "audio/SFXManager.h"
#include "level/StageLoader.h"
#include "map/Transition.h"
#include "model/Configuration.h"
#include "platform/Prefs.h"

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
    // Board hook: once the level exists, a "Board" found here gets its state set to WAITING_USER_SWAP.
}

void UISettingsPopup::ButtonClickAudio() {
    if (SFXManager::instance) SFXManager::instance->ButtonClickAudio();
}
