// The settings popup's buttons: back to the map, replay the current level from the map, close.
// Closing it once also makes later starts skip the title menu.
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "ui/SceneTransition.h"

class UISettingsPopup : public Component {
public:
    Ref<SceneTransition> toMap;

    void GoToMap();
    void Replay();
    void CloseButtonClick();
    void ButtonClickAudio();

private:
    void LeaveForMap();
};
