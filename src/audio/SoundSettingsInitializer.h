// The first-run initialiser: a fresh install starts with music and effects on. Put it in the
// first scene before the music and the buttons, which read the switches when they are created.
#pragma once

#include "platform/Component.h"

class SoundSettingsInitializer : public Component {
public:
    void Awake() override;
};
