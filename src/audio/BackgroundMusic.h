// The music track's player: it follows the music switch and fades the track in or out.
// Its source ignores the listener volume, so switching effects off never silences the music.
#pragma once

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Ref.h"

class BackgroundMusic : public Component {
public:
    static inline Ref<BackgroundMusic> Instance;

    Ref<AudioSource> m_audioSource;

    enum Fade { In = 0, Out = 1 };

    void Awake() override;

    // Over one second; nothing while the music switch is off, so a fade never undoes it.
    void FadeIn();
    void FadeOut();

    Routine FadeAudio(float timer, Fade fadeType);

    // The music button finds the music's object by this name.
    static constexpr const char* kObjectName = "BGSoundFX";

private:
    void StartFade(Fade fadeType);
    RoutineHandle fade_;
};
