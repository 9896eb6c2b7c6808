#include "app/Play.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/Drive.h"
#include "app/FirstScene.h"
#include "app/Replay.h"
#include "app/Sim.h"

#ifdef __EMSCRIPTEN__
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include "content/Content.h"
#include "content/MonetisationContent.h"
#include "content/SceneKit.h"
#include "content/Sounds.h"
#include "level/LevelFile.h"
#include "level/PlayableLevel.h"
#include "level/StageLoader.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Files.h"
#include "platform/Letterbox.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlBackend.h"

namespace {
using Steady = std::chrono::steady_clock;
// Taken during static initialisation: the nearest the process itself gets to its launch.
const Steady::time_point kStart = Steady::now();

bool TimingWanted() {
    const char* v = std::getenv("TAPFALL_TIMING");
    return v && std::strcmp(v, "1") == 0;
}

// Wall-clock seconds too, so a launcher outside can measure from when it started the process.
void Stamp(const char* what, Steady::time_point at) {
    const double ms = std::chrono::duration<double, std::milli>(at - kStart).count();
    const auto wall = std::chrono::system_clock::now() -
                      std::chrono::duration_cast<std::chrono::system_clock::duration>(Steady::now() - at);
    const double epoch = std::chrono::duration<double>(wall.time_since_epoch()).count();
    std::fprintf(stderr, "tapfall timing: %s %.1f ms after start (at %.6f)\n", what, ms, epoch);
}

// A quiet screen still looks again this often, for anything that changes without a timer.
#ifndef __EMSCRIPTEN__
constexpr double kLongestWait = 0.5;
constexpr double kShortestWait = 0.002;
#endif

double ThreadCpuMs() {
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    return cpu.tv_sec * 1000.0 + cpu.tv_nsec / 1e6;
}

// Where the memory goes: the textures by kind, the heap's bytes in use (large blocks mapped apart
// included) and what it keeps free.
void TellMemory(const SdlBackend& backend) {
    const auto t = backend.textureMemory();
    double used = 0, kept = 0;
#ifdef __GLIBC__
    const auto m = mallinfo2();
    used = double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
    kept = double(m.fordblks) / (1024.0 * 1024.0);
#endif
    std::fprintf(stderr,
                 "tapfall timing: memory pictures %.1f MB (baked %.1f) labels %.1f MB layers %.1f MB heap %.1f MB "
                 "free %.1f MB\n",
                 t.pictures, t.baked, t.labels, t.layers, used, kept);
}

// With TAPFALL_TIMING=1, once a second: frames run and presented so far, the main thread's
// processor time, and the costliest frame of that second (processor time, sleeps left out), for
// bench/startup.py to read.
class Report {
public:
    void Frame(const SdlBackend& backend, double frameCpuMs) {
        ++steps_;
        costliest_ = std::max(costliest_, frameCpuMs);
        const auto now = Steady::now();
        if (now - lastReport_ < std::chrono::seconds(1)) return;
        lastReport_ = now;
        const double epoch = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
        std::fprintf(stderr,
                     "tapfall timing: frames %ld presented %ld main-thread-cpu %.1f ms costliest %.1f ms (at %.6f)\n",
                     steps_, backend.presentedFrames(), ThreadCpuMs(), costliest_, epoch);
        TellMemory(backend);
        costliest_ = 0;
    }

private:
    Steady::time_point lastReport_ = Steady::now();
    long steps_ = 0;
    double costliest_ = 0;
};

// stderr gets exactly one line, whatever a file name or message holds.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

// The file's text once it has been loaded and found playable; otherwise the reason is printed.
// A world of its own does the trial load: the game's world is made after the window opens.
std::optional<std::string> PlayableFileText(const std::string& file) {
    std::string why;
    auto text = ReadLevelFile(file, why);
    std::optional<std::string> problem;
    if (!text) {
        problem = why;
    } else {
        World trial;
        problem = LoadLevelFile(*trial.CreateObject("StageLoader")->AddComponent<StageLoader>(), *text);
    }
    if (!problem) return text;
    std::fprintf(stderr, "tapfall: %s: %s\n", OneLine(file).c_str(), OneLine(*problem).c_str());
    return std::nullopt;
}

}  // namespace

// A sim's run played again on the virtual clock in the window: the same frames, the same taps at
// the same moments, so the same pieces fall. The player only watches (and may close the window).
int RunReplay(const PlayOptions& options) {
    const auto output = Files::ReadAll(options.replayFile);
    SimOptions run;
    if (!output) {
        std::fprintf(stderr, "tapfall: %s: cannot read the file\n", OneLine(options.replayFile).c_str());
        return 2;
    }
    if (auto problem = ReplayOptions(*output, options.levelFile, run)) {
        std::fprintf(stderr, "tapfall: %s: %s\n", OneLine(options.replayFile).c_str(), OneLine(*problem).c_str());
        return 2;
    }
    SdlBackend backend;
    if (options.windowWidth > 0 || options.fullscreen)
        backend.RequestWindow(options.windowWidth, options.windowHeight, options.fullscreen);
    if (!backend.Open("Tapfall replay")) {
        std::fprintf(stderr, "tapfall: cannot open the game window (see the lines above)\n");
        return 1;
    }
    RegisterContent();
    // A replayed bug report is heard as the game was.
    ScopedAudioDevice audio(OpenSdlAudio());
    Sounds::StartProduction();
    const bool screenshot = !options.screenshotPath.empty();
    backend.SetPacing(!screenshot);
    Simulation sim(run);
    if (!sim.error().empty()) {
        std::fprintf(stderr, "tapfall: %s\n", OneLine(sim.error()).c_str());
        return 2;
    }
    sim.Watch(backend, backend);
    World& world = *sim.world();
    bool requested = false, shot = false;
    sim.onFrame = [&](const itemGrid&) {
        if (!screenshot || shot) return;
        if (requested) {
            shot = true;
            world.Quit();
        } else if (world.time() + 1e-9 >= options.screenshotAfter) {
            backend.RequestScreenshot(options.screenshotPath);
            requested = true;
        }
    };
    if (sim.Start())
        for (const SimStep& step : run.taps) {
            if (world.quitRequested() || !sim.board()) break;
            sim.Step(step);
        }
    if (!world.quitRequested()) sim.Finish();
    // The end stays on screen until the window is closed.
    while (!world.quitRequested()) {
        if (screenshot && !requested && world.time() + 1e-9 >= options.screenshotAfter) {
            backend.RequestScreenshot(options.screenshotPath);
            requested = true;
        } else if (requested) {
            break;
        }
        world.Step();
    }
    if (screenshot) {
        if (!backend.screenshotTaken()) return 1;
        std::printf("%s\n", options.screenshotPath.c_str());
    }
    return 0;
}

namespace {
// The windowed game from its first frame to its last: set up once, then stepped one frame at a time,
// by the loop below or, in a browser, by its animation frames.
class GameRun {
public:
    explicit GameRun(const PlayOptions& options) : options_(options), timing_(TimingWanted()) {}

    // Everything up to the first step; the exit status when the game cannot start.
    std::optional<int> Start() {
        if (!options_.levelFile.empty()) {
            auto text = PlayableFileText(options_.levelFile);
            if (!text) return 2;
            levelText_ = std::move(*text);
        }
        if (options_.windowWidth > 0 || options_.fullscreen)
            backend_.RequestWindow(options_.windowWidth > 0 ? options_.windowWidth : 0,
                                   options_.windowHeight > 0 ? options_.windowHeight : 0, options_.fullscreen);
        if (!backend_.Open("Tapfall")) {
            std::fprintf(stderr, "tapfall: cannot open the game window (see the lines above)\n");
            return 1;
        }
        if (timing_ && backend_.firstFrameAt()) Stamp("first frame", *backend_.firstFrameAt());
        if (timing_) {
            const SDL_Rect place = backend_.windowPlace();
            std::fprintf(stderr, "tapfall timing: window at %d %d size %d %d\n", place.x, place.y, place.w, place.h);
        }

        // Everything slower than a window comes after the first frame is on screen.
        RegisterContent();
        InstallLocalServices(CurrentServiceSettings(std::nullopt, options_.noAds));
        audio_ = std::make_unique<ScopedAudioDevice>(OpenSdlAudio());
        Sounds::StartProduction();
        screenshot_ = !options_.screenshotPath.empty();
        backend_.SetPacing(!screenshot_);
        std::unique_ptr<Clock> clock;
        if (screenshot_) {
            clock = std::make_unique<VirtualClock>();
        } else {
            auto real = std::make_unique<RealClock>();
            realClock_ = real.get();
            clock = std::move(real);
        }
        world_ = std::make_unique<World>(std::move(clock));
        world_->SetInputSource(&backend_);
        world_->SetRenderer(&backend_);
        if (realClock_) world_->ambientRestAfter = World::kPlayersAmbientRest;
        if (!world_->LoadSceneNow(FirstScene(*world_, options_, levelText_))) {
            std::fprintf(stderr, "tapfall: there is no scene '%s'\n", options_.scene.c_str());
            return 1;
        }
        return std::nullopt;
    }

    // One frame; false once the game is over, with its exit status in status().
    bool Step() {
        if (world_->quitRequested()) return false;
        const bool shoot = screenshot_ && world_->time() + 1e-9 >= options_.screenshotAfter;
        if (shoot) backend_.RequestScreenshot(options_.screenshotPath);
        const double cpuBefore = timing_ ? ThreadCpuMs() : 0.0;
        Sounds::ProduceSome();  // without threads the sounds are made here, a piece a frame
        world_->Step();
        const double frameCpu = timing_ ? ThreadCpuMs() - cpuBefore : 0.0;
        if (timing_ && !artStamped_ && backend_.artReadyAt()) {
            Stamp("scene art ready", *backend_.artReadyAt());
            artStamped_ = true;
        }
        if (timing_) report_.Frame(backend_, frameCpu);
#ifndef __EMSCRIPTEN__
        // Nothing changed on screen and nothing is due: wait for the player or the next timer
        // rather than drawing the same picture sixty times a second. (A browser paces its frames itself.)
        if (realClock_ && !backend_.wantsNextFrame()) {
            const double wait = std::min(world_->SecondsUntilDue(), kLongestWait);
            if (wait >= kShortestWait) {
                realClock_->PlanWait(wait);
                backend_.WaitForInput(wait);
            }
        }
#endif
        if (shoot) {
            if (!backend_.screenshotTaken()) {
                status_ = 1;
                return false;
            }
            std::printf("%s\n", options_.screenshotPath.c_str());
            return false;
        }
        return !world_->quitRequested();
    }

    int status() const { return status_; }
    World& world() { return *world_; }

private:
    const PlayOptions options_;
    const bool timing_;
    std::string levelText_;
    // In this order, so the world goes first, then the sound, then the window.
    SdlBackend backend_;
    std::unique_ptr<ScopedAudioDevice> audio_;
    std::unique_ptr<World> world_;
    RealClock* realClock_ = nullptr;  // the world's, when it runs on the real clock
    bool screenshot_ = false;
    bool artStamped_ = false;
    Report report_;
    int status_ = 0;
};
}  // namespace

#ifdef __EMSCRIPTEN__
namespace {
// The page's one game: it lives as long as the page does.
GameRun* gPageRun = nullptr;

void StepPage(void* arg) {
    auto* run = static_cast<GameRun*>(arg);
    if (run->Step()) return;
    emscripten_cancel_main_loop();
    gPageRun = nullptr;
    delete run;
}

// The browser calls the step on each of its animation frames. The run is on the heap: with
// exceptions on, starting the loop unwinds this function's stack.
int RunInBrowser(std::unique_ptr<GameRun> run) {
    gPageRun = run.release();
    emscripten_set_main_loop_arg(StepPage, gPageRun, 0, true);
    return 0;
}

std::string gPageAnswer;  // what the last question from the page is answered with
}  // namespace

// What the page's script calls.
extern "C" {
// The page was hidden (another tab, the phone's home screen) or shown again: the game pauses and
// writes its state now; the script then copies the data folder into the browser's storage.
EMSCRIPTEN_KEEPALIVE void tapfall_page_hidden(int hidden) {
    if (!gPageRun) return;
    gPageRun->world().SetPaused(hidden != 0);
    Prefs::Save();
}

// The browser's Back: the game's own back key, which closes the top popup.
EMSCRIPTEN_KEEPALIVE void tapfall_back() {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = SDLK_AC_BACK;
        e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
        SDL_PushEvent(&e);
    }
}

// For the page's test: where the named object ("cell R,C" for a cell of the board) is on the canvas,
// in the canvas's pixels from its top left, with the canvas's size, as JSON ("null" when it is not
// on screen).
EMSCRIPTEN_KEEPALIVE const char* tapfall_find(const char* name) {
    bool offScreen = false;
    int row = 0, column = 0;
    std::optional<Vec3> at;
    if (gPageRun && name && std::sscanf(name, "cell %d,%d", &row, &column) == 2)
        at = CellOnScreen(gPageRun->world(), row, column);
    else if (gPageRun && name)
        at = FindOnScreen(gPageRun->world(), name, offScreen);
    // The game's point is in its letterboxed view, from the bottom left; the page's in the canvas,
    // from the top left.
    int width = 0, height = 0;
    emscripten_get_canvas_element_size("#canvas", &width, &height);
    const Viewport view = FitReference(width, height);
    const Camera* camera = Camera::main.get();
    if (at && camera && camera->pixelWidth > 0 && camera->pixelHeight > 0) {
        const double x = view.x + at->x * view.width / camera->pixelWidth;
        const double y = view.y + view.height - at->y * view.height / camera->pixelHeight;
        gPageAnswer = "{\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) +
                      ",\"width\":" + std::to_string(width) + ",\"height\":" + std::to_string(height) + "}";
    } else {
        gPageAnswer = "null";
    }
    return gPageAnswer.c_str();
}

// For the page's test: the screen as `tapfall drive`'s dump describes it.
EMSCRIPTEN_KEEPALIVE const char* tapfall_describe() {
    gPageAnswer = gPageRun ? DescribeWorld(gPageRun->world()) : "null";
    return gPageAnswer.c_str();
}
}
#endif

int RunGame(const PlayOptions& options) {
    if (!options.replayFile.empty()) return RunReplay(options);
    auto run = std::make_unique<GameRun>(options);
    if (auto status = run->Start()) return *status;
#ifdef __EMSCRIPTEN__
    return RunInBrowser(std::move(run));
#else
    while (run->Step()) {
    }
    return run->status();
#endif
}

namespace {
// The window a driven game draws every frame in: the game's own backend, fed by the script rather
// than the player, paced to 60 frames a second as a display would. With TAPFALL_TIMING=1 it tells
// every frame's cost on stderr: its wall-clock time from the end of the frame before (pacing left
// out) and the game thread's processor time.
class DriveWindow : public Renderer {
public:
    bool Open() {
        if (!backend_.Open("Tapfall")) return false;
        backend_.SetPacing(false);  // paced here, so the pause is not counted in a frame's cost
        // Heard, too: the sounds are made and held as in the game.
        audio_ = std::make_unique<ScopedAudioDevice>(OpenSdlAudio());
        Sounds::StartProduction();
        return true;
    }
    void Draw(World& world) override {
        InputState ignored;  // the window's own events (uncovered, resized) still reach it
        if (!backend_.Poll(ignored)) world.Quit();
        backend_.Draw(world);
        const auto end = Steady::now();
        const double cpu = ThreadCpuMs();
        const double ms = std::chrono::duration<double, std::milli>(end - lastEnd_).count();
        if (timing_ && frames_ > 0) {
            const double epoch =
                std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
            std::fprintf(stderr, "tapfall timing: frame %ld %.2f ms cpu %.2f ms presented %d (at %.6f)\n", frames_, ms,
                         cpu - lastCpu_, backend_.lastFrameStats().presented ? 1 : 0, epoch);
            if (frames_ % 60 == 0) TellMemory(backend_);
        }
        ++frames_;
        const double left = 1000.0 / 60.0 - ms;
        if (left > 1.0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(left));
        lastEnd_ = Steady::now();
        lastCpu_ = ThreadCpuMs();
    }
    SdlBackend& backend() { return backend_; }

private:
    SdlBackend backend_;
    std::unique_ptr<ScopedAudioDevice> audio_;
    const bool timing_ = TimingWanted();
    long frames_ = 0;
    Steady::time_point lastEnd_ = Steady::now();
    double lastCpu_ = ThreadCpuMs();
};

std::unique_ptr<DriveWindow> gDriveWindow;
}  // namespace

Renderer* OpenDriveWindow() {
    if (!gDriveWindow) {
        auto window = std::make_unique<DriveWindow>();
        if (!window->Open()) return nullptr;
        gDriveWindow = std::move(window);
    }
    return gDriveWindow.get();
}

namespace {
std::unique_ptr<SdlBackend> gShooter;  // pictures taken without a driven window
}  // namespace

void CloseDriveWindows() {
    gShooter.reset();
    gDriveWindow.reset();
}

bool ShootWorld(World& world, const std::string& path) {
    std::unique_ptr<SdlBackend>& offscreen = gShooter;
    SdlBackend* screen = gDriveWindow ? &gDriveWindow->backend() : offscreen.get();
    if (!screen) {
        offscreen = std::make_unique<SdlBackend>();
        if (!offscreen->Open("Tapfall")) {
            offscreen.reset();
            return false;
        }
        offscreen->SetPacing(false);
        screen = offscreen.get();
    }
    // The art is made on worker threads: draw until a frame has all of it (or give up and shoot).
    for (int k = 0; k < 200; ++k) {
        screen->Draw(world);
        if (screen->lastFrameComplete()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    screen->RequestScreenshot(path);
    screen->Draw(world);
    return screen->screenshotTaken();
}
