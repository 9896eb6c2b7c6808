// The test level in assets/ that the board opens without a chosen level: a playable 9 x 9
// board on the tile set every level shares.
#include <gtest/gtest.h>

#include <string>

#include "level/StageLoader.h"
#include "level/TileNames.h"
#include "platform/Resources.h"
#include "platform/World.h"

namespace {
using Json = nlohmann::ordered_json;

// The tile object is keyed by the decimal id, so id 0 is looked up as "0", and the name cut from
// its image path must equal the shared name at index 0. The counts are asserted first because the
// loop takes one tile per shared name.
TEST(LevelFile999, UsesTheSharedTileSetNumbering) {
    const Json level = Json::parse(*Resources::Text("Levels/999"));
    const Json& tiles = level["tilesets"][0]["tiles"];
    ASSERT_EQ(tiles.size(), SharedTileNames().size());
    for (size_t id = 0; id < SharedTileNames().size(); ++id)
        EXPECT_EQ(TileNameFromImage(tiles[std::to_string(id)]["image"].get<std::string>()), SharedTileNames()[id]);
}

TEST(LevelFile999, IsAPlayableFourColourBoardWithTargets) {
    World world;
    StageLoader& loader = *world.CreateObject("StageLoader")->AddComponent<StageLoader>();
    loader.LoadLevel(true);
    EXPECT_EQ(loader.column, 9);
    EXPECT_EQ(loader.row, 9);
    // Each layer holds one entry per cell, 9 x 9 = 81.
    for (size_t n : {loader.tileLayerData.size(), loader.breakableLayerData.size(), loader.itemLayerData.size(),
                     loader.lockLayerData.size()})
        EXPECT_EQ(n, 81u);
    for (TILE_TYPE floor : loader.tileLayerData) EXPECT_NE(floor, TILE_TYPE::NONE);
    EXPECT_EQ(loader.usingItems.size(), 4u);
    // The loop runs over usingItems, not itemWeight, because a flag past the sixth colour can
    // leave itemWeight longer.
    for (size_t k = 0; k < loader.usingItems.size(); ++k) EXPECT_GT(loader.itemWeight[k], 0);
    EXPECT_NE(loader.target1Type, TARGET_TYPE::NONE);
    EXPECT_NE(loader.target2Type, TARGET_TYPE::NONE);
    EXPECT_GT(loader.moves, 0);
    // The three star scores must rise strictly; two equal ones fail.
    EXPECT_LT(loader.score_Star_1, loader.score_Star_2);
    EXPECT_LT(loader.score_Star_2, loader.score_Star_3);
    EXPECT_FALSE(loader.targetlbl.empty());
}
}  // namespace
