#include "audio/BackgroundMusic.h"

#include <algorithm>

#include "audio/SoundSwitches.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

void BackgroundMusic::Awake() {
    Instance = this;
    // A template clone is called "BGSoundFX(Clone)"; the buttons look for the plain name.
    gameObject->name = kObjectName;
    m_audioSource = gameObject->GetComponent<AudioSource>();
    if (!m_audioSource) return;
    m_audioSource->ignoreListenerVolume = true;
    m_audioSource->volume = SoundSwitches::IsOn(SoundSwitches::kMusicOn) ? 1.0f : 0.0f;
}

void BackgroundMusic::FadeIn() { StartFade(In); }
void BackgroundMusic::FadeOut() { StartFade(Out); }

void BackgroundMusic::StartFade(Fade fadeType) {
    if (!SoundSwitches::IsOn(SoundSwitches::kMusicOn)) return;
    // Two fades at once would pull the volume both ways, frame by frame: the newer one wins.
    StopRoutine(fade_);
    fade_ = StartRoutine(FadeAudio(1.0f, fadeType));
}

Routine BackgroundMusic::FadeAudio(float timer, Fade fadeType) {
    const float start = fadeType == In ? 0.0f : 1.0f;
    const float end = fadeType == In ? 1.0f : 0.0f;
    float progress = 0.0f;
    const float step = 1.0f / timer;
    while (progress <= 1.0f) {
        progress += step * world().deltaTime();
        if (m_audioSource) m_audioSource->volume = start + (end - start) * std::clamp(progress, 0.0f, 1.0f);
        co_await WaitSeconds(step * world().deltaTime());
    }
}
