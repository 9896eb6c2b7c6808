// Level loading and the weighted colour draw. Goal: a 9 x 9 level loads in under 200 us.
#include <benchmark/benchmark.h>

#include <string>

#include "level/StageLoader.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/World.h"

namespace {
struct Fixture {
    Fixture() {
        Log::SetQuiet(true);
        Resources::SetAssetRoot(TAPFALL_SOURCE_ASSETS);
        text = Resources::Text("Levels/999").value_or("");
        loader = world.CreateObject("StageLoader")->AddComponent<StageLoader>();
    }
    World world;
    StageLoader* loader = nullptr;
    std::string text;
};

// The test level's text already in memory: parsing and decoding only, no file I/O.
void BM_LoadLevelText999(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        f.loader->LoadLevelText(f.text);
        benchmark::DoNotOptimize(f.loader->itemLayerData.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.text.size()));
}
BENCHMARK(BM_LoadLevelText999)->Unit(benchmark::kMicrosecond);

// As the game loads it: the resource read from disk as well.
void BM_LoadLevel999FromFile(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        f.loader->LoadLevel(true);
        benchmark::DoNotOptimize(f.loader->itemLayerData.data());
    }
}
BENCHMARK(BM_LoadLevel999FromFile)->Unit(benchmark::kMicrosecond);

void BM_RandomItems(benchmark::State& state) {
    Fixture f;
    f.loader->LoadLevelText(f.text);
    Random::InitState(1);
    for (auto _ : state) benchmark::DoNotOptimize(f.loader->RandomItems());
}
BENCHMARK(BM_RandomItems);
}  // namespace
