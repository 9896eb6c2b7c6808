// The title menu's play button: leaves through the scene change set up beside it.
#pragma once

#include "platform/Component.h"

class MenuScene : public Component {
public:
    // Performs the SceneTransition on this component's own object.
    void PlayButtonClick();
};
