// The headless audio device: plays nothing, remembers what it was asked to play so tests can
// assert it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/Audio.h"

class RecordingAudio : public AudioDevice {
public:
    struct Shot {
        std::string clip;
        float volume;
        double time;  // game time of the request
    };
    struct Music {
        std::string clip;
        float volume = 0.0f;
        bool playing = false;
    };

    // Oldest first. Long headless runs keep only the most recent requests.
    std::vector<Shot> shots;
    Music music;
    // The music's state after every request that changed it, with its game time; kept as the shots.
    struct MusicChange : Music {
        double time;
    };
    std::vector<MusicChange> musicChanges;
    static constexpr std::size_t kMaxShots = 4096;

    void PlayOneShot(const AudioClip& clip, float volume) override;
    void PlayMusic(const AudioClip& clip, float volume) override;
    void SetMusicVolume(float volume) override;
    void StopMusic() override;

    int Count(const std::string& clip) const;
    double Now() const;
    void Clear();
};
