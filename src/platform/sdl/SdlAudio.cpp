#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/Build.h"
#include "platform/Log.h"

namespace {
constexpr int kFrequency = 44100;
// Every clip is mono: a mono mixer needs no conversion and half the memory; SDL spreads it.
constexpr int kChannels = 1;
constexpr int kBufferFrames = 1024;  // ~23 ms: taps feel immediate without underruns
constexpr int kVoices = 24;          // effects of one big cascade overlap
constexpr int kMusicChannel = 0;     // reserved: never handed to an effect
constexpr int kEffectGroup = 1;

int MixVolume(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

// Opening a driver can take a tenth of a second (longer while failing ones are tried in turn), so
// it happens on a thread of its own: the first frame never waits for it. Until the mixer is open,
// effects are dropped and the music's state is kept to be started then.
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
        if (open_) {
            Mix_HaltChannel(-1);
            for (auto& [clip, c] : chunks_) Mix_FreeChunk(c.chunk);
            Mix_CloseAudio();
        }
        if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void PlayOneShot(const AudioClip& clip, float volume) override {
        std::lock_guard lock(mutex_);
        FlushNotes();
        Mix_Chunk* chunk = ChunkFor(clip);
        if (!chunk) return;
        int ch = Mix_GroupAvailable(kEffectGroup);
        if (ch < 0) {
            // All voices busy: the oldest effect has had its moment.
            ch = Mix_GroupOldest(kEffectGroup);
            if (ch < 0) return;
            Mix_HaltChannel(ch);
        }
        Mix_Volume(ch, MixVolume(volume));  // before playing, so no buffer goes out at the old volume
        Mix_PlayChannel(ch, chunk, 0);
    }

    void PlayMusic(const AudioClip& clip, float volume) override {
        std::lock_guard lock(mutex_);
        FlushNotes();
        music_ = {&clip, volume, true};
        if (open_) StartMusic();
    }

    void SetMusicVolume(float volume) override {
        std::lock_guard lock(mutex_);
        FlushNotes();
        music_.volume = volume;
        if (open_) Mix_Volume(kMusicChannel, MixVolume(volume));
    }

    void StopMusic() override {
        std::lock_guard lock(mutex_);
        FlushNotes();
        music_.playing = false;
        if (open_) Mix_HaltChannel(kMusicChannel);
    }

private:
    struct Converted {
        std::vector<Uint8> bytes;  // empty when the clip's own samples are already in device format
        Mix_Chunk* chunk = nullptr;
    };
    struct Music {
        const AudioClip* clip = nullptr;
        float volume = 1.0f;
        bool playing = false;
    };

    // Touches only its own state until it takes the lock; its notes are logged by the game thread.
    void OpenInBackground() {
        const bool ok = Open();
        std::lock_guard lock(mutex_);
        open_ = ok;
        opened_ = true;
        if (open_ && music_.playing) StartMusic();
        // SDL keeps per-thread state (its error text) for threads it did not start; give it back.
        if constexpr (kThreadsAvailable) SDL_TLSCleanup();
    }

    // Called with the lock held, on the game thread: the log is not for other threads.
    void FlushNotes() {
        if (!opened_ || notes_.empty()) return;
        for (const auto& [warning, line] : notes_) warning ? Log::Warning(line) : Log::Debug(line);
        notes_.clear();
    }

    void StartMusic() {
        Mix_Chunk* chunk = music_.clip ? ChunkFor(*music_.clip) : nullptr;
        if (!chunk) return;
        Mix_HaltChannel(kMusicChannel);
        Mix_Volume(kMusicChannel, MixVolume(music_.volume));
        Mix_PlayChannel(kMusicChannel, chunk, -1);
    }

    bool Open() {
        if (!SoundDeviceLikely()) {
            // Trying would only have the sound library print its own failures; go quiet at once.
            notes_.push_back({true, "no sound device found; sound is off"});
            SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        }
        if (!InitSubsystem()) return false;
        if (!OpenMixer()) {
            // No sound device: carry on silently with SDL's dummy driver.
            notes_.push_back({true, std::string("no sound device (") + Mix_GetError() + "); sound is off"});
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            subsystem_ = false;
            SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
            if (!InitSubsystem() || !OpenMixer()) {
                notes_.push_back({true, std::string("the silent audio driver failed too: ") + SDL_GetError()});
                return false;
            }
        }
        Mix_QuerySpec(&frequency_, &format_, &channels_);
        Mix_AllocateChannels(kVoices);
        Mix_ReserveChannels(kMusicChannel + 1);
        Mix_GroupChannels(kMusicChannel + 1, kVoices - 1, kEffectGroup);
        notes_.push_back(
            {false, "audio: " + std::string(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?") + ", " +
                        std::to_string(frequency_) + " Hz, " + std::to_string(channels_) + " channel(s)"});
        return true;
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

    static bool OpenMixer() {
        // No changes allowed: SDL converts for the hardware, so our mono 16-bit clips play as they are.
        return Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, kChannels, kBufferFrames, nullptr, 0) == 0;
    }

    // Each clip is converted to the device format once, on its first play.
    Mix_Chunk* ChunkFor(const AudioClip& clip) {
        if (!open_ || !clip.ready() || clip.samples().empty()) return nullptr;
        auto it = chunks_.find(&clip);
        if (it != chunks_.end()) return it->second.chunk;
        Converted c;
        const auto& pcm = clip.samples();
        const Uint32 inBytes = static_cast<Uint32>(pcm.size() * sizeof(std::int16_t));
        if (frequency_ == clip.frequency && format_ == AUDIO_S16SYS && channels_ == 1) {
            // The chunk borrows the clip's buffer; clips outlive the device.
            c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(pcm.data())), inBytes);
        } else {
            SDL_AudioCVT cvt;
            if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip.frequency, format_, static_cast<Uint8>(channels_),
                                  frequency_) < 0)
                return nullptr;
            c.bytes.resize(static_cast<size_t>(inBytes) * static_cast<size_t>(std::max(cvt.len_mult, 1)));
            std::memcpy(c.bytes.data(), pcm.data(), inBytes);
            cvt.buf = c.bytes.data();
            cvt.len = static_cast<int>(inBytes);
            if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) return nullptr;
            c.bytes.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
            c.bytes.shrink_to_fit();
            c.chunk = Mix_QuickLoad_RAW(c.bytes.data(), static_cast<Uint32>(c.bytes.size()));
        }
        if (!c.chunk) return nullptr;
        // The vector's buffer does not move when the map rehashes, so the chunk stays valid.
        return chunks_.emplace(&clip, std::move(c)).first->second.chunk;
    }

    std::mutex mutex_;  // the game thread against the opener
    bool open_ = false;
    bool opened_ = false;  // the opener is done, whatever came of it
    bool subsystem_ = false;
    std::vector<std::pair<bool, std::string>> notes_;  // (is a warning, line)
    int frequency_ = 0;
    Uint16 format_ = 0;
    int channels_ = 0;
    Music music_;
    std::unordered_map<const AudioClip*, Converted> chunks_;
    std::thread opener_;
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
