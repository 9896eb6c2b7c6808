// The settings button of the title menu and the map: opens the settings popup.
#pragma once

#include "map/PopupOpener.h"
#include "platform/Component.h"
#include "platform/Ref.h"

class UISettings : public Component {
public:
    Ref<PopupOpener> settingsPopup;

    void SettingsClick();
};
