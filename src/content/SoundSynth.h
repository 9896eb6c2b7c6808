// A small synthesiser for the game's sounds: pitched tones made of partials with glides and
// envelopes, filtered noise hits, and a track that can wrap around so music loops without a seam.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace synth {

inline constexpr int kRate = 44100;

// Equal-tempered pitch of a MIDI note number (69 is A4, 440 Hz).
double Hz(double midi);
// "C4", "F#5", "Bb3" … to a MIDI note number; -1 for anything else.
int Midi(const char* name);

// Mono float samples. A wrapping track adds what sounds past its end to its start.
struct Track {
    explicit Track(double seconds, bool wrapAround = false);
    std::vector<float> s;
    bool wrap;
    std::size_t Index(double seconds) const { return static_cast<std::size_t>(seconds * kRate + 0.5); }
};

struct Partial {
    float ratio = 1.0f;  // of the tone's frequency; inharmonic ratios make bells
    float amp = 1.0f;
    float decayScale = 1.0f;  // higher partials fade sooner when below 1
};

struct Tone {
    double at = 0.0;      // start, seconds
    double length = 0.3;  // whole sounding time, release included
    double from = 440.0;  // Hz
    double to = 0.0;      // Hz at the end of the glide; 0 keeps `from`
    double glide = 0.0;   // seconds the glide takes; 0 means the whole length
    double attack = 0.005;
    double decay = 0.0;  // time constant of the fall after the attack; 0 holds the level
    double release = 0.02;
    float gain = 0.5f;
    double vibratoRate = 0.0;   // Hz
    double vibratoDepth = 0.0;  // semitones
    std::vector<Partial> partials = {{1.0f, 1.0f, 1.0f}};
};
void Add(Track& track, const Tone& tone);

struct NoiseHit {
    enum class Filter { Low, Band, High };
    double at = 0.0;
    double length = 0.2;
    double attack = 0.002;
    double decay = 0.05;  // 0 holds the level
    double release = 0.01;
    float gain = 0.5f;
    Filter filter = Filter::Low;
    double from = 2000.0;  // cutoff or centre, Hz
    double to = 0.0;       // swept exponentially over the length; 0 keeps `from`
    double q = 0.7;
    std::uint32_t seed = 1;
};
void Add(Track& track, const NoiseHit& hit);

// Timbres used across the sounds.
std::vector<Partial> Bell();
std::vector<Partial> Pluck();
std::vector<Partial> Brass();
std::vector<Partial> Soft();

// A deterministic generator of the sounds' own, so synthesis never touches the game's draws.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    std::uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Uniform in [lo, hi].
    double Range(double lo, double hi) { return lo + (hi - lo) * (Next() >> 8) * (1.0 / 16777215.0); }

private:
    std::uint32_t state_;
};

// Loudness as a broadcast meter reads it (K-weighted, in LUFS), of mono samples at kRate.
// Momentary: the loudest 400 ms, what an effect is heard at. Integrated: gated over the whole,
// what a piece of music is heard at. Silence reads -70.
double MomentaryLoudness(const std::vector<float>& samples);
double IntegratedLoudness(const std::vector<float>& samples);
double MomentaryLoudness(const std::vector<std::int16_t>& pcm);
double IntegratedLoudness(const std::vector<std::int16_t>& pcm);
// The loudest 100 ms: how loud a short effect strikes the ear (a tick of 80 ms would read far too
// quiet in a 400 ms block). Effects are levelled by it.
double HeardLoudness(const std::vector<float>& samples);

// A second-order Butterworth high-pass: what a phone's small speaker leaves (about 250 Hz), or the
// hiss band (8 kHz). For measuring the sounds.
std::vector<float> HighPassed(const std::vector<float>& samples, double hz);

// How loud a sound is made: its loudness (heard, or integrated for music), and the highest its
// peak may go, in dBFS. Whichever is reached first sets the level.
struct Level {
    double lufs;
    double peakDb;
    bool integrated = false;
};

// To 16-bit PCM at `level`; a short fade-out keeps the end from clicking.
std::vector<std::int16_t> ToPcm(const Track& track, const Level& level, bool fadeOut = true);

}  // namespace synth
