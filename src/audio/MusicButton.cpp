/*
 * Toggle changes what is heard and stored, while ToggleSprite changes only m_on and the picture;
 * Press runs Toggle and then one swap, so m_on flips once per press.
 */
#include "audio/MusicButton.h"

#include "audio/BackgroundMusic.h"
#include "audio/SoundSwitches.h"
#include "platform/Audio.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

void MusicButton::Awake() {
    if (!m_spriteSwapper) m_spriteSwapper = gameObject->GetComponentInChildren<SpriteSwapper>();
    m_on = SoundSwitches::IsOn(SoundSwitches::kMusicOn);
    if (!m_on && m_spriteSwapper) m_spriteSwapper->SwapSprite();
}

void MusicButton::Toggle() {
    m_on = !m_on;
    // Looked up by name on each toggle; with no music object present the choice is still stored.
    if (SceneObject* music = Find(BackgroundMusic::kObjectName))
        if (auto* source = music->GetComponent<AudioSource>()) source->volume = m_on ? 1.0f : 0.0f;
    SoundSwitches::Store(SoundSwitches::kMusicOn, m_on);
}

void MusicButton::ToggleSprite() {
    m_on = !m_on;
    if (m_spriteSwapper) m_spriteSwapper->SwapSprite();
}

void MusicButton::Press() {
    Toggle();
    if (m_spriteSwapper) m_spriteSwapper->SwapSprite();
}
