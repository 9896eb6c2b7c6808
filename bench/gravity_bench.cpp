// Gravity on the tallest board a level may have: 64 rows under a row of rock candy, every cell
// below it empty and out of reach, so every pass searches every empty cell for a diagonal source.
// One settled move (a tap on a lone piece, the pass, the end-of-move decision) per iteration.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/Sim.h"
#include "content/Content.h"
#include "content/Sounds.h"
#include "platform/Files.h"
#include "platform/Resources.h"
#include "support/LevelBuilder.h"

namespace {
namespace fs = std::filesystem;

constexpr int kRows = 64;
constexpr int kColumns = 9;

// Rock candy on top, nothing below it, and a bottom row that holds no pair.
std::string UnderRockCandy() {
    std::string picture;
    for (int i = 0; i < kRows; ++i) {
        if (i) picture += " / ";
        for (int j = 0; j < kColumns; ++j) {
            if (j) picture += " ";
            picture += i == 0 ? "blue_lego_box" : i == kRows - 1 ? (j % 2 ? "Y" : "R") : ".";
        }
    }
    return picture;
}

struct TallFolder {
    TallFolder() {
        Resources::SetAssetRoot(TAPFALL_SOURCE_ASSETS);
        fs::create_directories(path);
        Files::SetDataDir(path.string());
        std::ofstream(level) << LevelBuilder(UnderRockCandy()).Set("moves", "1000000").Text();
        RegisterContent();
        Sounds::WaitForAll();
    }
    ~TallFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    const fs::path path = fs::temp_directory_path() / ("tapfall-gravity-bench-" + std::to_string(::getpid()));
    const fs::path level = path / "tall.json";
};

void BM_TallBoardMove(benchmark::State& state) {
    static TallFolder folder;
    SimOptions options;
    options.level = folder.level.string();
    options.seed = 1;
    options.dataDir = folder.path.string();
    auto sim = std::make_unique<Simulation>(options);
    if (!sim->error().empty() || !sim->Start()) return state.SkipWithError("the tall board did not start");
    long refused = 0;
    for (auto _ : state)
        if (!sim->Tap({kRows - 1, 0})) ++refused;
    if (refused) state.SkipWithError("the board refused a tap");
    state.counters["moves"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TallBoardMove)->Unit(benchmark::kMillisecond);
}  // namespace
