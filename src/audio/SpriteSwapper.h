// Switches a button's picture between its on and off look.
#pragma once

#include "platform/Component.h"
#include "platform/Image.h"
#include "platform/Ref.h"
#include "platform/SpriteRenderer.h"

class SpriteSwapper : public Component {
public:
    Sprite enabledSprite;
    Sprite disabledSprite;
    bool m_swapped = true;  // so the first swap shows disabledSprite
    Ref<Image> m_image;

    void Awake() override;
    void SwapSprite();
};
