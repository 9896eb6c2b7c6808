// Levels saved by a current tile-map editor: tiles as an array of {id, image}, properties as
// an array of {name, type, value}. They load to exactly what the older layout gives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/LevelCheck.h"
#include "level/StageLoader.h"
#include "platform/Resources.h"
#include "platform/World.h"
#include "support/LevelBuilder.h"

namespace {
using Json = nlohmann::ordered_json;

class StageLoaderEditorLayout : public ::testing::Test {
protected:
    // Each call adds another loader to the same world, so two loads can be compared side by side
    // without one overwriting the other.
    StageLoader& NewLoader() { return *world.CreateObject("StageLoader")->AddComponent<StageLoader>(); }
    // Loads into a new loader on each call, so a failed case leaves nothing behind for the next.
    // An empty result means the level loaded; an exception other than LevelError is not caught and
    // fails the test.
    std::string ErrorOf(const Json& level) {
        try {
            NewLoader().LoadLevelText(level.dump());
        } catch (const LevelError& e) {
            return e.what();
        }
        return "";
    }
    World world;
};

TEST_F(StageLoaderEditorLayout, LoadsToTheSameDataAsTheOlderLayout) {
    // The picture is 3 x 3 with rows parted by "/", and the optional properties are filled too, so
    // that the comparison covers lists, numbers, targets and a goal text that is an object.
    const LevelBuilder builder = LevelBuilder("B G ? / M toymine_2 R / collectible_3 . Y")
                                     .Floor("L D L / D _ D / L = L")
                                     .Waffles("1 . . / . 2 . / . . 3")
                                     .Locks(". X . / . . . / . . X")
                                     .Set("moves", 25)
                                     .Set("rocket", "1,0,1")
                                     .Set("rocket_weight", "3,0,4")
                                     .Set("rocket_max", 2)
                                     .Set("target_2", "5,3,3")
                                     .Set("target_lbl", Json{{"en", "Bring the toys down"}})
                                     .Set("collectible_signs", "0,2")
                                     .Set("collectible_max", "1");
    StageLoader& older = NewLoader();
    StageLoader& editor = NewLoader();
    older.LoadLevelText(builder.Text());
    editor.LoadLevelText(builder.EditorText());
    EXPECT_EQ(LevelDataJson(editor), LevelDataJson(older));
    // The cells are decoded through names, so the id in each array entry must end up under the
    // same text key that the older layout uses.
    EXPECT_EQ(editor.names, older.names);
    // Index 4 is row 1, column 1 (1 * 3 + 1), the toymine_2 of the picture. This shows that the
    // two loaders do not merely agree on empty data.
    EXPECT_EQ(editor.itemLayerData[4], ITEM_TYPE::MINE_2_LAYER);
}

TEST_F(StageLoaderEditorLayout, TheTestLevelReadsTheSameInBothLayouts) {
    const Json level = Json::parse(*Resources::Text("Levels/999"));
    StageLoader& older = NewLoader();
    StageLoader& editor = NewLoader();
    older.LoadLevelText(level.dump());
    // The editor text is converted from the same parsed level, so any difference comes from
    // reading the layout and not from the content.
    editor.LoadLevelText(LevelBuilder::ToEditorLayout(level).dump());
    EXPECT_EQ(LevelDataJson(editor), LevelDataJson(older));
}

struct ErrorCase {
    std::function<void(Json&)> change;
    std::string error;
};

// Faults in the shape of an entry are reported by its array index, as in tiles[3] or
// properties[2]. Once a property's name and value are known, a bad value is reported by name, the
// same way as in the older layout.
TEST_F(StageLoaderEditorLayout, UnexpectedShapesAreErrorsWithTheirPlace) {
    // The return type is spelled out because a plain lambda would return a copy, and the changes
    // would then never reach the level.
    auto tiles = [](Json& j) -> Json& { return j["tilesets"][0]["tiles"]; };
    const std::vector<ErrorCase> cases = {
        {[&](Json& j) { tiles(j)[3] = "redbox.png"; }, "tilesets[0].tiles[3]: not an object"},
        {[&](Json& j) { tiles(j)[3].erase("id"); }, "tilesets[0].tiles[3]: no \"id\""},
        {[&](Json& j) { tiles(j)[3]["id"] = "three"; }, "tilesets[0].tiles[3].id: not an integer: \"three\""},
        {[&](Json& j) { tiles(j)[3]["id"] = -1; }, "tilesets[0].tiles[3].id: negative: -1"},
        {[&](Json& j) { tiles(j)[3].erase("image"); }, "tilesets[0].tiles[3]: no \"image\""},
        {[](Json& j) { j["properties"][2] = 7; }, "properties[2]: not an object"},
        {[](Json& j) { j["properties"][2].erase("name"); }, "properties[2]: no \"name\""},
        {[](Json& j) { j["properties"][2]["name"] = 2; }, "properties[2].name: not a string"},
        {[](Json& j) { j["properties"][2].erase("value"); }, "properties[2]: no \"value\""},
        {[](Json& j) { j["properties"][3]["name"] = "items"; }, "properties[3]: second property named \"items\""},
        {[](Json& j) {
             // The entry itself is well formed here, so the error names properties.moves and not
             // properties[2].
             j["properties"][2] = {{"name", "moves"}, {"type", "int"}, {"value", 7.5}};
         },
         "properties.moves: not an integer: 7.5"},
    };
    for (const auto& c : cases) {
        // Built anew for each case, so that the damage of one case does not add to the next.
        Json level = LevelBuilder::ToEditorLayout(LevelBuilder("B G").Json());
        // The cases address "moves" by its position. If the builder's property order changes, this
        // stops the test before the cases damage some other property.
        ASSERT_EQ(level["properties"][2]["name"], "moves");
        c.change(level);
        EXPECT_EQ(ErrorOf(level), c.error);
    }
}

TEST_F(StageLoaderEditorLayout, TypedValuesReadLikeTheirText) {
    Json level = LevelBuilder::ToEditorLayout(LevelBuilder("B G").Json());
    // Replaces the entry at index 2, which the test above pins as "moves". Appending a second one
    // would be refused as a duplicate name.
    level["properties"][2] = {{"name", "moves"}, {"type", "int"}, {"value", 30}};
    level["properties"].push_back({{"name", "collectible_max"}, {"type", "int"}, {"value", 2}});
    StageLoader& loader = NewLoader();
    loader.LoadLevelText(level.dump());
    EXPECT_EQ(loader.moves, 30);
    EXPECT_EQ(loader.collectibleMaxOnBoard, 2);
}
}  // namespace
