/*
 * Mixes tones and filtered noise into a Track of float samples, then measures the mix and turns it
 * into 16-bit samples. Both Add functions sum into the track through Writer, so sounds may overlap
 * and nothing is clipped while mixing. ToPcm derives a single gain from the loudness and peak of
 * the whole track, so it has to come after the last Add. The loudness functions share one path:
 * BlockPowers filters the signal and yields a power per block, from which Momentary takes the
 * loudest and Integrated a gated mean.
 */
#include "content/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace synth {
namespace {
// The top 12 bits of a phase pick one of 4096 table entries; the lower 20 are the fraction between
// two entries.
constexpr int kTableBits = 12;
constexpr int kTableSize = 1 << kTableBits;
// A frequency times kPhaseUnit / kRate is the phase step per sample. Unsigned overflow then starts
// the next cycle by itself, with no range check in the loops.
constexpr double kPhaseUnit = 4294967296.0;  // one cycle of a 32-bit phase
// Partials at or above this frequency are left out, since anything over half the sample rate would
// fold back as a false lower pitch.
constexpr double kNyquistGuard = 0.45 * kRate;

// A sine table with linear interpolation: an order of magnitude cheaper than std::sin, and exact
// enough that no one hears the difference in a game's effects.
const std::array<float, kTableSize + 1>& SineTable() {
    static const auto table = [] {
        std::array<float, kTableSize + 1> t{};
        // The loop includes kTableSize itself: the extra entry closes the cycle, so Sine can read
        // t[i + 1] even at the last index.
        for (int i = 0; i <= kTableSize; ++i)
            t[static_cast<size_t>(i)] = static_cast<float>(std::sin(2.0 * std::numbers::pi * i / kTableSize));
        return t;
    }();
    return table;
}

inline float Sine(const std::array<float, kTableSize + 1>& t, std::uint32_t phase) {
    // A quarter cycle, phase 2^30, gives index 1024 and fraction 0, which is the table's peak of
    // 1.
    const std::uint32_t i = phase >> (32 - kTableBits);
    const float frac = static_cast<float>(phase & ((1u << (32 - kTableBits)) - 1)) * (1.0f / (1u << (32 - kTableBits)));
    return t[i] + (t[i + 1] - t[i]) * frac;
}

// Attack and release ramps shared by tones and noise; the decay is applied by the caller.
struct Ramp {
    // All counted in samples. The initialisers of attackInv and releaseInv read attack and
    // release, so those two must stay declared first.
    size_t attack, release, length;
    float attackInv, releaseInv;
    // Each ramp lasts at least one sample, so a length of zero seconds cannot lead to a division
    // by zero.
    Ramp(size_t n, double attackSeconds, double releaseSeconds)
        : attack(std::max<size_t>(1, static_cast<size_t>(attackSeconds * kRate))),
          release(std::max<size_t>(1, static_cast<size_t>(releaseSeconds * kRate))),
          length(n),
          attackInv(1.0f / static_cast<float>(attack)),
          releaseInv(1.0f / static_cast<float>(release)) {}
    // With length 100, attack 10 and release 20, the value is 0.5 at i = 5, 1 from 10 to 80, and
    // 0.5 again at 90. Where the ramps overlap in a short sound they multiply.
    float At(size_t i) const {
        float a = i < attack ? static_cast<float>(i) * attackInv : 1.0f;
        if (i + release > length) a *= static_cast<float>(length - i) * releaseInv;
        return a;
    }
};

// Writes through the track's end: dropped, or wrapped to the start for a loop.
struct Writer {
    Track& track;
    size_t start;
    bool Valid() const { return track.wrap || start < track.s.size(); }
    // In a track of 1000 samples with start 990, i = 15 lands on sample 5 of a loop and is dropped
    // otherwise. The modulo also covers sounds longer than the loop.
    void Mix(size_t i, float v) {
        size_t at = start + i;
        if (at >= track.s.size()) {
            if (!track.wrap) return;
            at %= track.s.size();
        }
        track.s[at] += v;
    }
};
}  // namespace

// Note 69 gives 440 and every 12 notes double it, so 81 gives 880. Fractions are allowed and
// detune the note.
double Hz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Reads a capital letter, an optional # or b, and exactly one octave digit: "C4" is 60, "A4" 69,
// "Bb3" 58. Anything else, null included, gives -1, which no valid name can produce as the lowest,
// "Cb0", is 11.
int Midi(const char* name) {
    // Steps are counted from C, where an octave's number changes, while the index runs from A;
    // that is why A and B hold the highest values.
    static constexpr int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (!name || name[0] < 'A' || name[0] > 'G') return -1;
    int note = kSteps[name[0] - 'A'];
    const char* p = name + 1;
    if (*p == '#' || *p == 'b') {
        note += *p == '#' ? 1 : -1;
        ++p;
    }
    if (*p < '0' || *p > '9' || p[1] != '\0') return -1;
    return 12 * (*p - '0' + 1) + note;
}

// A negative length gives an empty track instead of a huge one.
Track::Track(double seconds, bool wrapAround)
    : s(static_cast<size_t>(std::max(0.0, seconds) * kRate), 0.0f), wrap(wrapAround) {}

void Add(Track& track, const Tone& t) {
    Writer out{track, track.Index(t.at)};
    // A start frequency of zero or less is refused, as the glide below divides by it.
    if (!out.Valid() || t.from <= 0.0) return;
    const auto& table = SineTable();
    const size_t n = static_cast<size_t>(t.length * kRate);
    const Ramp ramp(n, t.attack, t.release);
    // A target frequency that is not positive means the pitch holds, and a glide time that is not
    // positive spreads the glide over the whole note.
    const double to = t.to > 0.0 ? t.to : t.from;
    const double glideSamples = std::max(1.0, (t.glide > 0.0 ? t.glide : t.length) * kRate);
    const bool steady = to == t.from && t.vibratoDepth == 0.0;

    // The phase step of the fundamental, per sample, when the pitch moves.
    std::vector<double> step;
    if (!steady) {
        step.resize(n);
        // A constant factor per sample makes the glide even to the ear: from 440 to 880 over 1000
        // samples, each step multiplies by 2^(1/1000).
        const double glideStep = std::pow(to / t.from, 1.0 / glideSamples);
        // Turns semitones into a relative change of frequency, close for small depths: one
        // semitone gives 0.0578 where the exact value is 0.0595.
        const double vibratoAmount = t.vibratoDepth * std::numbers::ln2 / 12.0;
        const auto vibratoInc = static_cast<std::uint32_t>(t.vibratoRate / kRate * kPhaseUnit);
        std::uint32_t vibratoPhase = 0;
        double f = t.from;
        for (size_t i = 0; i < n; ++i) {
            step[i] = f * (1.0 + vibratoAmount * Sine(table, vibratoPhase)) * (kPhaseUnit / kRate);
            vibratoPhase += vibratoInc;
            if (static_cast<double>(i) < glideSamples) f *= glideStep;
        }
    }

    // One partial at a time over the whole note: tight loops the compiler keeps in registers.
    const double limit = kNyquistGuard * (kPhaseUnit / kRate);
    std::vector<float> voice(n, 0.0f);
    for (const Partial& p : t.partials) {
        // The per-sample factor that brings the level to 1/e after decay * decayScale seconds; a
        // decay of zero or less keeps it level.
        const float fall = t.decay > 0.0 ? static_cast<float>(std::exp(-1.0 / (t.decay * p.decayScale * kRate))) : 1.0f;
        float env = p.amp;
        std::uint32_t phase = 0;  // every partial starts at zero, so no click
        if (steady) {
            const double inc = t.from * p.ratio * (kPhaseUnit / kRate);
            if (inc >= limit) continue;
            const auto step32 = static_cast<std::uint32_t>(inc);
            for (size_t i = 0; i < n; ++i) {
                voice[i] += env * Sine(table, phase);
                phase += step32;
                // The decay waits for the attack to finish, so a slow attack still reaches the
                // partial's full amplitude.
                if (i >= ramp.attack) env *= fall;
            }
        } else {
            for (size_t i = 0; i < n; ++i) {
                const double inc = step[i] * p.ratio;
                // With a moving pitch the limit is tested per sample, so a partial falls silent
                // while it is too high and returns when the pitch drops. Its envelope runs on
                // meanwhile.
                if (inc < limit) {
                    voice[i] += env * Sine(table, phase);
                    phase += static_cast<std::uint32_t>(inc);
                }
                if (i >= ramp.attack) env *= fall;
            }
        }
    }
    // Gain and ramp are common to all partials, so they are applied once to their sum.
    for (size_t i = 0; i < n; ++i) out.Mix(i, t.gain * ramp.At(i) * voice[i]);
}

void Add(Track& track, const NoiseHit& h) {
    Writer out{track, track.Index(h.at)};
    if (!out.Valid() || h.from <= 0.0) return;
    const size_t n = static_cast<size_t>(h.length * kRate);
    const Ramp ramp(n, h.attack, h.release);
    const double to = h.to > 0.0 ? h.to : h.from;
    // Reaches the target cutoff after the hit's whole length; noise has no separate glide time.
    const double sweep = std::pow(to / h.from, 1.0 / std::max<double>(1.0, static_cast<double>(n)));
    const float fall = h.decay > 0.0 ? static_cast<float>(std::exp(-1.0 / (h.decay * kRate))) : 1.0f;
    // The damping, the inverse of q: a higher q gives a narrower, more ringing filter. The floor
    // of 0.05 caps the damping at 20.
    const double k = 1.0 / std::max(0.05, h.q);
    Rng rng(h.seed);

    // A topology-preserving state-variable filter: stable at any cutoff, so sweeps may go anywhere.
    double ic1 = 0.0, ic2 = 0.0, a1 = 0.0, a2 = 0.0, a3 = 0.0;
    double fc = h.from;
    float env = 1.0f;
    constexpr size_t kCoefficientEvery = 32;  // sweeps are slow; tan() per sample would dominate
    for (size_t i = 0; i < n; ++i) {
        if (i % kCoefficientEvery == 0) {
            // The tangent grows without bound towards half the sample rate; capping the cutoff at
            // 0.45 of the rate keeps g at about 6.3 or less. The first pass always computes the
            // coefficients, so their zero start values are never used.
            const double g = std::tan(std::numbers::pi * std::min(fc, 0.45 * kRate) / kRate);
            a1 = 1.0 / (1.0 + g * (g + k));
            a2 = g * a1;
            a3 = g * a2;
        }
        // Maps a 32-bit draw onto -1 to 1.
        const double x = static_cast<double>(rng.Next()) * (2.0 / 4294967295.0) - 1.0;
        const double v3 = x - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        // ic1 and ic2 carry the filter's state to the next sample, so they are updated only after
        // v1 (band) and v2 (low) have been computed from the old values.
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        double y = v2;
        if (h.filter == NoiseHit::Filter::Band)
            y = v1 * k;  // unity gain at the centre
        else if (h.filter == NoiseHit::Filter::High)
            y = x - k * v1 - v2;
        out.Mix(i, h.gain * ramp.At(i) * env * static_cast<float>(y));
        if (i >= ramp.attack) env *= fall;
        fc *= sweep;
    }
}

// The ratios 2.76, 5.4 and 8.93 are not whole multiples of the fundamental, which gives the
// metallic ring. The higher partials are weaker and die away sooner, so the tone mellows as it
// fades.
std::vector<Partial> Bell() {
    return {{1, 1, 1}, {2.0f, 0.5f, 0.55f}, {2.76f, 0.35f, 0.4f}, {5.4f, 0.2f, 0.25f}, {8.93f, 0.1f, 0.15f}};
}
std::vector<Partial> Pluck() {
    return {{1, 1, 1}, {2, 0.5f, 0.6f}, {3, 0.3f, 0.4f}, {4, 0.15f, 0.3f}, {5, 0.08f, 0.25f}};
}
// All partials share one decay, so the colour stays bright for as long as the note lasts.
std::vector<Partial> Brass() {
    return {{1, 1, 1}, {2, 0.7f, 1}, {3, 0.5f, 1}, {4, 0.35f, 1}, {5, 0.25f, 1}, {6, 0.15f, 1}, {7, 0.1f, 1}};
}
std::vector<Partial> Soft() { return {{1, 1, 1}, {2, 0.25f, 0.7f}, {3, 0.08f, 0.5f}}; }

namespace {
// The two filters of the K-weighting, as biquads designed for kRate: a high shelf for the head's
// effect and a high-pass for what the ear barely hears.
struct Biquad {
    // The coefficients are already divided by a0. z1 and z2 remember the signal so far, so each
    // signal needs a fresh filter.
    double b0, b1, b2, a1, a2;
    double z1 = 0.0, z2 = 0.0;
    double operator()(double x) {
        const double y = b0 * x + z1;
        // z1 takes the old z2, so it has to be updated before z2 is.
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

Biquad Shelf() {
    const double k = std::tan(std::numbers::pi * 1681.974450955533 / kRate), q = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20.0), vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Biquad HighPass() {
    const double k = std::tan(std::numbers::pi * 38.13547087602444 / kRate), q = 0.5003270373238773;
    const double a0 = 1.0 + k / q + k * k;
    // The first three coefficients add up to zero, so a constant offset in the signal does not
    // count as loudness.
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

// Mean squares of the K-weighted signal over blocks four hops long; a sound shorter than a block
// is measured as one block holding it.
template <class Sample>
std::vector<double> BlockPowers(const std::vector<Sample>& samples, double scale, size_t hop = kRate / 10) {
    Biquad shelf = Shelf(), highPass = HighPass();
    const size_t block = 4 * hop;
    const size_t n = std::max(samples.size(), block);
    // Rounds up, so a last partial hop is kept. With a hop of 100, 950 samples make 10 hops and 7
    // overlapping blocks, while 250 are padded with silence to one block of 400.
    std::vector<double> hops((n + hop - 1) / hop, 0.0);
    for (size_t i = 0; i < n; ++i) {
        const double x = i < samples.size() ? static_cast<double>(samples[i]) * scale : 0.0;
        const double y = highPass(shelf(x));
        hops[i / hop] += y * y;
    }
    std::vector<double> powers;
    for (size_t h = 0; h + 4 <= hops.size(); ++h)
        powers.push_back((hops[h] + hops[h + 1] + hops[h + 2] + hops[h + 3]) / static_cast<double>(block));
    if (powers.empty()) powers.push_back(0.0);
    return powers;
}

// Zero power has no logarithm, so it reports the floor of -70.
double Lufs(double power) { return power > 0.0 ? -0.691 + 10.0 * std::log10(power) : -70.0; }

// Needs at least one power, which BlockPowers guarantees even for an empty signal.
double Momentary(const std::vector<double>& powers) {
    return std::max(-70.0, Lufs(*std::max_element(powers.begin(), powers.end())));
}

// The two gates: blocks under -70 LUFS, then those 10 LU under the loudness of the rest.
double Integrated(const std::vector<double>& powers) {
    // Averages powers, not decibels, and gives 0 when no block passes the gate.
    auto mean = [&](double gate) {
        double sum = 0.0;
        size_t count = 0;
        for (double p : powers)
            if (Lufs(p) > gate) {
                sum += p;
                ++count;
            }
        return count ? sum / static_cast<double>(count) : 0.0;
    };
    const double ungated = mean(-70.0);
    if (ungated <= 0.0) return -70.0;
    // If the first mean is -20, the second gate lies at -30, so pauses at -45 no longer pull the
    // result down.
    return std::max(-70.0, Lufs(mean(Lufs(ungated) - 10.0)));
}
}  // namespace

// Blocks of a tenth of a second instead of four tenths. A steady sound that short would otherwise
// be averaged with three parts of silence and read about 6 dB too low.
double HeardLoudness(const std::vector<float>& samples) { return Momentary(BlockPowers(samples, 1.0, kRate / 40)); }
double MomentaryLoudness(const std::vector<float>& samples) { return Momentary(BlockPowers(samples, 1.0)); }
double IntegratedLoudness(const std::vector<float>& samples) { return Integrated(BlockPowers(samples, 1.0)); }
// The scale brings 16-bit samples into the float range, so both overloads report on the same
// footing.
double MomentaryLoudness(const std::vector<std::int16_t>& pcm) { return Momentary(BlockPowers(pcm, 1.0 / 32768)); }
double IntegratedLoudness(const std::vector<std::int16_t>& pcm) { return Integrated(BlockPowers(pcm, 1.0 / 32768)); }

// A second-order high-pass with no bump at the cutoff, starting from silence. b0 serves twice
// because the first and last input coefficients are equal. The input is left unchanged.
std::vector<float> HighPassed(const std::vector<float>& x, double hz) {
    const double w = 2.0 * std::numbers::pi * hz / kRate, alpha = std::sin(w) / std::numbers::sqrt2, c = std::cos(w);
    const double a0 = 1.0 + alpha, b0 = (1.0 + c) / 2.0 / a0, b1 = -(1.0 + c) / a0, a1 = -2.0 * c / a0,
                 a2 = (1.0 - alpha) / a0;
    std::vector<float> y(x.size());
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        const double v = b0 * x[i] + b1 * x1 + b0 * x2 - a1 * y1 - a2 * y2;
        // The older values are shifted before the newer ones are overwritten; another order would
        // lose a sample of history.
        x2 = x1, x1 = x[i], y2 = y1, y1 = v;
        y[i] = static_cast<float>(v);
    }
    return y;
}

std::vector<std::int16_t> ToPcm(const Track& track, const Level& level, bool fadeOut) {
    float loudest = 0.0f;
    for (float v : track.s) loudest = std::max(loudest, std::abs(v));
    const double now = level.integrated ? IntegratedLoudness(track.s) : HeardLoudness(track.s);
    const double byLoudness = now > -70.0 ? std::pow(10.0, (level.lufs - now) / 20.0) : 0.0;
    const double byPeak = loudest > 0.0f ? std::pow(10.0, level.peakDb / 20.0) / loudest : 0.0;
    // The smaller gain wins, so the peak limit beats the loudness target. With a loudness of -20,
    // a target of -14, a peak of 0.8 and a limit of -1 dB, the gains are 2.0 and 1.11, and 1.11 is
    // used. A silent track gets 0.
    const auto scale = static_cast<float>(std::min(byLoudness, byPeak));
    const size_t n = track.s.size();
    // At most 4 ms, or the whole track if it is shorter.
    const size_t fade = fadeOut ? std::min<size_t>(n, kRate / 250) : 0;
    std::vector<std::int16_t> pcm(n);
    for (size_t i = 0; i < n; ++i) {
        float v = track.s[i] * scale;
        // Down to nothing on the very last sample, so the end is silent.
        if (fade > 0 && i + fade >= n) v *= static_cast<float>(n - 1 - i) / static_cast<float>(fade);
        // The clamp keeps a peak limit above 0 dB from overflowing 16 bits; full scale is 32767 in
        // both directions.
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    }
    return pcm;
}

}  // namespace synth
