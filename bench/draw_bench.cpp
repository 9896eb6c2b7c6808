// The window's cost, drawn offscreen with the software renderer at 720 x 1280, frame by frame: the
// busiest cascades (a cone clearing a full 9 x 9 board; a group of fourteen holding breakers that
// set off more), the map's level popup opening for the first time, a fling along the map, a level
// screen at rest, and start-up to the first frame and to the first scene drawn whole. Each
// scenario gives its frames' time distribution (p50, p95, max: wall clock, and the main thread's
// processor time). Goals: no frame over 16.7 ms, the busiest cascade within 8 ms of processor time,
// nothing drawn while nothing changes. No tutorial runs: it would take the taps.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Sim.h"
#include "board/itemGrid.h"
#include "content/Content.h"
#include "content/SceneKit.h"
#include "level/StageLoader.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/RectTransform.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "platform/headless/ScriptedInput.h"
#include "platform/sdl/SdlBackend.h"
#include "tutorial/Help.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

double ThreadCpuMs() {
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    return double(cpu.tv_sec) * 1000.0 + double(cpu.tv_nsec) / 1e6;
}

// Every frame's cost in a scenario, wall clock and the main thread's processor time.
struct FrameTimes {
    std::vector<double> wall, cpu;
    // Runs one frame of the world and notes what it cost.
    void Step(World& world) {
        const auto t0 = Clock::now();
        const double c0 = ThreadCpuMs();
        world.Step();
        wall.push_back(MsSince(t0));
        cpu.push_back(ThreadCpuMs() - c0);
    }
    static double Quantile(std::vector<double> v, double q) {
        if (v.empty()) return 0;
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, size_t(q * double(v.size() - 1) + 0.5))];
    }
    void Report(benchmark::State& state, const char* name) const {
        if (std::getenv("TAPFALL_BENCH_FRAMES"))
            for (size_t i = 0; i < wall.size(); ++i)
                if (wall[i] > 4)
                    std::fprintf(stderr, "%s frame %zu: %.2f ms (processor %.2f ms)\n", name, i, wall[i], cpu[i]);
        state.counters["p50 ms"] = Quantile(wall, 0.5);
        state.counters["p95 ms"] = Quantile(wall, 0.95);
        state.counters["max ms"] = Quantile(wall, 1.0);
        state.counters["cpu p95 ms"] = Quantile(cpu, 0.95);
        state.counters["cpu max ms"] = Quantile(cpu, 1.0);
        state.counters["frames"] = double(wall.size()) / double(std::max<int64_t>(1, state.iterations()));
        std::fprintf(
            stderr,
            "%s: %zu frames, p50 %.2f ms, p95 %.2f ms, max %.2f ms (processor: p50 %.2f, p95 %.2f, max %.2f ms)\n",
            name, wall.size(), Quantile(wall, 0.5), Quantile(wall, 0.95), Quantile(wall, 1.0), Quantile(cpu, 0.5),
            Quantile(cpu, 0.95), Quantile(cpu, 1.0));
    }
};

// Where a finger would touch an element of a canvas, in screen points (y up).
Vec3 OnScreen(const SceneObject* o) {
    const Canvas* canvas = CanvasOf(o);
    const Camera* cam = Camera::main.get();
    if (!canvas || !cam) return Vec3::zero();
    const Rect r = CanvasRectOf(o);
    return canvas->CanvasToScreen({r.x, r.y, 0}, cam->pixelWidth, cam->pixelHeight);
}

// Offscreen, no sound, a data folder of its own; removed at exit.
struct DrawSetup {
    DrawSetup() {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::unsetenv("TAPFALL_WINDOW");
        Log::SetLevel(Log::Level::Error);
        Resources::SetAssetRoot(TAPFALL_SOURCE_ASSETS);
        fs::create_directories(data);
        Files::SetDataDir(data.string());
        Prefs::Reload();
        RegisterContent();
        Help::enabled = false;  // a tutorial would swallow the taps the cascades begin with
    }
    ~DrawSetup() {
        std::error_code ec;
        fs::remove_all(data, ec);
    }
    const fs::path data = fs::temp_directory_path() / ("tapfall-draw-bench-" + std::to_string(::getpid()));
};

DrawSetup& Setup() {
    static DrawSetup setup;
    return setup;
}

// A level file in the level scene, as `tapfall --level FILE` opens it, drawn by a window of its own.
struct Screen {
    explicit Screen(const std::string& levelFile) {
        Setup();
        if (!backend.Open("Tapfall bench")) return;
        backend.SetPacing(false);
        world = std::make_unique<World>();
        world->SetRenderer(&backend);
        world->SetInputSource(&input);
        kit::CreateProcessObjects(*world);
        StageLoader* loader = StageLoader::instance.get();
        loader->Stage = 1;
        loader->LoadLevelText(Files::ReadAll(levelFile).value_or("{}"));
        loader->preloaded = true;
        Random::InitState(7);
        world->LoadSceneNow("Level");
        if (SceneObject* b = world->Find("Board")) board = b->GetComponent<itemGrid>();
        // The start sequence, then two quiet seconds: every picture is made and sharpened.
        if (board) world->RunUntil([this] { return AcceptsTaps(*board); }, 10);
        world->RunFor(2.0);
    }
    ~Screen() { world.reset(); }

    Vec3 CellOnScreen(int i, int j) const {
        return Camera::main->WorldToScreenPoint(board->gameObject->TransformPoint(board->NodeLocalPosition(i, j)));
    }

    SdlBackend backend;
    ScriptedInput input;
    std::unique_ptr<World> world;
    itemGrid* board = nullptr;
};

// One whole move per iteration, from the tap to the settled board, every frame drawn: its frames'
// time distribution, and the most copies and covered pixels any frame took.
void Cascade(benchmark::State& state, const std::string& level, int row, int column, const char* name) {
    const std::string file = std::string(TAPFALL_SOURCE_ASSETS) + "/../bench/levels/" + level;
    FrameTimes times;
    double copies = 0, covered = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto screen = std::make_unique<Screen>(file);
        if (!screen->board) return state.SkipWithError("the level did not open");
        const int decisions = screen->board->decisionsTaken;
        const int score = screen->board->score;
        screen->input.Tap(screen->CellOnScreen(row, column));
        state.ResumeTiming();
        const double end = screen->world->time() + 30;
        // TAPFALL_BENCH_SHOT=DIR: a picture of the cascade every tenth of a second, to look at.
        const char* shots = std::getenv("TAPFALL_BENCH_SHOT");
        do {
            if (shots && times.wall.size() % 6 == 0)
                screen->backend.RequestScreenshot(std::string(shots) + "/" + name + " " +
                                                  std::to_string(times.wall.size()) + ".png");
            times.Step(*screen->world);
            const auto& s = screen->backend.lastFrameStats();
            copies = std::max(copies, double(s.copies));
            covered = std::max(covered, s.coveredPixels);
            if (std::getenv("TAPFALL_BENCH_FRAMES"))
                std::fprintf(stderr, "frame %zu: %.2f ms, %d copies, %.0f px covered in %.0f redrawn\n",
                             times.wall.size(), times.wall.back(), s.copies, s.coveredPixels, s.redrawnPixels);
        } while (!MoveSettled(*screen->board, decisions) && screen->world->time() < end);
        state.PauseTiming();
        if (screen->board->score == score) return state.SkipWithError("the tap cleared nothing");
        screen.reset();
        state.ResumeTiming();
    }
    times.Report(state, name);
    state.counters["max copies"] = copies;
    state.counters["max covered px"] = covered;
}

void BM_CascadeConeClearsTheBoard(benchmark::State& state) { Cascade(state, "cone.json", 4, 4, "cone cascade"); }
BENCHMARK(BM_CascadeConeClearsTheBoard)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CascadeGroupWithBreakers(benchmark::State& state) { Cascade(state, "breakers.json", 3, 1, "breakers cascade"); }
BENCHMARK(BM_CascadeGroupWithBreakers)->Unit(benchmark::kMillisecond)->Iterations(3);

// The level screen with nobody touching it: what one frame costs, and how much of it is drawn.
void BM_IdleLevelScreenFrame(benchmark::State& state) {
    Screen screen(std::string(TAPFALL_SOURCE_ASSETS) + "/Levels/999.json");
    if (!screen.board) return state.SkipWithError("the level did not open");
    long presented = 0;
    double copies = 0, covered = 0;
    for (auto _ : state) {
        screen.world->Step();
        const auto& s = screen.backend.lastFrameStats();
        presented += s.presented ? 1 : 0;
        copies += s.copies;
        covered += s.coveredPixels;
    }
    const double n = double(state.iterations());
    state.counters["presented"] = presented / n;
    state.counters["copies"] = copies / n;
    state.counters["covered px"] = covered / n;
}
BENCHMARK(BM_IdleLevelScreenFrame)->Unit(benchmark::kMicrosecond);

// The map as a returning player sees it, drawn by a window of its own, its art made and at rest.
struct MapScreen {
    MapScreen() {
        Setup();
        Prefs::DeleteAll();
        if (!backend.Open("Tapfall bench")) return;
        backend.SetPacing(false);
        world = std::make_unique<World>();
        world->SetRenderer(&backend);
        world->SetInputSource(&input);
        world->LoadSceneNow("Map");
        world->RunFor(3.0);
        ok = world->Find("Level 1") != nullptr;
    }
    ~MapScreen() { world.reset(); }
    SdlBackend backend;
    ScriptedInput input;
    std::unique_ptr<World> world;
    bool ok = false;
};

// The level popup's first opening on the map: every picture and label it shows is new.
void BM_MapLevelPopupOpens(benchmark::State& state) {
    FrameTimes times;
    for (auto _ : state) {
        state.PauseTiming();
        auto screen = std::make_unique<MapScreen>();
        if (!screen->ok) return state.SkipWithError("the map did not open");
        screen->input.Tap(OnScreen(screen->world->Find("Level 1")));
        state.ResumeTiming();
        for (int frame = 0; frame < 90; ++frame) times.Step(*screen->world);
        state.PauseTiming();
        if (!screen->world->Find("LevelPopup(Clone)")) return state.SkipWithError("the popup did not open");
        screen.reset();
        state.ResumeTiming();
    }
    times.Report(state, "level popup opening");
}
BENCHMARK(BM_MapLevelPopupOpens)->Unit(benchmark::kMillisecond)->Iterations(3);

// A flick up the map and the glide after it, until it stands still: the scenery's tiles come and go.
void BM_MapFling(benchmark::State& state) {
    FrameTimes times;
    long holes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto screen = std::make_unique<MapScreen>();
        if (!screen->ok) return state.SkipWithError("the map did not open");
        const Camera* cam = Camera::main.get();
        // Down the screen, clear of the bar at the top and the buttons at the foot: the map's
        // higher levels come into view.
        const float x = 0.3f * float(cam->pixelWidth), h = float(cam->pixelHeight);
        screen->input.Press({x, 0.75f * h, 0});
        for (int k = 1; k <= 4; ++k) screen->input.MoveTo({x, (0.75f - 0.125f * float(k)) * h, 0});
        screen->input.Release({x, 0.25f * h, 0});
        state.ResumeTiming();
        const float before = screen->world->Find("ScrollContent")->localPosition.y;
        for (int frame = 0; frame < 240; ++frame) {
            times.Step(*screen->world);
            // A tile not made yet is left out rather than waited for: how often that shows.
            holes += screen->backend.lastFrameComplete() ? 0 : 1;
        }
        state.PauseTiming();
        if (screen->world->Find("ScrollContent")->localPosition.y == before)
            return state.SkipWithError("the map did not move");
        screen.reset();
        state.ResumeTiming();
    }
    times.Report(state, "map fling");
    state.counters["frames with a hole"] = double(holes) / double(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_MapFling)->Unit(benchmark::kMillisecond)->Iterations(3);

// From nothing to the window's first frame, and on to the title drawn with all its art.
void BM_StartupToFirstFrame(benchmark::State& state) {
    Setup();
    double firstFrame = 0, artReady = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        SdlBackend backend;
        if (!backend.Open("Tapfall bench")) return state.SkipWithError("no window");
        firstFrame += MsSince(t0);
        backend.SetPacing(false);
        World world;
        world.SetRenderer(&backend);
        world.LoadSceneNow("Title");
        while (!backend.artReadyAt() && world.frameCount() < 600) world.Step();
        artReady += MsSince(t0);
    }
    const double n = double(state.iterations());
    state.counters["first frame ms"] = firstFrame / n;
    state.counters["art ready ms"] = artReady / n;
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);
}  // namespace
