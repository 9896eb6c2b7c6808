// The game's own mix of every voice: effects and the music summed in floating point, the music
// ducked while a jingle plays, and a limiter on the sum, so however busy a cascade gets, what
// reaches the speaker never touches full scale. The window's device and the offline measurements
// both render through it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class AudioClip;

class AudioMixer {
public:
    static constexpr int kVoices = 23;  // effects; the music has a voice of its own
    // The loudest sample the mix lets out: -1 dBFS.
    static constexpr float kCeiling = 0.8913f;
    // How far the music goes down under a jingle: -9 dB.
    static constexpr float kDuckGain = 0.355f;

    explicit AudioMixer(int sampleRate = 44100);

    void Play(const AudioClip& clip, float volume);
    void PlayMusic(const AudioClip& clip, float volume);
    void SetMusicVolume(float volume);
    void StopMusic();

    // Mono samples in -kCeiling … kCeiling.
    void Render(float* out, std::size_t frames);
    void Render(std::int16_t* out, std::size_t frames);

    int busyVoices() const;
    // Whether anything would be heard: an effect still sounding, or the music at a volume.
    bool audible() const;
    // The music goes quiet for the next `frames`, then carries on from where it is: what a device
    // that is being closed still holds plays out meanwhile, so a new device takes the music up where
    // the old one ends. Effects sound at once.
    void HoldMusic(std::size_t frames);
    // The limiter's gain now (1 when it does nothing), for measurements.
    float limiterGain() const { return gain_; }

private:
    struct Voice {
        const AudioClip* clip = nullptr;
        double position = 0.0;
        double step = 1.0;
        float volume = 0.0f;
        std::uint64_t started = 0;
        std::uint64_t mixed = 0;  // frames rendered since it began, how far a rewind may go
        // A packed clip's block now unpacked, and which it is.
        std::vector<std::int16_t> window;
        std::size_t block = ~std::size_t{0};
    };
    void Start(Voice& v, const AudioClip& clip, float volume, std::uint64_t order);
    // Returns false once the voice has played its clip out.
    static bool Mix(Voice& v, float* out, std::size_t frames, bool loop, float gainFrom, float gainTo);
    float Limit(float x);

    int rate_;
    std::array<Voice, kVoices> voices_{};
    Voice music_;
    bool musicPlaying_ = false;
    std::size_t musicHold_ = 0;  // frames the music waits before it sounds again
    std::uint64_t played_ = 0;

    float duck_ = 1.0f;       // the music's present ducking gain
    float musicGain_ = 0.0f;  // the music's gain at the end of the last block, where the next ramps from
    float duckAttack_, duckRelease_;

    // Look-ahead limiter: a short delay line lets the gain come down before a peak arrives.
    std::vector<float> delay_;
    std::vector<float> need_;  // the gain each delayed sample needs to stay under the ceiling
    std::size_t head_ = 0;
    float gain_ = 1.0f;
    float attack_, release_;
    std::vector<float> scratch_;
};
