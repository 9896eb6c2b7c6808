// Reading a level into the loader and the weighted draws over it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/LevelCheck.h"
#include "level/StageLoader.h"
#include "level/TileNames.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/World.h"
#include "support/LevelBuilder.h"
#include "support/SharedState.h"

namespace {
using Json = nlohmann::ordered_json;
using T = ITEM_TYPE;

// Each test starts with one loader already made, and NewLoader adds more to the same world when a
// test needs a fresh one to compare with.
class StageLoaderTest : public SharedStateTest {
protected:
    StageLoader& NewLoader() { return *world.CreateObject("StageLoader")->AddComponent<StageLoader>(); }

    World world;
    // Must stay below world, because NewLoader creates the object there while the fixture is being
    // constructed.
    StageLoader& loader = NewLoader();
};

// A tile set of our own: id i has image images[i].
Json WithTiles(Json level, const std::vector<std::string>& images) {
    // With no images this stays an empty object. A default Json would be null, which the loader
    // refuses as neither an object nor an array.
    Json tiles = Json::object();
    for (size_t i = 0; i < images.size(); ++i) tiles[std::to_string(i)] = {{"image", images[i]}};
    // The cells keep the values they had under the shared numbering, so a caller has to start from
    // empty cells or write its own values into the layers.
    level["tilesets"][0]["tiles"] = tiles;
    return level;
}

TEST_F(StageLoaderTest, ReadsBoardSizeLayersAndRulesOfAPicture) {
    loader.LoadLevelText(LevelBuilder("B G ? / M . R")
                             .Floor("L D _ / = L L")
                             .Waffles("1 . . / . 2 3")
                             .Locks(". X . / . . .")
                             .Set("moves", 17)
                             .Text());
    EXPECT_EQ(loader.column, 3);
    EXPECT_EQ(loader.row, 2);
    EXPECT_EQ(loader.moves, 17);
    using F = TILE_TYPE;
    using W = WAFFLE_TYPE;
    // Cells are stored row by row from the top, at index row * column count + column. The "=" that
    // starts the second row is therefore at index 3.
    EXPECT_EQ(loader.tileLayerData,
              (std::vector{F::LIGHT_TILE, F::DARD_TILE, F::NONE, F::PASS_THROUGH, F::LIGHT_TILE, F::LIGHT_TILE}));
    EXPECT_EQ(loader.breakableLayerData,
              (std::vector{W::WAFFLE_1, W::NONE, W::NONE, W::NONE, W::WAFFLE_2, W::WAFFLE_3}));
    // The dot becomes NONE, while "?" is a piece kind of its own, ITEM_RAMDOM, and stays undecided
    // in the loaded data.
    EXPECT_EQ(loader.itemLayerData,
              (std::vector{T::BlueBox, T::GreenBox, T::ITEM_RAMDOM, T::BREAKABLE, T::NONE, T::REDBOX}));
    EXPECT_EQ(loader.lockLayerData[1], LOCK_TYPE::LOCK_1);
    EXPECT_EQ(loader.lockLayerData[0], LOCK_TYPE::NONE);
}

TEST_F(StageLoaderTest, EveryPieceNameOfTheSharedTileSetDecodesToItsKind) {
    ASSERT_EQ(PieceNames().size(), 73u);
    std::string row;
    // Puts all the names in one row, so the cell index equals the index in PieceNames.
    for (const auto& [name, kind] : PieceNames()) row += name + " ";
    loader.LoadLevelText(LevelBuilder(row).Text());
    // Asserted because the loop below indexes the layer by the position of each name.
    ASSERT_EQ(loader.itemLayerData.size(), 73u);
    for (size_t k = 0; k < PieceNames().size(); ++k) EXPECT_EQ(loader.itemLayerData[k], PieceNames()[k].second) << k;
    EXPECT_EQ(loader.itemLayerData.back(), T::COLLECTIBLE_20);
}

TEST_F(StageLoaderTest, TileNamesComeFromTheImageFileName) {
    EXPECT_EQ(TileNameFromImage("../tiles/light_tile.png"), "light_tile");
    EXPECT_EQ(TileNameFromImage("light_tile"), "light_tile");
    // The name ends at the first dot of the file name, not at the last, so ".big" goes as well as
    // ".png".
    EXPECT_EQ(TileNameFromImage("a/b/dark_tile.big.png"), "dark_tile");
    // Only the part after the last slash counts; the dot in the folder "v1.2" must not cut the
    // name short.
    EXPECT_EQ(TileNameFromImage("v1.2/redbox"), "redbox");

    // Cell value 1 is tile id 0.
    Json level = WithTiles(LevelBuilder(". . .").Json(), {"light_tile", "a/b/dark_tile.big.png", "stone.png"});
    // The values 1 and 2 are tile ids 0 and 1, light_tile and dark_tile, and 0 is an empty cell.
    level["layers"][0]["data"] = {1, 2, 0};
    level["layers"][2]["data"] = {3, 0, 1};
    loader.LoadLevelText(level.dump());
    EXPECT_EQ(loader.names.at("0"), "light_tile");
    EXPECT_EQ(loader.tileLayerData, (std::vector{TILE_TYPE::LIGHT_TILE, TILE_TYPE::DARD_TILE, TILE_TYPE::NONE}));
    // "stone" and a floor name in the pieces layer are no pieces.
    EXPECT_EQ(loader.itemLayerData, (std::vector{T::NONE, T::NONE, T::NONE}));
}

TEST_F(StageLoaderTest, OnlyTheFourLayerNamesAreReadAndARepeatedOneAppendsTwice) {
    Json level = LevelBuilder("B G").Json();
    // The second "items" layer adds its two cells behind the first two. The layer then has four
    // entries on a board of two cells, so the loader does not tie a layer's length to the board
    // size.
    level["layers"].push_back({{"name", "items"}, {"data", {SharedTileId("redbox") + 1, 0}}});
    // Names are compared with their case, so "Items" is skipped and its cell, which is no number,
    // raises no error. In the same way the unknown tile id in "decoration" is not looked at.
    level["layers"].push_back({{"name", "Items"}, {"data", {"not even a number"}}});
    level["layers"].push_back({{"name", "decoration"}, {"data", {99999}}});
    loader.LoadLevelText(level.dump());
    EXPECT_EQ(loader.itemLayerData, (std::vector{T::BlueBox, T::GreenBox, T::REDBOX, T::NONE}));
}

struct ColourCase {
    const char* items;
    const char* weights;
    // Goes with usingItems entry by entry; a colour is its flag's position plus one.
    std::vector<ITEM_TYPE> usingItems;
    std::vector<int> usingColors;
    // Has one entry per flag that is 1, in the order of the flags, so it can run past the end of
    // usingItems.
    std::vector<int> itemWeight;
};

// In the first case the flags at positions 1 and 5 are set. They give the colours 2 and 6, and the
// weights 7 and 3 are taken from the same positions. The weights of unset flags are dropped. In
// the last case " 1 " and "+1" read as the number 1 and count as set, while 2 and -1 do not.
TEST_F(StageLoaderTest, ColourFlagsPickKindsColoursAndWeights) {
    const ColourCase cases[] = {
        {"0,1,0,0,0,1", "5,7,9,9,9,3", {T::GreenBox, T::YELLOWBOX}, {2, 6}, {7, 3}},
        {"1,1,1,0,0,0", "10,10,5,0,0,0", {T::BlueBox, T::GreenBox, T::ORANGEBOX}, {1, 2, 3}, {10, 10, 5}},
        // A flag past the sixth colour adds a weight that no draw reads.
        {"1,0,0,0,0,0,1", "4,0,0,0,0,0,9", {T::BlueBox}, {1}, {4, 9}},
        // Only 1 counts as used; weights may run longer than the flags.
        {" 1 ,2,-1,+1,0,1", "1,2,3,4,5,6,7,8", {T::BlueBox, T::PURPLEBOX, T::YELLOWBOX}, {1, 4, 6}, {1, 4, 6}},
    };
    for (const auto& c : cases) {
        loader.LoadLevelText(LevelBuilder("B").Set("items", c.items).Set("items_weight", c.weights).Text());
        EXPECT_EQ(loader.usingItems, c.usingItems) << c.items;
        EXPECT_EQ(loader.usingColors, c.usingColors) << c.items;
        EXPECT_EQ(loader.itemWeight, c.itemWeight) << c.items;
    }
}

TEST_F(StageLoaderTest, RandomColorFollowsTheWeights) {
    // Leaves colour 2 with weight 7 and colour 6 with weight 3, so green should come up in 7 of 10
    // draws.
    loader.LoadLevelText(LevelBuilder("B").Set("items", "0,1,0,0,0,1").Set("items_weight", "5,7,9,9,9,3").Text());
    Random::InitState(7);
    int green = 0, other = 0;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        const int colour = loader.RandomColor();
        green += colour == 2;
        other += colour != 2 && colour != 6;
    }
    EXPECT_EQ(other, 0);
    // With 20000 draws the standard deviation of the share is about 0.003, so the tolerance of
    // 0.015 is wide for a correct draw but still notices a wrong weight.
    EXPECT_NEAR(green / double(draws), 0.7, 0.015);
}

TEST_F(StageLoaderTest, ADrawIsOneRangeOverTheListWithEachKindRepeatedByItsWeight) {
    // The flags choose blue, orange and red with the weights 2, 0 and 5. Orange is in use but adds
    // no entry to the list, which leaves 2 + 5 = 7 entries.
    loader.LoadLevelText(LevelBuilder("B").Set("items", "1,0,1,0,1,0").Set("items_weight", "2,0,0,0,5,0").Text());
    // The list is B B R R R R R: entry r of it for r = Range(0, 7).
    const std::vector<ITEM_TYPE> list = {T::BlueBox, T::BlueBox, T::REDBOX, T::REDBOX, T::REDBOX, T::REDBOX, T::REDBOX};
    for (std::uint64_t seed = 1; seed <= 50; ++seed) {
        Random::InitState(seed);
        const ITEM_TYPE expected = list[Random::Range(0, 7)];
        // The number that follows the expected draw. After reseeding, the loader's draw must leave
        // the generator at the same point, which would not hold if it used up more or fewer
        // numbers.
        const std::uint32_t after = Random::Next();
        Random::InitState(seed);
        EXPECT_EQ(loader.RandomItems(), expected);
        EXPECT_EQ(Random::Next(), after) << "one number per draw";
    }
}

TEST_F(StageLoaderTest, DrawsWithNothingToDrawFromGiveNoneAndUseNoNumber) {
    // Two colours are in use, but their weights 0 and -3 add nothing to draw from; a negative
    // weight counts like zero. No "rocket" is set, so that draw has nothing either.
    loader.LoadLevelText(LevelBuilder("B").Set("items", "1,1,0,0,0,0").Set("items_weight", "0,-3,0,0,0,0").Text());
    Random::InitState(3);
    const std::uint32_t first = Random::Next();
    Random::InitState(3);
    EXPECT_EQ(loader.RandomItems(), T::NONE);
    // 0 stands for no colour, since the colours count from 1.
    EXPECT_EQ(loader.RandomColor(), 0);
    EXPECT_EQ(loader.RandomRockets(), T::NONE);
    // The seed's first number is still the next one, so none of the three draws touched the
    // generator. Other random results therefore do not shift when a level has nothing to draw.
    EXPECT_EQ(Random::Next(), first);
}

// Weights as large as the format holds add up past an int: the draws still follow each weight's
// share of the sum.
TEST_F(StageLoaderTest, HugeWeightsDrawInProportionToTheirShare) {
    // Two of the largest weights add up to 4294967294 and three to 6442450941, which is more than
    // even an unsigned 32-bit number holds. In the third case the sum is 3221225470, which gives
    // the shares 2/3 and 1/3. In the last case the weight 1 is so small a share that it counts as
    // 0 here.
    const struct {
        const char* weights;
        std::vector<double> shares;  // blue, green, orange
    } cases[] = {
        {"2147483647,2147483647,0", {0.5, 0.5, 0}},
        {"2147483647,2147483647,2147483647", {1 / 3.0, 1 / 3.0, 1 / 3.0}},
        {"2147483647,1073741823,0", {2 / 3.0, 1 / 3.0, 0}},
        {"2147483647,0,1", {1, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weights);
        loader.LoadLevelText(LevelBuilder("B").Set("items", "1,1,1").Set("items_weight", c.weights).Text());
        Random::InitState(5);
        std::vector<int> seen(3, 0);
        const int draws = 6000;
        for (int i = 0; i < draws; ++i) {
            const int colour = loader.RandomColor();
            // Asserted because the colour minus one is used as an index into seen on the next
            // line.
            ASSERT_TRUE(colour >= 1 && colour <= 3) << colour;
            seen[static_cast<size_t>(colour - 1)] += 1;
        }
        for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(seen[k] / double(draws), c.shares[k], 0.02) << "colour " << k + 1;
    }
}

TEST_F(StageLoaderTest, GingerbreadNeedsBothListsAndDrawsByWeight) {
    // The flags at positions 1 and 2 choose ROCKET_2 and ROCKET_3 with the weights 2 and 3. The 9
    // belongs to an unset flag and is dropped. Empty parts of "rocket_maker" are skipped, so
    // "1,,3," gives 1 and 3.
    loader.LoadLevelText(LevelBuilder("B")
                             .Set("rocket", "0,1,1,0,0,0")
                             .Set("rocket_weight", "9,2,3,0,0,0")
                             .Set("rocket_max", " 4")
                             .Set("rocket_maker", "1,,3,")
                             .Text());
    EXPECT_EQ(loader.rocketToys, (std::vector{T::ROCKET_2, T::ROCKET_3}));
    EXPECT_EQ(loader.rockettoysWeight, (std::vector{2, 3}));
    EXPECT_EQ(loader.maxRockettoys, 4);
    EXPECT_EQ(loader.rocketToysMarkers, (std::vector{1, 3}));
    // ROCKET_1 has the largest weight in the text, but its flag is 0, so it must not come up.
    for (int i = 0; i < 50; ++i) {
        const ITEM_TYPE kind = loader.RandomRockets();
        EXPECT_TRUE(kind == T::ROCKET_2 || kind == T::ROCKET_3);
    }

    // An empty weight list switches gingerbread off as an empty "rocket" does.
    loader.LoadLevelText(LevelBuilder("B").Set("rocket", "1,1").Set("rocket_weight", "").Text());
    // The loader still held two kinds from the first level, so this also shows that they were
    // cleared. The empty weight list is not reported as too short, though "rocket" has two flags.
    EXPECT_TRUE(loader.rocketToys.empty());
}

TEST_F(StageLoaderTest, EmptyRocketIsTheSameAsNoRocket) {
    const LevelBuilder base("B G");
    loader.LoadLevelText(base.Text());
    const Json without = LevelDataJson(loader);
    // Copies base, so the second level differs from the first in these two properties alone. An
    // empty "rocket_max" must load as well, where an empty "moves" would be an error.
    loader.LoadLevelText(LevelBuilder(base).Set("rocket", "").Set("rocket_max", "").Text());
    EXPECT_EQ(LevelDataJson(loader), without);
}

struct TargetCase {
    const char* text;
    TARGET_TYPE type;
    int amount;
    int colour;
};

// The parts are type, amount and colour, with blanks allowed around each. The colour is read only
// when there are exactly three parts: "14,5" has none and gives 0, and in "1,2,3,junk" neither of
// the last two is looked at. A type number outside the known ones gives NONE but keeps its amount,
// as "14,5" shows with 5.
TEST_F(StageLoaderTest, TargetStringsGiveTypeAmountAndColour) {
    const TargetCase cases[] = {
        {"", TARGET_TYPE::NONE, 0, 0},
        {"0", TARGET_TYPE::NONE, 0, 0},
        {"2,30,4", TARGET_TYPE::ITEM, 30, 4},
        {"14,5", TARGET_TYPE::NONE, 5, 0},
        {"0,5", TARGET_TYPE::NONE, 5, 0},
        {"13,1", TARGET_TYPE::ROCK_CANDY, 1, 0},
        {"1,2,3,4", TARGET_TYPE::SCORE, 2, 0},  // four parts: the colour is not read
        {"1,2,3,junk", TARGET_TYPE::SCORE, 2, 0},
        {" 5 , 12 , 3 ", TARGET_TYPE::COLLECTIBLE, 12, 3},
    };
    for (const auto& c : cases) {
        // Slot 3 alone, slot 2 left empty: the slots are independent.
        loader.LoadLevelText(
            LevelBuilder("B").Set("target_1", "1,10").Set("target_2", "").Set("target_3", c.text).Text());
        EXPECT_EQ(loader.target3Type, c.type) << c.text;
        EXPECT_EQ(loader.target3Amount, c.amount) << c.text;
        EXPECT_EQ(loader.target3Color, c.colour) << c.text;
        EXPECT_EQ(loader.target2Type, TARGET_TYPE::NONE);
        EXPECT_EQ(loader.target1Amount, 10);
    }
    // Called directly, a negative number maps to NONE like any other unknown type and is not an
    // error.
    EXPECT_EQ(loader.DataToTargetType(-1), TARGET_TYPE::NONE);
    EXPECT_EQ(loader.DataToTargetType(7), TARGET_TYPE::BOMB_BREAKER);
}

TEST_F(StageLoaderTest, StarsDollGoalTextAndCollectibleMarkers) {
    // Mixes JSON numbers with text, signs and blanks, all of which the number fields accept. Empty
    // entries in ",76,,80" are skipped, leaving 76 and 80, and an empty "collectible_maker" gives
    // an empty list.
    loader.LoadLevelText(LevelBuilder("B")
                             .Set("score_star_1", 100)
                             .Set("score_star_2", "200")
                             .Set("score_star_3", " +300 ")
                             .Set("doll", -2)
                             .Set("target_lbl", 42)
                             .Set("collectible_signs", "0,8")
                             .Set("collectible_node", ",76,,80")
                             .Set("collectible_maker", "")
                             .Set("collectible_max", 3)
                             .Set("color_toy", "")
                             .Text());
    EXPECT_EQ(loader.score_Star_1, 100);
    EXPECT_EQ(loader.score_Star_2, 200);
    EXPECT_EQ(loader.score_Star_3, 300);
    EXPECT_EQ(loader.doll, -2);
    // A goal text that is not a string is kept as its JSON text, while targetlblValue keeps the
    // value with its type. A string, as in the second load, is stored without quotes.
    EXPECT_EQ(loader.targetlbl, "42");
    EXPECT_EQ(loader.targetlblValue, Json(42));
    EXPECT_EQ(loader.collectibleCollectColumnMarkers, (std::vector{0, 8}));
    EXPECT_EQ(loader.collectibleCollectNodeMarkers, (std::vector{76, 80}));
    EXPECT_TRUE(loader.collectibleGenerateMarkers.empty());
    EXPECT_EQ(loader.collectibleMaxOnBoard, 3);
    EXPECT_EQ(loader.marshmallowMoreThanTarget, 0);

    loader.LoadLevelText(LevelBuilder("B").Set("target_lbl", "Free the toys").Text());
    EXPECT_EQ(loader.targetlbl, "Free the toys");
}

TEST_F(StageLoaderTest, ASecondLoadLeavesNoTraceOfTheFirst) {
    // Fills the optional properties that the second level leaves out. Any of them that the loader
    // failed to reset would show up in the comparison.
    loader.LoadLevelText(LevelBuilder("B G / R Y")
                             .Set("rocket", "1")
                             .Set("rocket_weight", "1")
                             .Set("rocket_max", 2)
                             .Set("rocket_maker", "1")
                             .Set("target_2", "2,10,1")
                             .Set("target_4", "9,3")
                             .Set("collectible_signs", "1")
                             .Set("collectible_node", "2")
                             .Set("collectible_maker", "0")
                             .Set("collectible_max", 2)
                             .Set("color_toy", 5)
                             .Text());
    loader.LoadLevelText(LevelBuilder("P").Set("items", "0,0,0,1,0,0").Text());

    LevelBuilder fresh("P");
    // A loader that has never read anything else serves as the reference for what the second level
    // alone gives.
    StageLoader& other = NewLoader();
    other.LoadLevelText(fresh.Set("items", "0,0,0,1,0,0").Text());
    EXPECT_EQ(LevelDataJson(loader), LevelDataJson(other));
    EXPECT_EQ(loader.itemLayerData, (std::vector{T::PURPLEBOX}));
}

// A loader keeps the first name it learns for an id, across loads and through Clear. Files read by
// one loader therefore have to share one numbering, or the later file's cells decode by the
// earlier file's names.
TEST_F(StageLoaderTest, NamesAreNeverClearedSoTheFirstNumberingWins) {
    Json first = WithTiles(LevelBuilder(". .").Json(), {"light_tile"});
    first["layers"][0]["data"] = {1, 1};
    loader.LoadLevelText(first.dump());
    // This set calls both ids dark_tile. Id 0 is already known as light_tile and keeps that name,
    // and only id 1 is new, so the cells 1 and 2 decode to light and dark.
    Json second = WithTiles(LevelBuilder(". .").Json(), {"dark_tile", "dark_tile"});
    second["layers"][0]["data"] = {1, 2};
    loader.LoadLevelText(second.dump());
    EXPECT_EQ(loader.names.at("0"), "light_tile");
    EXPECT_EQ(loader.names.at("1"), "dark_tile");
    EXPECT_EQ(loader.tileLayerData, (std::vector{TILE_TYPE::LIGHT_TILE, TILE_TYPE::DARD_TILE}));
    // A third file without any tiles still decodes by what the loader knows.
    Json third = WithTiles(LevelBuilder(". .").Json(), {});
    // The values 2 and 1 are the ids 1 and 0, so the floors come out as dark and light although
    // this file defines no tile.
    third["layers"][0]["data"] = {2, 1};
    loader.LoadLevelText(third.dump());
    EXPECT_EQ(loader.tileLayerData, (std::vector{TILE_TYPE::DARD_TILE, TILE_TYPE::LIGHT_TILE}));
    loader.Clear();
    EXPECT_EQ(loader.names.size(), 2u);
}

TEST_F(StageLoaderTest, TheTestLevelLoadsInDebugModeAsStage999) {
    // Any stage other than 999 will do; it shows that debug mode replaces the chosen stage.
    loader.Stage = 4;
    loader.LoadLevel(true);
    EXPECT_EQ(loader.Stage, 999);
    EXPECT_EQ(loader.column, 9);
    EXPECT_EQ(loader.itemLayerData.size(), 81u);
}

TEST_F(StageLoaderTest, AMissingResourceIsLoggedAndKeepsTheLevelBefore) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const auto root = std::filesystem::temp_directory_path() / ("tapfall-levels-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Levels");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the loader reads it.
    std::ofstream(root / "Levels" / "12.json") << LevelBuilder("B G / G B").Set("moves", 12).Text();
    // The asset root is shared by the whole process, so it is remembered here and put back before
    // the checks.
    const std::string previousRoot = Resources::AssetRoot();
    Resources::SetAssetRoot(root.string());
    const std::vector<std::string>& lines = CaptureLog();

    loader.Stage = 12;
    loader.LoadLevel(false);
    const Json first = LevelDataJson(loader);
    // There is no 13.json in the folder, so this load finds no text and must leave the data of
    // stage 12 in place.
    loader.Stage = 13;
    loader.LoadLevel(false);

    Resources::SetAssetRoot(previousRoot);
    std::filesystem::remove_all(root);
    EXPECT_EQ(first["moves"], 12);
    // Exactly one line in all: the load that worked logged nothing, and the missing file was
    // logged once.
    EXPECT_EQ(lines, std::vector<std::string>{"Can not load level data"});
    Json now = LevelDataJson(loader);
    EXPECT_EQ(now["Stage"], 13);
    // Stage was set by the test and not by the load. Setting it back leaves only the level data to
    // compare.
    now["Stage"] = 12;
    EXPECT_EQ(now, first);
}

TEST_F(StageLoaderTest, TheFirstLoaderStaysTheInstance) {
    EXPECT_EQ(StageLoader::instance.get(), &loader);
    StageLoader& second = NewLoader();
    EXPECT_EQ(StageLoader::instance.get(), &loader);
    // The second loader's object is only marked for destruction, so the reference can still be
    // used here.
    EXPECT_TRUE(second.gameObject->destroyPending());
}
}  // namespace
