#include "platform/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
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
constexpr int kFrequency = 44100;
// Every clip is mono: the mix is made in mono and SDL spreads it over the speakers.
constexpr int kChannels = 1;
constexpr int kBufferFrames = 1024;  // ~23 ms: taps feel immediate without underruns

// Opening a driver can take a tenth of a second (longer while failing ones are tried in turn), so
// it happens on a thread of its own: the first frame never waits for it. Until the device is open,
// effects are dropped and the music's state is kept to be started then. The mix itself is the
// game's own (AudioMixer): SDL only carries it to the speaker.
class SdlAudio : public AudioDevice {
public:
    SdlAudio() {
        // Without threads the opener's thread would fail and leave the game silent: open now.
        if constexpr (kThreadsAvailable)
            opener_ = std::thread([this] { OpenInBackground(); });
        else
            OpenInBackground();
    }
    ~SdlAudio() override {
        if (opener_.joinable()) opener_.join();
        if (device_) SDL_CloseAudioDevice(device_);
        if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void PlayOneShot(const AudioClip& clip, float volume) override {
        std::lock_guard lock(mutex_);
        FlushNotes();
        if (!device_) return;
        Locked([&] { mixer_.Play(clip, volume); });
    }

    void PlayMusic(const AudioClip& clip, float volume) override {
        std::lock_guard lock(mutex_);
        FlushNotes();
        music_ = {&clip, volume, true};
        if (device_) Locked([&] { mixer_.PlayMusic(clip, volume); });
    }

    void SetMusicVolume(float volume) override {
        std::lock_guard lock(mutex_);
        FlushNotes();
        music_.volume = volume;
        if (device_) Locked([&] { mixer_.SetMusicVolume(volume); });
    }

    void StopMusic() override {
        std::lock_guard lock(mutex_);
        FlushNotes();
        music_.playing = false;
        if (device_) Locked([&] { mixer_.StopMusic(); });
    }

private:
    struct Music {
        const AudioClip* clip = nullptr;
        float volume = 1.0f;
        bool playing = false;
    };

    // The mixer is shared with SDL's audio thread.
    template <class F>
    void Locked(F&& f) {
        SDL_LockAudioDevice(device_);
        f();
        SDL_UnlockAudioDevice(device_);
    }

    static void Callback(void* self, Uint8* stream, int bytes) {
        auto* audio = static_cast<SdlAudio*>(self);
        audio->mixer_.Render(reinterpret_cast<std::int16_t*>(stream),
                             static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
    }

    // Touches only its own state until it takes the lock; its notes are logged by the game thread.
    void OpenInBackground() {
        const SDL_AudioDeviceID device = Open();
        std::lock_guard lock(mutex_);
        device_ = device;
        opened_ = true;
        if (device_) {
            if (music_.playing && music_.clip) mixer_.PlayMusic(*music_.clip, music_.volume);
            SDL_PauseAudioDevice(device_, 0);
        }
        // SDL keeps per-thread state (its error text) for threads it did not start; give it back.
        if constexpr (kThreadsAvailable) SDL_TLSCleanup();
    }

    // Called with the lock held, on the game thread: the log is not for other threads.
    void FlushNotes() {
        if (!opened_ || notes_.empty()) return;
        for (const auto& [warning, line] : notes_) warning ? Log::Warning(line) : Log::Debug(line);
        notes_.clear();
    }

    SDL_AudioDeviceID Open() {
        // Without a device nothing is opened at all: trying would only have the sound library print
        // its own failures, and a silent driver's thread would wake forty times a second for nothing.
        if (!SoundDeviceLikely()) {
            notes_.push_back({true, "no sound device found; sound is off"});
            return 0;
        }
        if (!InitSubsystem()) return 0;
        SDL_AudioDeviceID device = OpenDevice();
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

    SDL_AudioDeviceID OpenDevice() {
        SDL_AudioSpec want{};
        want.freq = kFrequency;
        want.format = AUDIO_S16SYS;
        want.channels = kChannels;
        want.samples = kBufferFrames;
        want.callback = &SdlAudio::Callback;
        want.userdata = this;
        // No changes allowed: SDL converts for the hardware, so the mix is made in one format.
        return SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    }

    std::mutex mutex_;  // the game thread against the opener
    SDL_AudioDeviceID device_ = 0;
    bool opened_ = false;  // the opener is done, whatever came of it
    bool subsystem_ = false;
    std::vector<std::pair<bool, std::string>> notes_;  // (is a warning, line)
    Music music_;
    AudioMixer mixer_{kFrequency};
    std::thread opener_;  // started by the constructor's body, once everything above exists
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
