#include "platform/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/AudioMixer.h"
#include "platform/Build.h"
#include "platform/Log.h"

namespace {
using Steady = std::chrono::steady_clock;

constexpr int kFrequency = 44100;
// Every clip is mono: the mix is made in mono and SDL spreads it over the speakers.
constexpr int kChannels = 1;
// While the player plays: ~23 ms, taps feel immediate without underruns.
constexpr int kLivelyFrames = 1024;
// Only the music: ~0.74 s a fill, so a resting screen's sound wakes a few times a second, not forty.
constexpr int kCalmFrames = 32768;
// How long without a new sound before the device settles down to the music, or closes.
constexpr auto kQuiet = std::chrono::seconds(5);

// Opening a driver can take a tenth of a second (longer while failing ones are tried in turn), so
// it happens on a thread of its own, the keeper: the first frame never waits for it. Until the
// device is open, effects are dropped and the music's state is kept to be started then. The mix
// itself is the game's own (AudioMixer): SDL only carries it to the speaker.
//
// The keeper also fits the device to what is heard: a short buffer while sounds come, a long one
// once only the music plays, none while nothing is heard. Each change opens the new device before
// the old one closes and steps the mix back over what the old one held unplayed, so the music
// carries on where the ear left it; reopening is a millisecond, so the first tap after a rest is
// as prompt as any.
class SdlAudio : public AudioDevice {
public:
    SdlAudio() {
        // Without threads the keeper would fail and leave the game silent: open now, and keep the
        // short buffer (a page's sound is paced by the browser anyway).
        if constexpr (kThreadsAvailable) {
            keeper_ = std::thread([this] { Keep(); });
        } else {
            const SDL_AudioDeviceID device = Open();
            std::lock_guard lock(mutex_);
            Opened(device);
        }
    }
    ~SdlAudio() override {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (keeper_.joinable()) keeper_.join();
        if (device_) SDL_CloseAudioDevice(device_);
        if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void PlayOneShot(const AudioClip& clip, float volume) override {
        std::lock_guard lock(mutex_);
        FlushNotes();
        if (!working_) return;
        Stir();
        Locked([&] { mixer_.Play(clip, volume); });
    }

    void PlayMusic(const AudioClip& clip, float volume) override {
        std::lock_guard lock(mutex_);
        FlushNotes();
        music_ = {&clip, volume, true};
        if (!working_) return;
        Stir();
        Locked([&] { mixer_.PlayMusic(clip, volume); });
    }

    void SetMusicVolume(float volume) override {
        std::lock_guard lock(mutex_);
        FlushNotes();
        music_.volume = volume;
        if (!working_) return;
        Stir();
        Locked([&] { mixer_.SetMusicVolume(volume); });
    }

    void StopMusic() override {
        std::lock_guard lock(mutex_);
        FlushNotes();
        music_.playing = false;
        if (!working_) return;
        Stir();
        Locked([&] { mixer_.StopMusic(); });
    }

private:
    struct Music {
        const AudioClip* clip = nullptr;
        float volume = 1.0f;
        bool playing = false;
    };

    // The mixer is shared with SDL's audio thread; with the device closed, the lock held is enough.
    template <class F>
    void Locked(F&& f) {
        if (device_) SDL_LockAudioDevice(device_);
        f();
        if (device_) SDL_UnlockAudioDevice(device_);
    }

    // Something new to hear: the short buffer, now if the keeper has let it go. Called with the lock.
    void Stir() {
        lastSound_ = Steady::now();
        if (frames_ != kLivelyFrames && kThreadsAvailable) {
            wantLively_ = true;
            wake_.notify_all();
        }
    }

    static void Callback(void* self, Uint8* stream, int bytes) {
        auto* audio = static_cast<SdlAudio*>(self);
        const std::size_t frames = static_cast<std::size_t>(bytes) / sizeof(std::int16_t);
        if (audio->rendered_ == 0) audio->firstFill_ = Steady::now();
        audio->mixer_.Render(reinterpret_cast<std::int16_t*>(stream), frames);
        audio->rendered_ += frames;
    }

    // With the lock held, on whichever thread opened it.
    void Opened(SDL_AudioDeviceID device) {
        device_ = device;
        opened_ = true;
        working_ = device != 0;
        if (!device_) return;
        frames_ = kLivelyFrames;
        lastSound_ = Steady::now();
        if (music_.playing && music_.clip) mixer_.PlayMusic(*music_.clip, music_.volume);
        Start();
    }

    void Start() {
        rendered_ = 0;
        SDL_PauseAudioDevice(device_, 0);
    }

    // The keeper's thread: opens the device, then changes its buffer as what is heard changes.
    // It sleeps until a sound comes or the quiet is long enough: no wakeups of its own at rest.
    void Keep() {
        const SDL_AudioDeviceID device = Open();
        std::unique_lock lock(mutex_);
        Opened(device);
        while (!stop_ && working_) {
            if (wantLively_) {
                wantLively_ = false;
                if (frames_ != kLivelyFrames) HandOver(kLivelyFrames);
                continue;
            }
            if (frames_ == kLivelyFrames) {
                const auto due = lastSound_ + kQuiet;
                if (Steady::now() < due) {
                    wake_.wait_until(lock, due, [&] { return stop_ || wantLively_; });
                    continue;
                }
                bool busy = false, audible = false;
                Locked([&] {
                    busy = mixer_.busyVoices() > 0;
                    audible = mixer_.audible();
                });
                if (busy) {
                    lastSound_ = Steady::now() - kQuiet + std::chrono::milliseconds(500);  // a long jingle
                    continue;
                }
                HandOver(audible ? kCalmFrames : 0);
                continue;
            }
            wake_.wait(lock, [&] { return stop_ || wantLively_; });
        }
        // SDL keeps per-thread state (its error text) for threads it did not start; give it back.
        lock.unlock();
        SDL_TLSCleanup();
    }

    // Moves the mix to a device with that buffer (0: none), with the lock held. The new one is
    // opened paused, so only one device ever renders; if it cannot be had the old one stays.
    void HandOver(int frames) {
        const SDL_AudioDeviceID next = frames > 0 ? OpenDevice(frames) : 0;
        if (frames > 0 && !next) {
            if (device_) {
                // Sounds go on as they were; the next quiet tries again.
                lastSound_ = Steady::now();
                return;
            }
            frames = 0;
        }
        if (device_) {
            SDL_CloseAudioDevice(device_);  // its thread is stopped: the mix is ours alone
            mixer_.Rewind(Unplayed());
        }
        device_ = next;
        frames_ = frames;
        if (device_) Start();
    }

    // What the device had been given and not yet played when it closed: its fills since the first,
    // less what the speaker played in the time since, at most the device's buffer and one fill.
    std::size_t Unplayed() const {
        if (rendered_ == 0) return 0;
        const double played = std::chrono::duration<double>(Steady::now() - firstFill_).count() * kFrequency;
        const double left = static_cast<double>(rendered_) - played;
        const double most = std::min(static_cast<double>(rendered_), 2.0 * frames_);
        return static_cast<std::size_t>(std::clamp(left, 0.0, most));
    }

    // Called with the lock held, on the game thread: the log is not for other threads.
    void FlushNotes() {
        if (!opened_ || notes_.empty()) return;
        for (const auto& [warning, line] : notes_) warning ? Log::Warning(line) : Log::Debug(line);
        notes_.clear();
    }

    // Touches only its own state and the notes, which nobody reads before it is done.
    SDL_AudioDeviceID Open() {
        // Without a device nothing is opened at all: trying would only have the sound library print
        // its own failures, and a silent driver's thread would wake forty times a second for nothing.
        if (!SoundDeviceLikely()) {
            notes_.push_back({true, "no sound device found; sound is off"});
            return 0;
        }
        if (!InitSubsystem()) return 0;
        SDL_AudioDeviceID device = OpenDevice(kLivelyFrames);
        if (!device) {
            notes_.push_back({true, std::string("no sound device (") + SDL_GetError() + "); sound is off"});
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            subsystem_ = false;
            return 0;
        }
        notes_.push_back(
            {false, "audio: " + std::string(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?") + ", " +
                        std::to_string(kFrequency) + " Hz, mono"});
        return device;
    }
    // Whether a sound server or a sound card is there to be opened. Asked for a driver by name
    // (SDL_AUDIODRIVER), SDL decides.
    static bool SoundDeviceLikely() {
#ifdef __linux__
        if (const char* driver = std::getenv("SDL_AUDIODRIVER"); driver && *driver) return true;
        if (std::getenv("PULSE_SERVER")) return true;
        std::error_code ec;
        if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
            const std::filesystem::path dir(runtime);
            for (const char* socket : {"pulse/native", "pipewire-0"})
                if (std::filesystem::exists(dir / socket, ec)) return true;
        }
        for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ec))
            if (entry.path().filename().string().rfind("pcm", 0) == 0) return true;
        return false;
#else
        return true;
#endif
    }

    bool InitSubsystem() {
        subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        return subsystem_;
    }

    // Paused: it plays once it is the one device rendering.
    SDL_AudioDeviceID OpenDevice(int frames) {
        SDL_AudioSpec want{};
        want.freq = kFrequency;
        want.format = AUDIO_S16SYS;
        want.channels = kChannels;
        want.samples = static_cast<Uint16>(frames);
        want.callback = &SdlAudio::Callback;
        want.userdata = this;
        // No changes allowed: SDL converts for the hardware, so the mix is made in one format and
        // one fill size.
        return SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    }

    std::mutex mutex_;  // the game thread against the keeper
    std::condition_variable wake_;
    SDL_AudioDeviceID device_ = 0;  // none while nothing is heard
    bool opened_ = false;           // the first opening is done, whatever came of it
    bool working_ = false;          // a device could be had: sounds are kept for it
    bool subsystem_ = false;
    bool stop_ = false;
    bool wantLively_ = false;
    int frames_ = 0;  // the open device's fill, 0 with none
    Steady::time_point lastSound_{};
    // The device rendering now, written by its callback: frames given since it started, and when
    // the first fill was asked for.
    std::uint64_t rendered_ = 0;
    Steady::time_point firstFill_{};
    std::vector<std::pair<bool, std::string>> notes_;  // (is a warning, line)
    Music music_;
    AudioMixer mixer_{kFrequency};
    std::thread keeper_;  // started by the constructor's body, once everything above exists
};

// What plays when not even a thread could be had for the mixer: nothing, quietly.
class SilentAudio : public AudioDevice {
public:
    void PlayOneShot(const AudioClip&, float) override {}
    void PlayMusic(const AudioClip&, float) override {}
    void SetMusicVolume(float) override {}
    void StopMusic() override {}
};
}  // namespace

std::unique_ptr<AudioDevice> OpenSdlAudio() {
    try {
        return std::make_unique<SdlAudio>();
    } catch (const std::exception& e) {
        Log::Warning(std::string("audio could not start (") + e.what() + "); sound is off");
        return std::make_unique<SilentAudio>();
    }
}
