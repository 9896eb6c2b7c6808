// Sound playback without knowing the backend: clips of PCM, sources that play them, the overall
// listener volume, and the device interface that the SDL mixer and the headless recorder implement.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/PackedPcm.h"
#include "platform/Ref.h"

// A sound: mono signed 16-bit samples at `frequency` per second. Content may fill the samples
// on a worker thread after the clip is handed out, so players check ready() first.
class AudioClip {
public:
    explicit AudioClip(std::string clipName, int sampleRate = 44100, bool ducks = false)
        : name(std::move(clipName)), frequency(sampleRate), ducksMusic(ducks) {}
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string name;
    const int frequency;
    // A jingle: the music steps back while it plays.
    const bool ducksMusic;

    // Once only: the samples never change after they are published, as they are or packed (a
    // long clip, unpacked a block at a time as it plays).
    void SetSamples(std::vector<std::int16_t> pcm);
    void SetPacked(PackedPcm packed);
    bool ready() const { return ready_.load(std::memory_order_acquire); }
    // Blocks until the samples are published (tools and tests; the game never waits).
    void WaitUntilReady() const { ready_.wait(false, std::memory_order_acquire); }
    // Empty until ready, and for a packed clip.
    const std::vector<std::int16_t>& samples() const;
    // Null unless ready and packed.
    const PackedPcm* packed() const { return ready() && packed_.frames() > 0 ? &packed_ : nullptr; }
    // Every sample, unpacked if need be (tools and tests).
    std::vector<std::int16_t> Unpacked() const;
    std::size_t frames() const;
    // The bytes its samples hold.
    std::size_t bytes() const;
    double length() const;

private:
    std::vector<std::int16_t> samples_;
    PackedPcm packed_;
    std::atomic<bool> ready_{false};
};

// What a backend plays. Volumes are final (0 … 1, the listener volume already applied).
// There is one looping music voice; one-shots overlap whatever plays.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void PlayOneShot(const AudioClip& clip, float volume) = 0;
    virtual void PlayMusic(const AudioClip& clip, float volume) = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual void StopMusic() = 0;
};

// The ear of the game: its volume scales every source that does not ignore it.
struct AudioListener {
    static inline float volume = 1.0f;
    // The player's levels: looping sources (the music) and the rest (the effects).
    static inline float musicVolume = 1.0f, effectsVolume = 1.0f;
};

// Plays clips from its object: one-shots over each other, or its own clip with Play()
// (a looping clip takes the device's music voice).
class AudioSource : public Component {
public:
    const AudioClip* clip = nullptr;
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = false;  // starts `clip` before the source's first frame
    bool ignoreListenerVolume = false;

    void PlayOneShot(const AudioClip* oneShot, float volumeScale = 1.0f);
    void Play();
    void Stop();
    bool isPlaying() const;
    // The volume the device hears: the source's, scaled by the listener unless it ignores it.
    float effectiveVolume() const;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SyncMusic();
    bool playing_ = false;
    double endTime_ = 0.0;  // when a non-looping Play() ends
    // The music voice as last told to the device; a new device or a late clip re-sends it.
    bool musicSent_ = false;
    float musicVolumeSent_ = -1.0f;
    std::uint64_t deviceGeneration_ = 0;
};

namespace Audio {
// The installed device, else the shared headless recorder.
AudioDevice& Device();
// Replaces the device; nullptr goes back to the recorder.
std::unique_ptr<AudioDevice> InstallDevice(std::unique_ptr<AudioDevice> device);
// Changes whenever a device is installed, so sources can re-send their music.
std::uint64_t DeviceGeneration();
}  // namespace Audio

// Keeps a device installed for a scope, so it closes before the window's subsystems go.
class ScopedAudioDevice {
public:
    explicit ScopedAudioDevice(std::unique_ptr<AudioDevice> device) { Audio::InstallDevice(std::move(device)); }
    ~ScopedAudioDevice() { Audio::InstallDevice(nullptr); }
    ScopedAudioDevice(const ScopedAudioDevice&) = delete;
    ScopedAudioDevice& operator=(const ScopedAudioDevice&) = delete;
};
