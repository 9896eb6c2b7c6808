// Long play: both bots play every level file and a few boards full of obstacles over many seeds,
// watched on every frame. The board's counters never go below zero, every level reaches its result
// within a bounded game time, and nothing the level scene made survives it. Built on its own so it
// can run under the sanitizers; TAPFALL_SOAK_SEEDS sets how many seeds each level gets.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/Bots.h"
#include "app/Sim.h"
#include "board/itemGrid.h"
#include "platform/Files.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "support/LevelBuilder.h"

namespace {
namespace fs = std::filesystem;

// Game seconds a level may take: 25 moves of about a second each, then the bonus play.
constexpr double kLevelSeconds = 600;
constexpr const char* kEmptyScene = "soak-empty";

int SeedsPerLevel() {
    const char* v = std::getenv("TAPFALL_SOAK_SEEDS");
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : 6;
}

fs::path Scratch() { return fs::temp_directory_path() / ("tapfall-soak-" + std::to_string(::getpid())); }

// Boards that reach what the test level never does: every obstacle, toys to bring down, gingerbread,
// holes to fall around, two colours (big groups, cones), and a board that goes dead every move.
std::vector<std::pair<std::string, LevelBuilder>> ObstacleBoards() {
    std::vector<std::pair<std::string, LevelBuilder>> boards;
    boards.emplace_back("obstacles", LevelBuilder("? ? M ? ? M ? / ? toymine_4 ? ? toymine_2 ? ? / "
                                                  "? ? blue_lego_box ? ? red_lego_box ? / M ? ? ? ? ? M / "
                                                  "? toymine_1 ? ? ? toymine_3 ? / ? ? ? M ? ? ? / ? ? ? ? ? ? ?")
                                         .Waffles(". . . . . . . / . . 1 . . 2 . / . . . . . . . / . 3 . . . 3 . / "
                                                  ". . . . . . . / . 2 . . . 1 . / . . . . . . .")
                                         .Locks(". . . . . . . / . . . X . . . / . . . . . . . / . . . X . . . / "
                                                ". . . . . . . / X . . . . . X / . . . . . . .")
                                         .Set("moves", 25)
                                         .Set("target_1", "3,6")
                                         .Set("target_2", "12,10")
                                         .Set("target_3", "4,8")
                                         .Set("target_4", "9,4"));
    boards.emplace_back("toys and gingerbread",
                        LevelBuilder("? ? ? ? ? ? / ? collectible_1 ? ? collectible_2 ? / ? ? ? ? ? ? / "
                                     "? ? ? ? ? ? / ? ? ? ? ? ? / ? ? ? ? ? ?")
                            .Set("moves", 25)
                            .Set("target_1", "5,2,1")
                            .Set("target_2", "11,3")
                            .Set("collectible_signs", "1,4")
                            .Set("rocket", "0,0,0,0,0,1")
                            .Set("rocket_weight", "0,0,0,0,0,10")
                            .Set("rocket_max", "2")
                            .Set("rocket_maker", "0,2,5"));
    boards.emplace_back("holes", LevelBuilder("? ? ? . ? ? ? / ? ? ? . ? ? ? / ? ? ? ? ? ? ? / "
                                              "? ? . ? . ? ? / ? ? ? ? ? ? ? / ? ? ? ? ? ? ?")
                                     .Floor("L L L = L L L / L L L = L L L / L L L L L L L / "
                                            "L L _ L _ L L / L L L L L L L / L L L L L L L")
                                     .Set("moves", 20)
                                     .Set("target_1", "2,20,1"));
    boards.emplace_back("two colours", LevelBuilder("? ? ? ? ? ? ? / ? ? ? ? ? ? ? / ? ? ? ? ? ? ? / "
                                                    "? ? ? ? ? ? ? / ? ? ? ? ? ? ?")
                                           .Set("items", "1,1,0,0,0,0")
                                           .Set("items_weight", "10,10,0,0,0,0")
                                           .Set("moves", 20)
                                           .Set("target_1", "10,2")
                                           .Set("target_2", "1,3000"));
    boards.emplace_back("dead boards", LevelBuilder("? ? ? / ? ? ?")
                                           .Set("items", "1,1,1,1,1,1")
                                           .Set("items_weight", "10,10,10,10,10,10")
                                           .Set("moves", 15)
                                           .Set("target_1", "1,300"));
    return boards;
}

// Of the 200 shipped levels, the ones that introduce something and every twentieth: the rest are made
// the same way, and all of them under the sanitizers would take CI far too long.
bool Soaked(const std::string& stem) {
    static const std::vector<std::string> kIntroductions = {"1",  "2",  "3",  "4",  "5",  "6",  "9",
                                                            "13", "16", "31", "61", "76", "999"};
    if (std::find(kIntroductions.begin(), kIntroductions.end(), stem) != kIntroductions.end()) return true;
    const bool digits = !stem.empty() && stem.find_first_not_of("0123456789") == std::string::npos;
    return digits && stem.size() <= 3 && std::stoi(stem) % 20 == 0;
}

struct SoakLevel {
    std::string name;
    std::string file;  // a level file, or empty when `text` holds the level
    std::string text;
    BotKind bot;
    bool boosters = false;  // the random bot also fires every booster, played as a level where all are open
};

void PrintTo(const SoakLevel& level, std::ostream* os) { *os << level.name; }

// Listing the cases writes nothing: built boards are written when their case runs.
std::vector<SoakLevel> Levels() {
    std::vector<std::pair<std::string, SoakLevel>> sources;
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(TAPFALL_SOURCE_ASSETS) / "Levels", ec))
        if (entry.path().extension() == ".json" && Soaked(entry.path().stem().string()))
            files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) sources.push_back({fs::path(file).stem().string(), {"", file, "", {}}});
    for (const auto& [name, level] : ObstacleBoards()) sources.push_back({name, {"", "", level.Text(), {}}});

    std::vector<SoakLevel> levels;
    for (const auto& [name, source] : sources)
        // The looking bots play every probe on a copy of the run and put it back: the sanitizers
        // watch what they destroy, keep and free; the rollout bot's probes play on past the end of
        // a move, through the routines a copy takes up where the run's stood.
        for (BotKind bot : {BotKind::Greedy, BotKind::Random, BotKind::Lookahead, BotKind::Rollout}) {
            SoakLevel level = source;
            level.bot = bot;
            level.name = name + (bot == BotKind::Greedy      ? "_greedy"
                                 : bot == BotKind::Random    ? "_random"
                                 : bot == BotKind::Lookahead ? "_lookahead"
                                                             : "_rollout");
            for (char& c : level.name)
                if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
            levels.push_back(level);
            if (bot == BotKind::Random) {
                level.boosters = true;
                level.name += "_boosters";
                levels.push_back(std::move(level));
            }
        }
    return levels;
}

// Everything below the roots a scene change removes.
void Collect(SceneObject& object, std::vector<Ref<SceneObject>>& into) {
    into.emplace_back(&object);
    for (size_t k = 0; k < object.childCount(); ++k) Collect(*object.GetChild(k), into);
}

class Soak : public ::testing::TestWithParam<SoakLevel> {
protected:
    static void SetUpTestSuite() {
        World::RegisterScene(kEmptyScene, [](World&) {});
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(Scratch(), ec);
    }

    std::string LevelFile() const {
        const SoakLevel& level = GetParam();
        if (!level.file.empty()) return level.file;
        std::error_code ec;
        fs::create_directories(Scratch(), ec);
        const fs::path path = Scratch() / (level.name + ".json");
        std::ofstream(path) << level.text;
        return path.string();
    }

    // One level, one seed: play it out, then leave the scene.
    void PlayOut(std::uint64_t seed) {
        const SoakLevel& level = GetParam();
        SimOptions options;
        options.level = LevelFile();
        SCOPED_TRACE(options.level + " seed " + std::to_string(seed));
        options.seed = seed;
        options.dataDir = (Scratch() / "data").string();
        if (level.boosters) {
            options.stage = 30;
            options.boosters = 3;
            options.begin = {BOOSTER_TYPE::BEGIN_FIVE_MOVES, BOOSTER_TYPE::BEGIN_RAINBOW_BREAKER,
                             BOOSTER_TYPE::BEGIN_BOMB_BREAKER};
            options.botBoosters = true;
        }
        Simulation sim(options);
        ASSERT_EQ(sim.error(), "");
        ASSERT_TRUE(sim.Start());

        std::string broken;  // the first counter seen below zero, and when
        sim.onFrame = [&](const itemGrid& b) {
            if (!broken.empty()) return;
            const std::pair<const char*, int> counters[] = {{"destroyingItems", b.destroyingItems},
                                                            {"droppingItems", b.droppingItems},
                                                            {"flyingItems", b.flyingItems},
                                                            {"matching", b.matching},
                                                            {"checkHintCall", b.checkHintCall},
                                                            {"showHintCall", b.showHintCall},
                                                            {"boosterRoutinesRunning", b.boosterRoutinesRunning}};
            for (const auto& [name, value] : counters)
                if (value < 0)
                    broken = std::string(name) + " = " + std::to_string(value) + " at " +
                             std::to_string(sim.world()->time()) + " s";
        };
        Bot bot(level.bot, seed);
        int taps = 0;
        sim.PlayBot(bot, [&](const SimStep&, bool accepted) { taps += accepted ? 1 : 0; });
        const SimResult result = sim.board() ? sim.Finish() : SimResult::Unfinished;
        EXPECT_EQ(broken, "");
        ASSERT_TRUE(sim.board()) << "the level scene went away by itself";
        EXPECT_NE(result, SimResult::Unfinished) << "no result after " << taps << " taps, " << sim.world()->time()
                                                 << " s; state " << static_cast<int>(sim.board()->state);
        EXPECT_LT(sim.world()->time(), kLevelSeconds);

        World& world = *sim.world();
        std::vector<Ref<SceneObject>> sceneObjects;
        size_t kept = 0;
        for (const auto& root : world.roots()) {
            std::vector<Ref<SceneObject>> tree;
            Collect(*root, tree);
            if (root->dontDestroyOnLoad())
                kept += tree.size();
            else
                sceneObjects.insert(sceneObjects.end(), tree.begin(), tree.end());
        }
        ASSERT_TRUE(world.LoadSceneNow(kEmptyScene));
        world.RunFor(1.0);  // delayed destructions and routines of the old scene come due
        size_t outlived = 0;
        for (const Ref<SceneObject>& object : sceneObjects) outlived += object ? 1 : 0;
        EXPECT_EQ(outlived, 0u) << "objects of the level scene still alive after it was left";
        EXPECT_EQ(world.objectCount(), kept) << "objects made after the scene was left";
    }

private:
};

TEST_P(Soak, EveryRunEndsCleanly) {
    // A rollout game costs some seven lookahead games: it plays a third of the seeds.
    const int seeds = GetParam().bot == BotKind::Rollout ? std::max(1, SeedsPerLevel() / 3) : SeedsPerLevel();
    for (int seed = 1; seed <= seeds && !HasFatalFailure(); ++seed) PlayOut(static_cast<std::uint64_t>(seed));
}

INSTANTIATE_TEST_SUITE_P(Levels, Soak, ::testing::ValuesIn(Levels()), [](const auto& info) { return info.param.name; });

}  // namespace
