/*
 * Flips the effects switch in two places: the listener volume, which acts on sounds already
 * playing, and the stored value, which SFXManager checks before each new effect.
 */
#include "audio/SoundButton.h"

#include "audio/SoundSwitches.h"
#include "platform/Audio.h"
#include "platform/SceneObject.h"

void SoundButton::Awake() {
    if (!m_spriteSwapper) m_spriteSwapper = gameObject->GetComponentInChildren<SpriteSwapper>();
    m_on = SoundSwitches::IsOn(SoundSwitches::kSoundOn);
    if (!m_on && m_spriteSwapper) m_spriteSwapper->SwapSprite();
}

void SoundButton::Toggle() {
    m_on = !m_on;
    // Music keeps playing, because its source ignores the listener volume.
    AudioListener::volume = m_on ? 1.0f : 0.0f;
    SoundSwitches::Store(SoundSwitches::kSoundOn, m_on);
}

void SoundButton::ToggleSprite() {
    m_on = !m_on;
    if (m_spriteSwapper) m_spriteSwapper->SwapSprite();
}

void SoundButton::Press() {
    Toggle();
    if (m_spriteSwapper) m_spriteSwapper->SwapSprite();
}
