// The window's cost, drawn offscreen with the software renderer at 720 x 1280: the busiest cascades
// frame by frame (a cone clearing a full 9 x 9 board; a group of fourteen holding breakers that set
// off more), a level screen at rest, and start-up to the first frame and to the first scene drawn
// whole. Goal: no frame of a cascade over 16.7 ms; nothing drawn while nothing changes.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Sim.h"
#include "board/itemGrid.h"
#include "content/Content.h"
#include "content/SceneKit.h"
#include "level/StageLoader.h"
#include "platform/Camera.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "platform/headless/ScriptedInput.h"
#include "platform/sdl/SdlBackend.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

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

// One whole move per iteration, from the tap to the settled board, every frame drawn: the costliest
// frame, the mean, and the most copies and covered pixels any frame took.
void Cascade(benchmark::State& state, const std::string& level, int row, int column) {
    const std::string file = std::string(TAPFALL_SOURCE_ASSETS) + "/../bench/levels/" + level;
    double worst = 0, total = 0, copies = 0, covered = 0;
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto screen = std::make_unique<Screen>(file);
        if (!screen->board) return state.SkipWithError("the level did not open");
        const int decisions = screen->board->decisionsTaken;
        screen->input.Tap(screen->CellOnScreen(row, column));
        state.ResumeTiming();
        const double end = screen->world->time() + 30;
        do {
            const auto t0 = Clock::now();
            screen->world->Step();
            const double ms = MsSince(t0);
            worst = std::max(worst, ms);
            total += ms;
            ++frames;
            const auto& s = screen->backend.lastFrameStats();
            copies = std::max(copies, double(s.copies));
            covered = std::max(covered, s.coveredPixels);
            if (std::getenv("TAPFALL_BENCH_FRAMES"))
                std::fprintf(stderr, "frame %ld: %.2f ms, %d copies, %.0f px covered in %.0f redrawn\n", frames, ms,
                             s.copies, s.coveredPixels, s.redrawnPixels);
        } while (!MoveSettled(*screen->board, decisions) && screen->world->time() < end);
        state.PauseTiming();
        screen.reset();
        state.ResumeTiming();
    }
    state.counters["worst ms"] = worst;
    state.counters["mean ms"] = frames ? total / frames : 0;
    state.counters["frames"] = double(frames) / double(state.iterations());
    state.counters["max copies"] = copies;
    state.counters["max covered px"] = covered;
}

void BM_CascadeConeClearsTheBoard(benchmark::State& state) { Cascade(state, "cone.json", 4, 4); }
BENCHMARK(BM_CascadeConeClearsTheBoard)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CascadeGroupWithBreakers(benchmark::State& state) { Cascade(state, "breakers.json", 3, 1); }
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
