// The settings switch for the music: mutes the music's source and remembers the choice.
#pragma once

#include "audio/SpriteSwapper.h"
#include "platform/Component.h"
#include "platform/Ref.h"

class MusicButton : public Component {
public:
    Ref<SpriteSwapper> m_spriteSwapper;
    bool m_on = false;

    void Awake() override;
    // Toggle and ToggleSprite each flip m_on; bind one press to Press, which changes the stored
    // switch once and shows the matching picture.
    void Toggle();
    void ToggleSprite();
    void Press();
};
