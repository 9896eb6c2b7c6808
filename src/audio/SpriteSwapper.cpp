#include "audio/SpriteSwapper.h"

#include "platform/SceneObject.h"

void SpriteSwapper::Awake() { m_image = gameObject->GetComponent<Image>(); }

void SpriteSwapper::SwapSprite() {
    // A button may swap from its own Awake, before this component's Awake has run.
    if (!m_image) m_image = gameObject->GetComponent<Image>();
    if (!m_swapped) {
        if (m_image) m_image->sprite = enabledSprite;
        m_swapped = true;
    } else {
        if (m_image) m_image->sprite = disabledSprite;
        m_swapped = false;
    }
}
