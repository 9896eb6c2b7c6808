// The 200 shipped levels: each loads, can be played, has targets its board can meet, and no
// obstacle turns up before the level that introduces it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "level/PlayableLevel.h"
#include "level/StageLoader.h"
#include "model/Item.h"
#include "platform/Resources.h"
#include "platform/World.h"

namespace {
constexpr int kLevels = 200;

// One of the loader's four numbered target slots, gathered into a single value so the tests can
// loop over them.
struct Target {
    TARGET_TYPE type;
    int amount;
    int colour;
};

class CommittedLevels : public ::testing::Test {
protected:
    // One loader serves every level, so it is cleared before each load and the returned reference
    // shows the next level after the next call. A missing level throws, which ends the running
    // test as a failure.
    StageLoader& Load(int n) {
        loader_->Clear();
        const auto text = Resources::Text("Levels/" + std::to_string(n));
        if (!text) throw LevelError("level " + std::to_string(n) + " is missing");
        loader_->Stage = n;
        loader_->LoadLevelText(*text);
        return *loader_;
    }
    // Unused slots have type NONE and are dropped; the others keep their order.
    static std::vector<Target> Targets(const StageLoader& l) {
        std::vector<Target> all = {{l.target1Type, l.target1Amount, l.target1Color},
                                   {l.target2Type, l.target2Amount, l.target2Color},
                                   {l.target3Type, l.target3Amount, l.target3Color},
                                   {l.target4Type, l.target4Amount, l.target4Color}};
        std::erase_if(all, [](const Target& t) { return t.type == TARGET_TYPE::NONE; });
        return all;
    }
    // The predicate is a plain function pointer, so it can be one of the Is functions below or a
    // lambda without captures.
    static int Count(const StageLoader& l, bool (*is)(ITEM_TYPE)) {
        return static_cast<int>(std::count_if(l.itemLayerData.begin(), l.itemLayerData.end(), is));
    }
    // The parameter is a column index, while l.column is the number of columns. A column outside
    // the board gives false, which lets callers pass marker values unchecked.
    static bool BottomIsFloor(const StageLoader& l, int column) {
        if (column < 0 || column >= l.column) return false;
        // Cells are stored row by row, with the last row at the bottom. On a 9 x 9 board, column 4
        // is cell 8 * 9 + 4 = 76.
        const TILE_TYPE t = l.tileLayerData[static_cast<size_t>((l.row - 1) * l.column + column)];
        return t == TILE_TYPE::LIGHT_TILE || t == TILE_TYPE::DARD_TILE;
    }

    // Must stay declared before loader_: members are initialised in declaration order and the
    // loader is created in this world.
    World world_;
    StageLoader* loader_ = world_.CreateObject("StageLoader")->AddComponent<StageLoader>();
};

// These range tests depend on the order of ITEM_TYPE: a kind inserted between the two ends would
// be counted as a mine, and likewise for rocks and toys.
bool IsMine(ITEM_TYPE t) { return t >= ITEM_TYPE::MINE_1_LAYER && t <= ITEM_TYPE::MINE_6_LAYER; }
bool IsRock(ITEM_TYPE t) { return t >= ITEM_TYPE::ROCK_CANDY_RANDOM && t <= ITEM_TYPE::ROCK_CANDY_6; }
bool IsMarsh(ITEM_TYPE t) { return t == ITEM_TYPE::BREAKABLE; }
bool IsToy(ITEM_TYPE t) { return t >= ITEM_TYPE::COLLECTIBLE_1 && t <= ITEM_TYPE::COLLECTIBLE_20; }

// Hits a toy mine takes: five and six layers go at once.
int MineHits(const StageLoader& l) {
    int hits = 0;
    for (ITEM_TYPE t : l.itemLayerData)
        if (IsMine(t)) {
            const int layers = ToInt(t) - ToInt(ITEM_TYPE::MINE_1_LAYER) + 1;
            hits += layers <= 4 ? layers : 1;
        }
    return hits;
}

TEST_F(CommittedLevels, EveryLevelLoadsAndCanBePlayed) {
    for (int n = 1; n <= kLevels; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        StageLoader& l = Load(n);
        EXPECT_EQ(UnplayableReason(l), std::nullopt);
        EXPECT_GT(l.moves, 0);
        EXPECT_FALSE(l.targetlbl.empty());
        EXPECT_GE(l.usingColors.size(), 3u);
        // itemWeight runs parallel to usingColors, so weight k belongs to the k-th colour in use
        // and not to colour number k.
        for (size_t k = 0; k < l.usingColors.size(); ++k) EXPECT_GT(l.itemWeight[k], 0);
        // Strictly rising, so no score can earn two stars at once by sharing a threshold.
        EXPECT_LT(l.score_Star_1, l.score_Star_2);
        EXPECT_LT(l.score_Star_2, l.score_Star_3);
        EXPECT_FALSE(Targets(l).empty());
    }
}

// Every target counts something the board holds or makes, so a level is never lost before it starts.
TEST_F(CommittedLevels, EveryTargetCanBeMet) {
    for (int n = 1; n <= kLevels; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        StageLoader& l = Load(n);
        // Tells whether the level deals a colour. The rock candy and rocket cases use it too,
        // after turning a kind into its colour number.
        const auto uses = [&](int colour) {
            return std::find(l.usingColors.begin(), l.usingColors.end(), colour) != l.usingColors.end();
        };
        for (const Target& t : Targets(l)) {
            EXPECT_GT(t.amount, 0);
            switch (t.type) {
                // Only the colour is checked. The amount is not held against the board, unlike the
                // targets that count placed obstacles.
                case TARGET_TYPE::ITEM:
                    EXPECT_TRUE(uses(t.colour)) << "a target of colour " << t.colour << " the level never deals";
                    break;
                case TARGET_TYPE::LOCK:
                    EXPECT_LE(t.amount, std::count(l.lockLayerData.begin(), l.lockLayerData.end(), LOCK_TYPE::LOCK_1));
                    break;
                case TARGET_TYPE::WAFFLE: {
                    int layers = 0;
                    // The numeric value of a waffle cell is its number of layers, and each layer
                    // counts: cells of 3, 2 and 0 add up to 5.
                    for (WAFFLE_TYPE w : l.breakableLayerData) layers += ToInt(w);
                    EXPECT_LE(t.amount, layers);
                    break;
                }
                case TARGET_TYPE::TOYMINE:
                    EXPECT_LE(t.amount, MineHits(l));
                    break;
                case TARGET_TYPE::ROCK_CANDY:
                    EXPECT_LE(t.amount, Count(l, IsRock));
                    for (size_t k = 0; k < l.itemLayerData.size(); ++k) {
                        const ITEM_TYPE rock = l.itemLayerData[k];
                        // A rock with a fixed colour needs that colour in the level: ROCK_CANDY_4
                        // gives 4. The random kind stands outside the numbered run, so the
                        // subtraction would not yield a colour for it.
                        if (IsRock(rock) && rock != ITEM_TYPE::ROCK_CANDY_RANDOM) {
                            EXPECT_TRUE(uses(ToInt(rock) - ToInt(ITEM_TYPE::ROCK_CANDY_1) + 1));
                        }
                    }
                    break;
                case TARGET_TYPE::BREAKABLE:
                    // When this setting is not 0, the target may exceed the marshmallows placed at
                    // the start, so the count is compared only when it is 0.
                    if (l.marshmallowMoreThanTarget == 0) {
                        EXPECT_LE(t.amount, Count(l, IsMarsh));
                    }
                    break;
                case TARGET_TYPE::COLLECTIBLE: {
                    // The target's colour is the toy's number, counted from 1: colour 1 is
                    // COLLECTIBLE_1 itself.
                    const auto toy = static_cast<ITEM_TYPE>(ToInt(ITEM_TYPE::COLLECTIBLE_1) + t.colour - 1);
                    const int placed =
                        static_cast<int>(std::count(l.itemLayerData.begin(), l.itemLayerData.end(), toy));
                    // With 0 here, the toys placed at the start are the only ones counted on;
                    // otherwise the target may ask for more than were placed.
                    if (l.collectibleMaxOnBoard == 0) {
                        EXPECT_LE(t.amount, placed);
                    }
                    // A toy leaves at the bottom of its column; every column it can end in has an exit.
                    for (int c = 0; c < l.column; ++c) {
                        // Columns whose lowest cell is not floor are left out and need no marker.
                        if (BottomIsFloor(l, c)) {
                            EXPECT_NE(std::find(l.collectibleCollectColumnMarkers.begin(),
                                                l.collectibleCollectColumnMarkers.end(), c),
                                      l.collectibleCollectColumnMarkers.end())
                                << "column " << c;
                        }
                    }
                    break;
                }
                case TARGET_TYPE::ROCKET:
                    EXPECT_FALSE(l.rocketToys.empty());
                    EXPECT_GT(l.maxRockettoys, 0);
                    // An ASSERT, unlike the checks around it, ends the whole test, so later levels
                    // are not examined after this failure.
                    ASSERT_FALSE(l.rocketToysMarkers.empty());
                    // A marker outside the board fails here too, since BottomIsFloor answers false
                    // for it.
                    for (int c : l.rocketToysMarkers) EXPECT_TRUE(BottomIsFloor(l, c)) << "column " << c;
                    // ROCKET_1 maps to colour 1 and so on, so each rocket's colour must be one the
                    // level deals.
                    for (ITEM_TYPE r : l.rocketToys) EXPECT_TRUE(uses(ToInt(r) - ToInt(ITEM_TYPE::ROCKET_1) + 1));
                    break;
                default:
                    break;
            }
        }
    }
}

TEST_F(CommittedLevels, ObstaclesFirstAppearAtTheLevelsThatTeachThem) {
    std::map<std::string, int> first;
    const auto saw = [&](const std::string& what, bool present, int n) {
        // emplace ignores a key already present, and levels are visited in rising order, so the
        // first sighting stays: cages on levels 6 and 7 leave 6.
        if (present) first.emplace(what, n);
    };
    for (int n = 1; n <= kLevels; ++n) {
        StageLoader& l = Load(n);
        saw("cage", std::count(l.lockLayerData.begin(), l.lockLayerData.end(), LOCK_TYPE::LOCK_1) > 0, n);
        saw("toy mine", Count(l, IsMine) > 0, n);
        // Toys count as present when they lie on the board at the start or when the level allows
        // them through collectibleMaxOnBoard, even if none is placed.
        saw("collectible", Count(l, IsToy) > 0 || l.collectibleMaxOnBoard > 0, n);
        saw("rock candy", Count(l, IsRock) > 0, n);
        saw("gingerbread", !l.rocketToys.empty(), n);
        saw("marshmallow", Count(l, IsMarsh) > 0 || l.marshmallowMoreThanTarget > 0, n);
        saw("waffle",
            std::any_of(l.breakableLayerData.begin(), l.breakableLayerData.end(),
                        [](WAFFLE_TYPE w) { return w != WAFFLE_TYPE::NONE; }),
            n);
    }
    const std::map<std::string, int> expected = {{"cage", 6},        {"toy mine", 9},     {"collectible", 13},
                                                 {"rock candy", 16}, {"gingerbread", 31}, {"marshmallow", 61},
                                                 {"waffle", 76}};
    // The whole maps are compared, so an obstacle that never turns up fails as a missing key, just
    // as one that comes too early or too late fails by its number.
    EXPECT_EQ(first, expected);
}

// The loader never forgets a tile id, so every level must number the tile set as the test level does.
TEST_F(CommittedLevels, ShareTheTestLevelsTileSet) {
    // Reads the raw JSON instead of going through the loader, and compares only the tiles of the
    // first tile set.
    const auto tiles = [](const std::string& resource) {
        return nlohmann::json::parse(*Resources::Text(resource))["tilesets"][0]["tiles"];
    };
    const auto shared = tiles("Levels/999");
    for (int n = 1; n <= kLevels; ++n) EXPECT_EQ(tiles("Levels/" + std::to_string(n)), shared) << "level " << n;
}
}  // namespace
