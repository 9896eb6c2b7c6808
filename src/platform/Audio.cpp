/*
 * Publishes clip samples to their players, keeps the installed device, and drives it from the
 * sources. One-shots go straight to the device, while a looping source claims the single music
 * voice and calls SyncMusic each frame, which sends the clip once it is ready and again after the
 * device changes. A clip is heard only after SetSamples or SetPacked has published it.
 */
#include "platform/Audio.h"

#include <algorithm>
#include <utility>

#include "platform/World.h"

// ---- AudioClip ----

void AudioClip::SetSamples(std::vector<std::int16_t> pcm) {
    if (ready()) return;
    samples_ = std::move(pcm);
    // Stored after the samples are in place: the release pairs with the acquire in ready(), so a
    // thread that sees true also sees the samples.
    ready_.store(true, std::memory_order_release);
    ready_.notify_all();
}

void AudioClip::SetPacked(PackedPcm packed) {
    if (ready()) return;
    packed_ = std::move(packed);
    ready_.store(true, std::memory_order_release);
    ready_.notify_all();
}

const std::vector<std::int16_t>& AudioClip::samples() const {
    static const std::vector<std::int16_t> none;
    return ready() ? samples_ : none;
}

std::vector<std::int16_t> AudioClip::Unpacked() const {
    if (const PackedPcm* p = packed()) return p->Unpack();
    return samples();
}

std::size_t AudioClip::frames() const {
    if (const PackedPcm* p = packed()) return p->frames();
    return samples().size();
}

std::size_t AudioClip::bytes() const {
    if (const PackedPcm* p = packed()) return p->bytes();
    return samples().size() * sizeof(std::int16_t);
}

// 22050 frames at 44100 per second last 0.5 s; an unpublished clip has length 0.
double AudioClip::length() const { return frequency > 0 ? static_cast<double>(frames()) / frequency : 0.0; }

// ---- the device ----

namespace {
// Where sounds go while no device is installed: nowhere.
class Silence : public AudioDevice {
public:
    void PlayOneShot(const AudioClip&, float) override {}
    void PlayMusic(const AudioClip&, float) override {}
    void SetMusicVolume(float) override {}
    void StopMusic() override {}
};

struct DeviceSlot {
    std::unique_ptr<AudioDevice> installed;
    Silence silence;
    // Sources begin at generation 0, so their first sync always counts as a new device.
    std::uint64_t generation = 1;
};
// Never destroyed: a device held by something that outlives this file's statics (the driven
// window, made before any sound) still finds its slot when it closes at exit.
DeviceSlot& Slot() {
    static DeviceSlot& slot = *new DeviceSlot;
    return slot;
}

// The source that holds the device's one music voice.
Ref<AudioSource>& MusicOwner() {
    static Ref<AudioSource> owner;
    return owner;
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

namespace Audio {
AudioDevice& Device() {
    DeviceSlot& s = Slot();
    return s.installed ? *s.installed : s.silence;
}

std::unique_ptr<AudioDevice> InstallDevice(std::unique_ptr<AudioDevice> device) {
    DeviceSlot& s = Slot();
    // Counts removals as well as installs, so a looping source sends its music afresh after
    // either.
    ++s.generation;
    return std::exchange(s.installed, std::move(device));
}

std::uint64_t DeviceGeneration() { return Slot().generation; }
}  // namespace Audio

// ---- AudioSource ----

float AudioSource::effectiveVolume() const {
    // A looping source at volume 0.8, with the music level and the listener both at 0.5, comes out
    // at 0.2.
    const float level = Clamp01(loop ? AudioListener::musicVolume : AudioListener::effectsVolume);
    return Clamp01(volume * level * (ignoreListenerVolume ? 1.0f : Clamp01(AudioListener::volume)));
}

void AudioSource::PlayOneShot(const AudioClip* oneShot, float volumeScale) {
    // A clip still being synthesised is skipped: a late sound is worse than none.
    if (!oneShot || !oneShot->ready()) return;
    Audio::Device().PlayOneShot(*oneShot, Clamp01(effectiveVolume() * volumeScale));
}

void AudioSource::Play() {
    if (!clip) return;
    if (loop) {
        // The former owner is only marked as stopped. The device keeps sounding its music until
        // PlayMusic replaces it, which waits for the new clip to be ready.
        if (MusicOwner() && MusicOwner() != this) MusicOwner()->playing_ = false;
        MusicOwner() = this;
        playing_ = true;
        // Forces a fresh PlayMusic, so calling Play again on the current owner restarts its music.
        musicSent_ = false;
        SyncMusic();
        return;
    }
    // An effect that is not ready is dropped, not queued, and playing_ is left as it was.
    if (!clip->ready()) return;
    PlayOneShot(clip);
    playing_ = true;
    endTime_ = world().time() + clip->length();
}

void AudioSource::Stop() {
    // A source that has lost the voice leaves the device alone, so stopping or destroying it
    // cannot silence its successor.
    if (MusicOwner() == this) {
        if (musicSent_) Audio::Device().StopMusic();
        MusicOwner() = nullptr;
    }
    playing_ = false;
    musicSent_ = false;
}

bool AudioSource::isPlaying() const { return playing_; }

void AudioSource::SyncMusic() {
    if (!playing_ || !clip || !clip->ready()) return;  // a clip still being made starts once it is ready
    // The new device has not been told about this music, so the sent flag is cleared and PlayMusic
    // goes out below.
    if (deviceGeneration_ != Audio::DeviceGeneration()) {
        deviceGeneration_ = Audio::DeviceGeneration();
        musicSent_ = false;
    }
    const float v = effectiveVolume();
    if (!musicSent_) {
        Audio::Device().PlayMusic(*clip, v);
        musicSent_ = true;
    } else if (v != musicVolumeSent_) {
        // Sent only when the level differs from the last one sent, not every frame.
        Audio::Device().SetMusicVolume(v);
    }
    musicVolumeSent_ = v;
}

void AudioSource::Start() {
    if (playOnAwake) Play();
}

void AudioSource::Update() {
    if (!playing_) return;
    if (loop)
        SyncMusic();
    else if (world().time() >= endTime_)
        playing_ = false;
}

void AudioSource::OnDestroy() { Stop(); }
