// Malformed level files: the load stops with an error that says what and where, keeps what
// it stored before, and no input of any shape crashes it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/LevelCheck.h"
#include "level/StageLoader.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "support/LevelBuilder.h"
#include "support/SharedState.h"

namespace {
using Json = nlohmann::ordered_json;

// One loader serves a whole test, so what a failed load leaves in it can be inspected and is also
// the starting state of the next load.
class StageLoaderErrors : public SharedStateTest {
protected:
    // The message of the LevelError the text raises, or "" when it loads.
    std::string ErrorOf(const std::string& text) {
        try {
            loader.LoadLevelText(text);
        } catch (const LevelError& e) {
            return e.what();
        }
        return "";
    }

    World world;
    // Declared after world because its initialiser creates the object there; members are
    // initialised in the order they are declared.
    StageLoader& loader = *world.CreateObject("StageLoader")->AddComponent<StageLoader>();
};

// A case edits a valid level in place and gives the complete message expected, not just a part of
// it.
struct ErrorCase {
    std::function<void(Json&)> change;
    std::string error;
};

// Returns a reference into the level, so assigning or erasing through it changes the level itself.
Json& Props(Json& level) { return level["properties"]; }

// A message is the path of the faulty value, a colon and the complaint. A missing member is
// reported at its parent, as in "root: no "width"". Cells store the tile id plus one, so the cell
// value 200 is reported as tile id 199 and -4 as -5. Text values are quoted in the message and
// JSON numbers are not, which tells "7.0" from 7.5.
TEST_F(StageLoaderErrors, EachMalformedMemberIsNamedInTheError) {
    const std::vector<ErrorCase> cases = {
        {[](Json& j) { j = Json::array(); }, "root: not an object"},
        {[](Json& j) { j.erase("width"); }, "root: no \"width\""},
        {[](Json& j) { j["width"] = "7x"; }, "width: not an integer: \"7x\""},
        {[](Json& j) { j["height"] = 7.5; }, "height: not an integer: 7.5"},
        {[](Json& j) { j["height"] = "7.0"; }, "height: not an integer: \"7.0\""},
        {[](Json& j) { j["width"] = 4294967296; }, "width: not a 32-bit integer: 4294967296"},
        {[](Json& j) { j.erase("tilesets"); }, "root: no \"tilesets\""},
        {[](Json& j) { j["tilesets"] = Json::object(); }, "tilesets: not an array"},
        {[](Json& j) { j["tilesets"] = Json::array(); }, "tilesets: empty"},
        {[](Json& j) { j["tilesets"][0].erase("tiles"); }, "tilesets[0]: no \"tiles\""},
        {[](Json& j) { j["tilesets"][0]["tiles"] = "tiles.png"; }, "tilesets[0].tiles: neither an object nor an array"},
        {[](Json& j) { j["tilesets"][0]["tiles"]["2"].erase("image"); }, "tilesets[0].tiles[\"2\"]: no \"image\""},
        {[](Json& j) { j["tilesets"][0]["tiles"]["2"]["image"] = 5; }, "tilesets[0].tiles[\"2\"].image: not a string"},
        {[](Json& j) { j["tilesets"][0]["tiles"]["3"] = true; }, "tilesets[0].tiles[\"3\"]: not an object"},
        {[](Json& j) { j.erase("layers"); }, "root: no \"layers\""},
        {[](Json& j) { j["layers"][2].erase("data"); }, "layers[2]: no \"data\""},
        {[](Json& j) { j["layers"][1].erase("name"); }, "layers[1]: no \"name\""},
        {[](Json& j) {
             // The builder writes four layers, so the added one has index 4. Its "data" is
             // required although "Objects" is not a layer name the loader reads.
             j["layers"].push_back({{"name", "Objects"}, {"objects", Json::array()}});
         },
         "layers[4]: no \"data\""},
        {[](Json& j) { j["layers"][0]["data"] = "AAAA"; }, "layers[0].data: not an array"},
        {[](Json& j) { j["layers"][3]["name"] = 3; }, "layers[3].name: not a string"},
        {[](Json& j) { j["layers"][0]["data"][3] = 200; }, "layers[0].data[3]: unknown tile id 199"},
        {[](Json& j) { j["layers"][2]["data"][1] = -4; }, "layers[2].data[1]: unknown tile id -5"},
        {[](Json& j) { j["layers"][2]["data"][3] = "x"; }, "layers[2].data[3]: not an integer: \"x\""},
        {[](Json& j) { j.erase("properties"); }, "root: no \"properties\""},
        {[](Json& j) { j["properties"] = "moves=5"; }, "properties: not an object"},
        {[](Json& j) { Props(j).erase("items"); }, "properties: no \"items\""},
        {[](Json& j) { Props(j)["items"] = 111100; }, "properties.items: not a string"},
        {[](Json& j) { Props(j)["items"] = "1,x,1"; }, "properties.items[1]: not an integer: \"x\""},
        {[](Json& j) { Props(j)["items"] = ""; }, "properties.items[0]: not an integer: \"\""},
        {[](Json& j) { Props(j)["items_weight"] = "1,1,1,1"; }, "properties.items_weight: 4 entries, \"items\" has 6"},
        {[](Json& j) { Props(j)["items_weight"] = "1,1,1,a,1,1"; },
         "properties.items_weight[3]: not an integer: \"a\""},
        {[](Json& j) { Props(j)["rocket"] = 1; }, "properties.rocket: not a string"},
        {[](Json& j) { Props(j)["rocket"] = "1"; }, "properties: no \"rocket_weight\""},
        {[](Json& j) {
             // Two flags with one weight. A weight list may be longer than its flags but not
             // shorter, and the message says "1 entry" here where other counts take "entries".
             Props(j)["rocket"] = "1,1";
             Props(j)["rocket_weight"] = "1";
         },
         "properties.rocket_weight: 1 entry, \"rocket\" has 2"},
        {[](Json& j) { Props(j)["rocket_max"] = "x"; }, "properties.rocket_max: not an integer: \"x\""},
        {[](Json& j) { Props(j)["rocket_maker"] = "1,a"; }, "properties.rocket_maker[1]: not an integer: \"a\""},
        {[](Json& j) { Props(j).erase("moves"); }, "properties: no \"moves\""},
        {[](Json& j) { Props(j)["moves"] = "- 7"; }, "properties.moves: not an integer: \"- 7\""},
        {[](Json& j) { Props(j)["target_3"] = 5; }, "properties.target_3: not a string"},
        {[](Json& j) { Props(j).erase("target_4"); }, "properties: no \"target_4\""},
        {[](Json& j) { Props(j)["target_2"] = "2,x"; }, "properties.target_2[1]: not an integer: \"x\""},
        {[](Json& j) { Props(j)["target_1"] = ","; }, "properties.target_1[0]: not an integer: \"\""},
        {[](Json& j) { Props(j)["target_1"] = "2,5,blue"; }, "properties.target_1[2]: not an integer: \"blue\""},
        {[](Json& j) { Props(j)["score_star_2"] = ""; }, "properties.score_star_2: not an integer: \"\""},
        {[](Json& j) { Props(j)["doll"] = nullptr; }, "properties.doll: not an integer: null"},
        {[](Json& j) { Props(j).erase("target_lbl"); }, "properties: no \"target_lbl\""},
        {[](Json& j) { Props(j)["collectible_signs"] = 3; }, "properties.collectible_signs: not a string"},
        {[](Json& j) { Props(j)["collectible_node"] = "3,,x"; },
         "properties.collectible_node[2]: not an integer: \"x\""},
        {[](Json& j) { Props(j)["collectible_max"] = "9999999999"; },
         "properties.collectible_max: not a 32-bit integer: \"9999999999\""},
        {[](Json& j) { Props(j)["color_toy"] = true; }, "properties.color_toy: not an integer: true"},
    };
    for (const auto& c : cases) {
        // The 2 x 2 picture gives each layer four cells, so the cases that change data[3] hit the
        // last one.
        Json level = LevelBuilder("B G / R Y").Json();
        c.change(level);
        // All cases go through the same loader, so this also shows that a failed load does not
        // disturb the next one.
        EXPECT_EQ(ErrorOf(level.dump()), c.error);
    }
}

TEST_F(StageLoaderErrors, TextThatIsNoJsonSaysWhereTheParserStopped) {
    const std::string error = ErrorOf("{\"width\": 9,\n \"height\": }");
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix.
    EXPECT_EQ(error.rfind("not JSON: ", 0), 0u) << error;
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    // The JSON library begins its own messages with this bracketed tag; the loader's message must
    // not carry it on.
    EXPECT_EQ(error.find("[json.exception"), std::string::npos) << error;
}

struct NumberCase {
    Json value;
    bool ok;
    // Compared only when ok is true; the refused cases just carry 0.
    int expected;
};

// A JSON number and a string obey one rule: an optional sign and ASCII decimal digits, with blanks
// allowed around them, within 32 bits. So 7.0 is refused although its value is whole, and "1e3"
// and "0x10" are refused as well. Both ends of the range are covered: 2147483647 and -2147483648
// load, while 2147483648 and -2147483649 do not.
TEST_F(StageLoaderErrors, NumbersAreReadThroughTheirDecimalText) {
    const NumberCase cases[] = {
        {7, true, 7},
        {"7", true, 7},
        {" 7 ", true, 7},
        {"\t+7\n", true, 7},
        {"-7", true, -7},
        {-7, true, -7},
        {"007", true, 7},
        {2147483647, true, 2147483647},
        {"-2147483648", true, -2147483648},
        {"2147483648", false, 0},
        {-2147483649LL, false, 0},
        {"7x", false, 0},
        {"7.5", false, 0},
        {7.5, false, 0},
        {7.0, false, 0},
        {"1e3", false, 0},
        {"", false, 0},
        {" ", false, 0},
        {"+", false, 0},
        {"0x10", false, 0},
        {true, false, 0},
        {nullptr, false, 0},
        {Json::array({7}), false, 0},
        {"٣", false, 0},
    };
    for (const auto& c : cases) {
        const std::string error = ErrorOf(LevelBuilder("B").Set("moves", c.value).Text());
        EXPECT_EQ(error.empty(), c.ok) << c.value.dump() << " " << error;
        // The prefix stops at "not a" so that it fits both "not an integer" and "not a 32-bit
        // integer".
        if (c.ok)
            EXPECT_EQ(loader.moves, c.expected) << c.value.dump();
        else
            EXPECT_EQ(error.rfind("properties.moves: not a", 0), 0u) << error;
    }
}

TEST_F(StageLoaderErrors, WhatWasReadBeforeTheFaultStaysAndLaterFieldsAreCleared) {
    // Fills the fields checked below with values other than their defaults, so that a cleared
    // field can be told from one that kept its old value.
    loader.LoadLevelText(LevelBuilder("B B / B B")
                             .Set("moves", 11)
                             .Set("target_3", "1,300")
                             .Set("target_4", "2,4,1")
                             .Set("score_star_1", 111)
                             .Set("doll", 5)
                             .Set("color_toy", 2)
                             .Text());
    // The properties are read in a fixed order: moves, target_1 and target_2 come before target_3,
    // where this load stops. Here "2,9,5" gives target 1 the type ITEM, the amount 9 and the
    // colour 5. target_4 and the star scores come later and are not reached.
    EXPECT_EQ(ErrorOf(LevelBuilder("R G R")
                          .Set("moves", 22)
                          .Set("target_1", "2,9,5")
                          .Set("target_2", "1,50")
                          .Set("target_3", 7)
                          .Text()),
              "properties.target_3: not a string");
    // Read before the fault: the new level's.
    EXPECT_EQ(loader.column, 3);
    // The new picture is a single row of three, so the board size and the layers have already
    // replaced those of the 2 x 2 level.
    EXPECT_EQ(loader.row, 1);
    EXPECT_EQ(loader.itemLayerData, (std::vector{ITEM_TYPE::REDBOX, ITEM_TYPE::GreenBox, ITEM_TYPE::REDBOX}));
    EXPECT_EQ(loader.moves, 22);
    EXPECT_EQ(loader.target1Type, TARGET_TYPE::ITEM);
    EXPECT_EQ(loader.target1Color, 5);
    EXPECT_EQ(loader.target2Amount, 50);
    // After it: what Clear gave the loader ...
    EXPECT_EQ(loader.target3Type, TARGET_TYPE::NONE);
    // The first level had set this to 4 and the colour to 1. The zeros show that clearing happens
    // at the start of a load and not only after a successful one.
    EXPECT_EQ(loader.target4Amount, 0);
    EXPECT_EQ(loader.target4Color, 0);
    EXPECT_EQ(loader.marshmallowMoreThanTarget, 0);
    // ... and where Clear leaves a field alone, the level before's value.
    EXPECT_EQ(loader.score_Star_1, 111);
    // After a LevelError the loader can therefore hold fields of two different levels, so a caller
    // that catches the error must not use it as one complete level.
    EXPECT_EQ(loader.doll, 5);
}

TEST_F(StageLoaderErrors, AFaultInsideALayerKeepsTheCellsBeforeIt) {
    Json level = LevelBuilder("B G R / Y B G").Json();
    // Layer 2 holds the pieces, and index 4 is the middle cell of the second row. The value 500
    // stands for tile id 499, which the tile set does not have.
    level["layers"][2]["data"][4] = 500;
    EXPECT_EQ(ErrorOf(level.dump()), "layers[2].data[4]: unknown tile id 499");
    EXPECT_EQ(loader.tileLayerData.size(), 6u);
    EXPECT_EQ(loader.breakableLayerData.size(), 6u);
    // Cells are appended one at a time, so the four at indexes 0 to 3 are stored before the fault
    // at index 4.
    EXPECT_EQ(loader.itemLayerData.size(), 4u);
    // The lock layer comes after the pieces, and the colour lists come from the properties, which
    // are read after the layers. Neither has been touched yet.
    EXPECT_TRUE(loader.lockLayerData.empty());
    EXPECT_TRUE(loader.usingItems.empty());
}

// Whatever the bytes, a load either succeeds or raises LevelError with a one-line message,
// and the draws afterwards stay safe.
void ExpectSafe(StageLoader& loader, const std::string& text) {
    try {
        loader.LoadLevelText(text);
    } catch (const LevelError& e) {
        const std::string what = e.what();
        EXPECT_FALSE(what.empty());
        // The message has to stay on one line even when the input or the parser's own text holds
        // line breaks.
        EXPECT_EQ(what.find('\n'), std::string::npos) << what;
    } catch (const std::exception& e) {
        // An exception of another type is a failure, since callers catch LevelError. Only the
        // first 80 characters of the text are printed because some inputs are very long.
        ADD_FAILURE() << "not a LevelError: " << e.what() << " for " << text.substr(0, 80);
    }
    // The draws run after failed loads too, when the lists of kinds and weights may be empty or
    // only partly filled.
    loader.RandomItems();
    loader.RandomColor();
    loader.RandomRockets();
    (void)LevelDataJson(loader).dump();
}

TEST_F(StageLoaderErrors, GarbageNeverCrashes) {
    // The string with a zero byte is built with an explicit length of 3; without it the text would
    // end after the opening brace. Some entries are valid JSON of the wrong shape, so they get
    // past the parser and reach the loader's own checks.
    const std::vector<std::string> garbage = {
        "",
        " ",
        "null",
        "0",
        "\"level\"",
        "[]",
        "{}",
        "{\"width\":",
        "\xff\xfe{}",
        std::string("{\0}", 3),
        std::string(100000, '[') + std::string(100000, ']'),
        "{\"width\":1,\"height\":1,\"tilesets\":[{\"tiles\":[]}],\"layers\":[],\"properties\":[]}",
        "{\"width\":1,\"height\":1,\"tilesets\":[[]],\"layers\":[[]],\"properties\":{}}",
        "{\"width\":-1,\"height\":0,\"tilesets\":[{\"tiles\":{}}],\"layers\":[{\"data\":[],\"name\":\"items\"}],"
        "\"properties\":{\"items\":\",,,\",\"items_weight\":\"\"}}",
    };
    for (const auto& text : garbage) ExpectSafe(loader, text);

    // A small level with only the tiles it uses, so the damage lands where the rules are.
    Json level = LevelBuilder("B G ? / M . R")
                     .Waffles("1 . . / . 2 3")
                     .Set("rocket", "1,1")
                     .Set("rocket_weight", "1,2")
                     .Set("collectible_node", "1,2")
                     .Json();
    // Starts as an object because the tiles are keyed by id text. Cells sharing a tile simply
    // write the same key again.
    Json used = Json::object();
    // A cell holds the tile id plus one, and 0 means an empty cell. A value of 5 therefore keeps
    // the tile under "4", and zeros are skipped.
    for (const auto& layer : level["layers"])
        for (int value : layer["data"])
            if (value > 0) used[std::to_string(value - 1)] = level["tilesets"][0]["tiles"][std::to_string(value - 1)];
    level["tilesets"][0]["tiles"] = used;
    const std::string valid = level.dump();
    ExpectSafe(loader, valid);
    // ExpectSafe also accepts a LevelError, so this makes sure that the reduced level still has
    // its pieces read, 2 rows of 3. Otherwise the damage below would start from a level that is
    // already broken.
    ASSERT_EQ(loader.itemLayerData.size(), 6u);

    // Tries every shorter beginning of the text, from the empty string to all but the last
    // character.
    for (size_t cut = 0; cut < valid.size(); ++cut) ExpectSafe(loader, valid.substr(0, cut));
    // The fixed seed makes the same 2000 texts come up on each run, so a failure can be repeated.
    Random::InitState(11);
    // The string ends in a backslash, an x and an a as three separate characters, not in one
    // escaped byte. The set is mostly JSON punctuation and number characters, which damage
    // structure and values more often than random letters would.
    const std::string bytes = "{}[],:\"0123456789-+.eE \\xa";
    // Each damaged text starts again from the valid one, but the loader is shared, so every load
    // begins with whatever the previous one left.
    for (int i = 0; i < 2000; ++i) {
        std::string mutated = valid;
        // The upper end of Range is exclusive, so one to three characters are overwritten and the
        // indexes stay inside both strings. The length does not change, and the same place may be
        // hit twice.
        for (int n = Random::Range(1, 4); n > 0; --n)
            mutated[Random::Range(0, int(mutated.size()))] = bytes[Random::Range(0, int(bytes.size()))];
        ExpectSafe(loader, mutated);
    }
}
}  // namespace
