// The settings button of the title menu and the map: opens the settings popup.
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "ui/PopupOpener.h"

class UISettings : public Component {
public:
    Ref<PopupOpener> settingsPopup;

    void SettingsClick();
};
