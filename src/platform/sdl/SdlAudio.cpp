#include "platform/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <list>
#include <memory>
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
constexpr auto kQuiet = std::chrono::seconds(8);

// Opening a driver can take a tenth of a second (longer while failing ones are tried in turn), so
// it happens on a thread of its own, the keeper: the first frame never waits for it. Until the
// device is open, effects are dropped and the music's state is kept to be started then. The mix
// itself is the game's own (AudioMixer): SDL only carries it to the speaker.
//
// The keeper also fits the device to what is heard: a short buffer while sounds come, a long one
// once only the music has played for a while, none while nothing is heard. A change opens the new
// device (a millisecond) and lets the old one play out what it holds, then close; the music waits
// on the new device until then, and effects sound at once. So the first tap after a rest is as prompt as any and the
// music runs unbroken.
class SdlAudio : public AudioDevice {
public:
    SdlAudio() {
        // Without threads the keeper would fail and leave the game silent: open now, and keep the
        // short buffer (a page's sound is paced by the browser anyway).
        if constexpr (kThreadsAvailable)
            keeper_ = std::thread([this] { Keep(); });
        else
            Begin();
    }
    ~SdlAudio() override {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (keeper_.joinable()) keeper_.join();
        for (Closing& c : closing_) c.thread.join();
        if (feed_) SDL_CloseAudioDevice(feed_->device);
        if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void PlayOneShot(const AudioClip& clip, float volume) override {
        std::lock_guard lock(mutex_);
        FlushNotes();
        if (!working_) return;
        Stir();
        // On a long buffer the sound would wait its turn: it goes to the short one, about to open.
        if (frames_ != kLivelyFrames && kThreadsAvailable) {
            waiting_.push_back({&clip, volume});
            return;
        }
        std::lock_guard mix(mix_);
        mixer_.Play(clip, volume);
    }

    void PlayMusic(const AudioClip& clip, float volume) override {
        std::lock_guard lock(mutex_);
        FlushNotes();
        music_ = {&clip, volume, true};
        if (!working_) return;
        Stir();
        std::lock_guard mix(mix_);
        mixer_.PlayMusic(clip, volume);
    }

    void SetMusicVolume(float volume) override {
        std::lock_guard lock(mutex_);
        FlushNotes();
        music_.volume = volume;
        if (!working_) return;
        Stir();
        std::lock_guard mix(mix_);
        mixer_.SetMusicVolume(volume);
    }

    void StopMusic() override {
        std::lock_guard lock(mutex_);
        FlushNotes();
        music_.playing = false;
        if (!working_) return;
        Stir();
        std::lock_guard mix(mix_);
        mixer_.StopMusic();
    }

private:
    struct Music {
        const AudioClip* clip = nullptr;
        float volume = 1.0f;
        bool playing = false;
    };
    struct Waiting {
        const AudioClip* clip;
        float volume;
    };
    // One opened device and its share of the mix. Its callback renders only while it is the
    // current one; one being closed plays silence after what it holds.
    struct Feed {
        SdlAudio* audio = nullptr;
        SDL_AudioDeviceID device = 0;
        int frames = 0;
        // Under mix_: whether it renders, the frames it was given, and when it was first asked.
        bool current = true;
        std::uint64_t rendered = 0;
        Steady::time_point firstFill{};
    };
    struct Closing {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    // Something new to hear: the short buffer, now, if the keeper has let it go. With the lock.
    void Stir() {
        lastSound_ = Steady::now();
        if (frames_ != kLivelyFrames && kThreadsAvailable) {
            wantLively_ = true;
            wake_.notify_all();
        }
    }

    static void Callback(void* userdata, Uint8* stream, int bytes) {
        auto* feed = static_cast<Feed*>(userdata);
        SdlAudio& audio = *feed->audio;
        const std::size_t frames = static_cast<std::size_t>(bytes) / sizeof(std::int16_t);
        std::lock_guard mix(audio.mix_);
        if (!feed->current) {
            std::memset(stream, 0, static_cast<std::size_t>(bytes));
            return;
        }
        if (feed->rendered == 0) feed->firstFill = Steady::now();
        audio.mixer_.Render(reinterpret_cast<std::int16_t*>(stream), frames);
        feed->rendered += frames;
    }

    // The first opening, on the keeper (or, without threads, in the constructor).
    void Begin() {
        std::unique_ptr<Feed> feed = Open();
        std::lock_guard lock(mutex_);
        opened_ = true;
        working_ = feed != nullptr;
        if (!feed) return;
        frames_ = kLivelyFrames;
        lastSound_ = Steady::now();
        if (music_.playing && music_.clip) {
            std::lock_guard mix(mix_);
            mixer_.PlayMusic(*music_.clip, music_.volume);
        }
        feed_ = std::move(feed);
        SDL_PauseAudioDevice(feed_->device, 0);
    }

    // The keeper's thread: opens the device, then changes its buffer as what is heard changes.
    // It sleeps until a sound comes or the quiet has lasted: no wakeups of its own at rest.
    void Keep() {
        Begin();
        std::unique_lock lock(mutex_);
        while (!stop_ && working_) {
            ForgetClosed();
            if (wantLively_) {
                wantLively_ = false;
                if (frames_ != kLivelyFrames) {
                    lock.unlock();
                    Change(kLivelyFrames);
                    lock.lock();
                }
                continue;
            }
            if (frames_ == kLivelyFrames && !calmFailed_) {
                const auto due = lastSound_ + kQuiet;
                if (Steady::now() < due) {
                    wake_.wait_until(lock, due, [&] { return stop_ || wantLively_; });
                    continue;
                }
                bool busy = false, audible = false;
                {
                    std::lock_guard mix(mix_);
                    busy = mixer_.busyVoices() > 0;
                    audible = mixer_.audible();
                }
                if (busy) {  // a long jingle: look again in half a second
                    lastSound_ = Steady::now() - kQuiet + std::chrono::milliseconds(500);
                    continue;
                }
                lock.unlock();
                Change(audible ? kCalmFrames : 0);
                lock.lock();
                continue;
            }
            wake_.wait(lock, [&] { return stop_ || wantLively_; });
        }
        lock.unlock();
        // SDL keeps per-thread state (its error text) for threads it did not start; give it back.
        SDL_TLSCleanup();
    }

    // Moves the mix to a device with that buffer (0: none). If the new one cannot be had the old
    // one stays, and a long buffer is not asked for again (a sound card only one program may open).
    void Change(int frames) {
        std::unique_ptr<Feed> next = frames > 0 ? OpenFeed(frames) : nullptr;
        if (frames > 0 && !next && feed_) {
            std::lock_guard lock(mutex_);
            if (frames == kCalmFrames) calmFailed_ = true;
            lastSound_ = Steady::now();
            PlayWaiting();
            return;
        }
        {
            std::scoped_lock both(mutex_, mix_);
            if (feed_) {
                feed_->current = false;
                mixer_.HoldMusic(Unplayed(*feed_));
            }
            frames_ = next ? frames : 0;
            // With no device to be had they are dropped, as before the first opening.
            if (next)
                for (const Waiting& w : waiting_) mixer_.Play(*w.clip, w.volume);
            waiting_.clear();
        }
        if (next) SDL_PauseAudioDevice(next->device, 0);
        if (feed_) Retire(std::move(feed_));
        feed_ = std::move(next);
    }

    // With both locks or the state lock alone (the mixer is then taken here).
    void PlayWaiting() {
        std::lock_guard mix(mix_);
        for (const Waiting& w : waiting_) mixer_.Play(*w.clip, w.volume);
        waiting_.clear();
    }

    // A device let go plays silence after what it holds; it is closed once that has surely been
    // heard (closing may drop what a driver has not yet sent), on a thread of its own, since closing
    // waits a while too. Going away, the game closes it at once.
    void Retire(std::unique_ptr<Feed> feed) {
        auto done = std::make_shared<std::atomic<bool>>(false);
        const auto heard = std::chrono::duration<double>(2.0 * feed->frames / kFrequency + 0.1);
        std::thread closer([this, f = std::move(feed), done, heard] {
            {
                std::unique_lock lock(mutex_);
                wake_.wait_for(lock, heard, [&] { return stop_; });
            }
            SDL_CloseAudioDevice(f->device);
            SDL_TLSCleanup();
            done->store(true);
        });
        closing_.push_back({std::move(closer), done});
    }

    void ForgetClosed() {
        for (auto it = closing_.begin(); it != closing_.end();) {
            if (!it->done->load()) {
                ++it;
                continue;
            }
            it->thread.join();
            it = closing_.erase(it);
        }
    }

    // What the device has been given and not yet played: its fills since the first, less what the
    // speaker played in the time since, at most its buffer and one fill. With mix_ held.
    static std::size_t Unplayed(const Feed& feed) {
        if (feed.rendered == 0) return 0;
        const double played = std::chrono::duration<double>(Steady::now() - feed.firstFill).count() * kFrequency;
        const double left = static_cast<double>(feed.rendered) - played;
        const double most = std::min(static_cast<double>(feed.rendered), 2.0 * feed.frames);
        return static_cast<std::size_t>(std::clamp(left, 0.0, most));
    }

    // Called with the lock held, on the game thread: the log is not for other threads.
    void FlushNotes() {
        if (!opened_ || notes_.empty()) return;
        for (const auto& [warning, line] : notes_) warning ? Log::Warning(line) : Log::Debug(line);
        notes_.clear();
    }

    // Touches only its own state and the notes, which nobody reads before it is done.
    std::unique_ptr<Feed> Open() {
        // Without a device nothing is opened at all: trying would only have the sound library print
        // its own failures, and a silent driver's thread would wake forty times a second for nothing.
        if (!SoundDeviceLikely()) {
            notes_.push_back({true, "no sound device found; sound is off"});
            return nullptr;
        }
        if (!InitSubsystem()) return nullptr;
        std::unique_ptr<Feed> feed = OpenFeed(kLivelyFrames);
        if (!feed) {
            notes_.push_back({true, std::string("no sound device (") + SDL_GetError() + "); sound is off"});
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            subsystem_ = false;
            return nullptr;
        }
        notes_.push_back(
            {false, "audio: " + std::string(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?") + ", " +
                        std::to_string(kFrequency) + " Hz, mono"});
        return feed;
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
    std::unique_ptr<Feed> OpenFeed(int frames) {
        auto feed = std::make_unique<Feed>();
        feed->audio = this;
        feed->frames = frames;
        SDL_AudioSpec want{};
        want.freq = kFrequency;
        want.format = AUDIO_S16SYS;
        want.channels = kChannels;
        want.samples = static_cast<Uint16>(frames);
        want.callback = &SdlAudio::Callback;
        want.userdata = feed.get();
        // No changes allowed: SDL converts for the hardware, so the mix is made in one format and
        // one fill size.
        feed->device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (!feed->device) return nullptr;
        return feed;
    }

    std::mutex mutex_;  // the game thread against the keeper: everything but the mix
    std::condition_variable wake_;
    std::mutex mix_;        // the mixer and the feeds' counts, against the devices' threads
    bool opened_ = false;   // the first opening is done, whatever came of it
    bool working_ = false;  // a device could be had: sounds are kept for it
    bool subsystem_ = false;
    bool stop_ = false;
    bool wantLively_ = false;
    bool calmFailed_ = false;
    int frames_ = 0;  // the open device's fill, 0 with none
    Steady::time_point lastSound_{};
    std::vector<Waiting> waiting_;                     // effects for the short buffer about to open
    std::vector<std::pair<bool, std::string>> notes_;  // (is a warning, line)
    Music music_;
    AudioMixer mixer_{kFrequency};
    std::unique_ptr<Feed> feed_;  // the keeper's: the device playing now
    std::list<Closing> closing_;  // the keeper's
    std::thread keeper_;          // started by the constructor's body, once everything above exists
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
