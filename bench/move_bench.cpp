// Whole moves and whole levels played headless, the way `tapfall sim` plays them: virtual time,
// nothing sleeps. Goal: at least 4,000 settled moves per second on one core.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Sim.h"
#include "board/Node.h"
#include "board/itemGrid.h"
#include "content/Content.h"
#include "model/Item.h"
#include "platform/Files.h"
#include "platform/Resources.h"
#include "platform/World.h"

namespace {
namespace fs = std::filesystem;

// One data folder for the whole run, made before anything registers content and removed after
// everything else at exit.
struct BenchFolder {
    BenchFolder() {
        Resources::SetAssetRoot(TAPFALL_SOURCE_ASSETS);
        fs::create_directories(path);
        Files::SetDataDir(path.string());
        // The test level, with moves that never run out and a score target out of reach.
        auto level = nlohmann::ordered_json::parse(Resources::Text("Levels/999").value_or("{}"));
        level["properties"]["moves"] = "1000000";
        level["properties"]["target_1"] = "1,2000000000";
        level["properties"]["target_2"] = "0";
        std::ofstream(endless) << level.dump();
        // Nothing here is heard: like the simulator, the benchmarks never make the sounds.
        RegisterContent();
    }
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    const fs::path path = fs::temp_directory_path() / ("tapfall-bench-" + std::to_string(::getpid()));
    const fs::path endless = path / "endless.json";
};

BenchFolder& Folder() {
    static BenchFolder folder;
    return folder;
}

SimOptions Options(const std::string& level, std::uint64_t seed = 1) {
    SimOptions o;
    o.level = level;
    o.seed = seed;
    o.dataDir = Folder().path.string();
    return o;
}

// A player in a hurry: the first piece with a neighbour of its own kind, else the first piece.
SimCell ChooseCell(const itemGrid& board) {
    SimCell any{-1, -1};
    for (int i = 0; i < board.Rows(); ++i)
        for (int j = 0; j < board.Columns(); ++j) {
            const Node* node = board.GetNode(i, j);
            const Item* piece = node ? node->item.get() : nullptr;
            if (!piece) continue;
            if (any.row < 0) any = {i, j};
            for (const Node* next : {board.GetNode(i, j + 1), board.GetNode(i + 1, j)})
                if (next && next->item && next->item->type == piece->type) return {i, j};
        }
    return any;
}

std::unique_ptr<Simulation> Started(const SimOptions& options) {
    auto sim = std::make_unique<Simulation>(options);
    if (sim->error().empty()) sim->Start();
    return sim;
}

// One move: the tap, the blast, the fall and refill, the end-of-move decision.
void BM_SettledMove(benchmark::State& state) {
    auto sim = Started(Options(Folder().endless.string()));
    if (!sim->error().empty()) return state.SkipWithError(sim->error().c_str());
    long frames = 0, refused = 0;
    for (auto _ : state) {
        const long before = sim->world()->frameCount();
        if (!sim->Tap(ChooseCell(*sim->board()))) ++refused;
        frames += sim->world()->frameCount() - before;
    }
    if (refused) state.SkipWithError("the board refused a tap");
    const double n = static_cast<double>(state.iterations());
    state.counters["moves"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["frames/move"] = benchmark::Counter(frames / n);
}
BENCHMARK(BM_SettledMove)->Unit(benchmark::kMicrosecond);

// A settled board waiting for the player: the cost of one frame with nothing but the idle chain.
void BM_IdleFrame(benchmark::State& state) {
    auto sim = Started(Options(Folder().endless.string()));
    if (!sim->error().empty()) return state.SkipWithError(sim->error().c_str());
    sim->Tap(ChooseCell(*sim->board()));
    World& world = *sim->world();
    for (auto _ : state) world.Step();
    state.counters["frames"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_IdleFrame);

// The script a quick player would tap through the test level with seed 1, found once.
const std::vector<SimCell>& Script() {
    static const std::vector<SimCell> taps = [] {
        std::vector<SimCell> out;
        auto sim = Started(Options("999"));
        if (!sim->error().empty()) return out;
        while (AcceptsTaps(*sim->board()) && out.size() < 100) {
            out.push_back(ChooseCell(*sim->board()));
            sim->Tap(out.back());
        }
        return out;
    }();
    return taps;
}

// What `tapfall sim --level 999 --taps ...` does but print: the scene, the start sequence, every
// move and its line, the end of the level.
void BM_ScriptedLevel(benchmark::State& state) {
    const std::vector<SimCell>& script = Script();
    if (script.empty()) return state.SkipWithError("no script");
    size_t bytes = 0;
    for (auto _ : state) {
        Simulation sim(Options("999"));
        sim.Start();
        bytes += sim.FirstLine().dump().size();
        for (const SimCell& cell : script) bytes += sim.TapLine(cell, sim.Tap(cell)).dump().size();
        bytes += sim.ResultLine(sim.Finish()).dump().size();
    }
    benchmark::DoNotOptimize(bytes);
    const double n = static_cast<double>(state.iterations());
    state.counters["levels"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["moves/level"] = benchmark::Counter(static_cast<double>(script.size()));
}
BENCHMARK(BM_ScriptedLevel)->Unit(benchmark::kMillisecond);

// One run of `tapfall sim --level 999 --bot greedy --runs K`: a fresh seed every level, the bot
// weighing every group before each tap, the bonus play when it wins.
void BM_GreedyLevel(benchmark::State& state) {
    std::uint64_t seed = 1;
    int won = 0;
    for (auto _ : state) {
        SimOptions options = Options("999");
        options.seed = seed;
        Simulation sim(options);
        sim.Start();
        Bot bot(BotKind::Greedy, seed++);
        sim.PlayBot(bot);
        won += sim.Finish() == SimResult::Won ? 1 : 0;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["levels"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["winRate"] = benchmark::Counter(won / n);
}
BENCHMARK(BM_GreedyLevel)->Unit(benchmark::kMillisecond);

// One run of a looking bot on a shipped level with obstacles (range(1)), each move playing its
// probes forward on the copy of the run (range(0): copies, 1: forks).
void PlayLookingLevel(benchmark::State& state, BotKind kind) {
    const bool forks = state.range(0) == 1;
    const std::string level = std::to_string(state.range(1));
    std::uint64_t seed = 1;
    int won = 0, taps = 0;
    for (auto _ : state) {
        SimOptions options = Options(level);
        options.seed = seed;
        Simulation sim(options);
        sim.Start();
        Bot bot(kind, seed++);
        if (forks)
            bot.SetForesee(ForkedForesee([&sim](SimCell cell) { return sim.PlayAhead(cell); },
                                         [&sim]() -> const itemGrid* { return sim.board(); }));
        sim.PlayBot(bot, [&](const SimStep&, bool accepted) { taps += accepted ? 1 : 0; });
        won += sim.Finish() == SimResult::Won ? 1 : 0;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["levels"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["winRate"] = benchmark::Counter(won / n);
    state.counters["taps/level"] = benchmark::Counter(taps / n);
}

// `tapfall sim --level N --bot lookahead --runs K`, as the rating sweep plays it: the best few taps
// forward, one tap each. Goal: 200 levels x 100 seeds in 6 CPU-minutes, 18 ms a level on average.
void BM_LookaheadLevel(benchmark::State& state) { PlayLookingLevel(state, BotKind::Lookahead); }
BENCHMARK(BM_LookaheadLevel)
    ->ArgNames({"forks", "level"})
    ->ArgsProduct({{0, 1}, {25, 47, 120}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();  // a fork's children count in the time it takes, not in this process's CPU time

// `tapfall sim --level N --bot rollout`: four candidates, each played forward four times with two
// greedy taps after it, through the end of each move into the next.
void BM_RolloutLevel(benchmark::State& state) { PlayLookingLevel(state, BotKind::Rollout); }
BENCHMARK(BM_RolloutLevel)
    ->ArgNames({"forks", "level"})
    ->ArgsProduct({{0, 1}, {25, 47, 120}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The greedy bot's choice alone on a fresh 9 x 9 board: every group found and forecast.
void BM_GreedyChoice(benchmark::State& state) {
    auto sim = Started(Options("999"));
    if (!sim->error().empty()) return state.SkipWithError(sim->error().c_str());
    Bot bot(BotKind::Greedy, 1);
    for (auto _ : state) benchmark::DoNotOptimize(bot.Choose(*sim->board()));
}
BENCHMARK(BM_GreedyChoice)->Unit(benchmark::kMicrosecond);
}  // namespace
