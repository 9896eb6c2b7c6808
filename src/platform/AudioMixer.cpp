/*
 * Mixes the effect voices and one looping music voice into mono, in blocks of up to 256 frames.
 * For each block Render sums the effects, notes whether one of them ducks the music, moves the
 * music's gain towards the matching level, adds the music and passes the sum through the
 * look-ahead limiter. What comes out trails the sum by the 64 samples of the delay line. Voices
 * keep raw clip pointers, so a clip has to outlive its playing, and nothing here locks, so callers
 * must keep Render and the other calls from overlapping.
 */
#include "platform/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/Audio.h"

namespace {
constexpr std::size_t kLookAhead = 64;  // 1.5 ms: short enough that no one hears the delay
constexpr std::size_t kBlock = 256;

// The share of the distance to a target left after one sample; after `seconds` about 37% remains.
// For 0.06 s at 44100 it is about 0.9996. The floor keeps a zero time from dividing by zero.
float Coefficient(double seconds, int rate) {
    return static_cast<float>(std::exp(-1.0 / (std::max(seconds, 1e-4) * rate)));
}
}  // namespace

// The limiter's attack time is a quarter of the look-ahead, 16 samples at 44100, so the gain
// covers about 98% of its way down before the peak leaves the delay line.
AudioMixer::AudioMixer(int sampleRate)
    : rate_(sampleRate > 0 ? sampleRate : 44100),
      duckAttack_(Coefficient(0.06, rate_)),
      duckRelease_(Coefficient(0.5, rate_)),
      delay_(kLookAhead, 0.0f),
      need_(kLookAhead, 1.0f),
      attack_(Coefficient(kLookAhead / 4.0 / rate_, rate_)),
      release_(Coefficient(0.15, rate_)),
      scratch_(kBlock, 0.0f) {}

void AudioMixer::Play(const AudioClip& clip, float volume) {
    if (!clip.ready() || clip.frames() == 0) return;
    Voice* slot = nullptr;
    for (Voice& v : voices_)
        if (!v.clip) {
            slot = &v;
            break;
        }
    // All voices busy: the oldest effect has had its moment.
    if (!slot)
        slot = &*std::min_element(voices_.begin(), voices_.end(),
                                  [](const Voice& a, const Voice& b) { return a.started < b.started; });
    // The count rises with each effect, so the smallest `started` marks the oldest voice.
    Start(*slot, clip, std::clamp(volume, 0.0f, 1.0f), ++played_);
}

void AudioMixer::Start(Voice& v, const AudioClip& clip, float volume, std::uint64_t order) {
    v.clip = &clip;
    v.position = 0.0;
    // A 22050 Hz clip in a 44100 Hz mix steps by 0.5, so each sample is read twice.
    v.step = static_cast<double>(clip.frequency) / rate_;
    v.volume = volume;
    v.started = order;
    v.mixed = 0;
    // Made here, on the game's side, so the sound's own thread never allocates.
    v.block = ~std::size_t{0};
    // Mix reads a packed clip only through a window of exactly this size. The impossible block
    // number set above makes the first read unpack.
    if (clip.packed())
        v.window.resize(PackedPcm::kBlockFrames);
    else
        v.window = {};
}

void AudioMixer::PlayMusic(const AudioClip& clip, float volume) {
    if (!clip.ready() || clip.frames() == 0) return;
    const float v = std::clamp(volume, 0.0f, 1.0f);
    Start(music_, clip, v, 0);
    musicPlaying_ = true;
    // Takes the present duck at once, so music begun under a jingle starts already lowered.
    musicGain_ = v * duck_;
}

void AudioMixer::SetMusicVolume(float volume) { music_.volume = std::clamp(volume, 0.0f, 1.0f); }

void AudioMixer::StopMusic() {
    musicPlaying_ = false;
    music_.clip = nullptr;
}

int AudioMixer::busyVoices() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.clip; }));
}

bool AudioMixer::audible() const {
    // Music just set to volume 0 still counts until the next block has ramped its gain down.
    return busyVoices() > 0 || (musicPlaying_ && music_.clip && (music_.volume > 0.0f || musicGain_ > 0.0f));
}

void AudioMixer::HoldMusic(std::size_t frames) {
    // The look-ahead still holds the last music mixed, which the old device never let out: it is
    // taken back and mixed again after the hold, so the seam falls between two samples.
    const std::uint64_t back =
        musicPlaying_ && music_.clip ? std::min<std::uint64_t>({kLookAhead, frames, music_.mixed}) : 0;
    if (back > 0) {
        // Bounded by `mixed`, so the rewind never passes the point where the music began.
        music_.mixed -= back;
        music_.position -= static_cast<double>(back) * music_.step;
        // The rewind may cross the loop point: from position 10, going back 64 at step 1 in a
        // 1000-frame clip lands on 946.
        const double length = static_cast<double>(music_.clip->frames());
        while (music_.position < 0 && length > 0) music_.position += length;
        music_.position = std::max(music_.position, 0.0);
    }
    std::fill(delay_.begin(), delay_.end(), 0.0f);
    std::fill(need_.begin(), need_.end(), 1.0f);
    // Music coming out of the hold still passes through the delay line: a hold of 1000 with 64
    // taken back waits 936 mixed frames, and the delay adds the other 64.
    musicHold_ = frames - static_cast<std::size_t>(back);
}

namespace {
// Sums a voice's samples into `out` from `at`, looping or not; `sample(i)` reads sample i.
template <class Sample>
bool MixFrom(double& at, std::uint64_t& mixed, double step, double length, float* out, std::size_t frames, bool loop,
             float gainFrom, float gainTo, Sample&& sample) {
    // The ramp would reach gainTo one frame past the end, just where the next block starts, so the
    // gain has no step between blocks.
    const float slope = frames > 0 ? (gainTo - gainFrom) / static_cast<float>(frames) : 0.0f;
    constexpr float kScale = 1.0f / 32768.0f;
    for (std::size_t i = 0; i < frames; ++i) {
        if (at >= length) {
            if (!loop) return false;
            // Subtracting instead of resetting to 0 keeps the fraction, so a resampled loop stays
            // in time.
            at -= length;
        }
        const float g = (gainFrom + slope * static_cast<float>(i)) * kScale;
        out[i] += g * static_cast<float>(sample(static_cast<std::size_t>(at)));
        at += step;
        ++mixed;
    }
    // An effect that ends exactly on the block's edge is reported as finished now, which frees its
    // voice.
    return at < length || loop;
}
}  // namespace

bool AudioMixer::Mix(Voice& v, float* out, std::size_t frames, bool loop, float gainFrom, float gainTo) {
    if (const PackedPcm* packed = v.clip->packed(); packed && v.window.size() == PackedPcm::kBlockFrames) {
        return MixFrom(v.position, v.mixed, v.step, static_cast<double>(packed->frames()), out, frames, loop, gainFrom,
                       gainTo, [&v, packed](std::size_t i) {
                           const std::size_t block = i / PackedPcm::kBlockFrames;
                           // Reads move forward through the clip, so a block is unpacked only when
                           // playback crosses into another one.
                           if (block != v.block) {
                               packed->Unpack(block, v.window.data());
                               v.block = block;
                           }
                           return v.window[i - block * PackedPcm::kBlockFrames];
                       });
    }
    const auto& pcm = v.clip->samples();
    if (pcm.empty()) return false;
    return MixFrom(v.position, v.mixed, v.step, static_cast<double>(pcm.size()), out, frames, loop, gainFrom, gainTo,
                   [&pcm](std::size_t i) { return pcm[i]; });
}

float AudioMixer::Limit(float x) {
    // What this sample needs, then the least any sample in the look-ahead needs.
    const float a = std::abs(x);
    // A peak of 1.7826 needs a gain of 0.5 to come down to 0.8913.
    need_[head_] = a > kCeiling ? kCeiling / a : 1.0f;
    // This slot was written 64 calls ago; it has to be read before the new sample replaces it.
    const float delayed = delay_[head_];
    delay_[head_] = x;
    head_ = (head_ + 1) % kLookAhead;
    const float target = *std::min_element(need_.begin(), need_.end());
    // Falls fast and recovers slowly. With gain 1 and target 0.5 at 44100, one attack step gives
    // about 0.97.
    gain_ = target < gain_ ? target + (gain_ - target) * attack_ : target + (gain_ - target) * release_;
    // What the smoothing leaves over is held at the ceiling, never let through.
    return std::clamp(delayed * gain_, -kCeiling, kCeiling);
}

void AudioMixer::Render(float* out, std::size_t frames) {
    while (frames > 0) {
        const std::size_t n = std::min(frames, kBlock);
        float* sum = scratch_.data();
        std::fill(sum, sum + n, 0.0f);
        bool ducking = false;
        for (Voice& v : voices_) {
            if (!v.clip) continue;
            // Checked before mixing, so a jingle still ducks the music in the block where it ends.
            ducking = ducking || v.clip->ducksMusic;
            if (!Mix(v, sum, n, false, v.volume, v.volume)) v.clip = nullptr;
        }
        if (musicPlaying_ && music_.clip) {
            // The duck moves once per block, smoothly enough at this size, and the gain ramps across it.
            const float target = ducking ? kDuckGain : 1.0f;
            // Raising the per-sample coefficient to n keeps the duck's speed the same for any
            // block length. Over 256 frames at 44100 the attack leaves about 0.908 of the
            // distance, taking the duck from 1 to about 0.94.
            const float k = std::pow(target < duck_ ? duckAttack_ : duckRelease_, static_cast<float>(n));
            duck_ = target + (duck_ - target) * k;
            const float from = musicGain_;
            musicGain_ = music_.volume * duck_;
            const std::size_t held = std::min(musicHold_, n);
            musicHold_ -= held;
            // With 100 frames of hold left in a 256-frame block, the music enters at frame 100 and
            // mixes 156; its position stands still during the hold.
            if (held < n) Mix(music_, sum + held, n - held, true, from, musicGain_);
        }
        // Runs on silence too, which lets the last delayed samples out.
        for (std::size_t i = 0; i < n; ++i) out[i] = Limit(sum[i]);
        out += n;
        frames -= n;
    }
}

void AudioMixer::Render(std::int16_t* out, std::size_t frames) {
    // Separate from scratch_, which the float Render overwrites while it fills this one.
    float block[kBlock];
    while (frames > 0) {
        const std::size_t n = std::min(frames, kBlock);
        Render(block, n);
        // The limiter's ceiling keeps this within about ±29205, so the conversion cannot overflow.
        for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::int16_t>(std::lround(block[i] * 32767.0f));
        out += n;
        frames -= n;
    }
}
