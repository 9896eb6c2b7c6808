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

#include "app/FirstScene.h"
#include "app/Replay.h"
#include "app/Sim.h"
#include "content/Content.h"
#include "content/MonetisationContent.h"
#include "content/SceneKit.h"
#include "content/Sounds.h"
#include "level/LevelFile.h"
#include "level/PlayableLevel.h"
#include "level/StageLoader.h"
#include "platform/Audio.h"
#include "platform/Files.h"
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
constexpr double kLongestWait = 0.5;
constexpr double kShortestWait = 0.002;

double ThreadCpuMs() {
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    return cpu.tv_sec * 1000.0 + cpu.tv_nsec / 1e6;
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

int RunGame(const PlayOptions& options) {
    if (!options.replayFile.empty()) return RunReplay(options);
    const bool timing = TimingWanted();
    std::string levelText;
    if (!options.levelFile.empty()) {
        auto text = PlayableFileText(options.levelFile);
        if (!text) return 2;
        levelText = std::move(*text);
    }
    SdlBackend backend;
    if (options.windowWidth > 0 || options.fullscreen)
        backend.RequestWindow(options.windowWidth > 0 ? options.windowWidth : 0,
                              options.windowHeight > 0 ? options.windowHeight : 0, options.fullscreen);
    if (!backend.Open("Tapfall")) {
        std::fprintf(stderr, "tapfall: cannot open the game window (see the lines above)\n");
        return 1;
    }
    if (timing && backend.firstFrameAt()) Stamp("first frame", *backend.firstFrameAt());

    // Everything slower than a window comes after the first frame is on screen.
    RegisterContent();
    InstallLocalServices(CurrentServiceSettings(std::nullopt, options.noAds));
    ScopedAudioDevice audio(OpenSdlAudio());
    Sounds::StartProduction();
    const bool screenshot = !options.screenshotPath.empty();
    backend.SetPacing(!screenshot);
    std::unique_ptr<Clock> clock;
    RealClock* realClock = nullptr;
    if (screenshot) {
        clock = std::make_unique<VirtualClock>();
    } else {
        auto real = std::make_unique<RealClock>();
        realClock = real.get();
        clock = std::move(real);
    }
    World world(std::move(clock));
    world.SetInputSource(&backend);
    world.SetRenderer(&backend);
    if (!world.LoadSceneNow(FirstScene(world, options, levelText))) {
        std::fprintf(stderr, "tapfall: there is no scene '%s'\n", options.scene.c_str());
        return 1;
    }

    bool artStamped = false;
    Report report;
    while (!world.quitRequested()) {
        const bool shoot = screenshot && world.time() + 1e-9 >= options.screenshotAfter;
        if (shoot) backend.RequestScreenshot(options.screenshotPath);
        const double cpuBefore = timing ? ThreadCpuMs() : 0.0;
        world.Step();
        const double frameCpu = timing ? ThreadCpuMs() - cpuBefore : 0.0;
        if (timing && !artStamped && backend.artReadyAt()) {
            Stamp("scene art ready", *backend.artReadyAt());
            artStamped = true;
        }
        if (timing) report.Frame(backend, frameCpu);
        // Nothing changed on screen and nothing is due: wait for the player or the next timer
        // rather than drawing the same picture sixty times a second.
        if (realClock && !backend.wantsNextFrame()) {
            const double wait = std::min(world.SecondsUntilDue(), kLongestWait);
            if (wait >= kShortestWait) {
                realClock->PlanWait(wait);
                backend.WaitForInput(wait);
            }
        }
        if (shoot) {
            if (!backend.screenshotTaken()) return 1;
            std::printf("%s\n", options.screenshotPath.c_str());
            return 0;
        }
    }
    return 0;
}

bool ShootWorld(World& world, const std::string& path) {
    static std::unique_ptr<SdlBackend> screen;
    if (!screen) {
        screen = std::make_unique<SdlBackend>();
        if (!screen->Open("Tapfall")) {
            screen.reset();
            return false;
        }
        screen->SetPacing(false);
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
