/*
 * Turns the tile names and image paths of level files into the board's enum values, and numbers
 * the tile set that levels share. ItemTypeFromName and SharedTileNames both read the piece list
 * from PieceNames, so one spelling and one order serve decoding and numbering alike. The tables
 * are function-local statics, built on first use and kept. A name outside them falls through to
 * NONE.
 */
#include "level/TileNames.h"

#include <unordered_map>

namespace {
template <class E>
using NameTable = std::unordered_map<std::string, E>;

// E needs a NONE member, which a miss returns. A caller therefore cannot tell an unknown name from
// one that maps to NONE, such as "none_tile".
template <class E>
E Lookup(const NameTable<E>& table, const std::string& name) {
    auto it = table.find(name);
    return it == table.end() ? E::NONE : it->second;
}

// The order matters as much as the names: SharedTileNames appends this list after its eight fixed
// names, so the piece at index i gets tile id 8 + i and cell value 9 + i. "random_item" is id 8
// and "colorcone" id 9. Inserting or moving an entry shifts the ids behind it, and level cells
// would then decode to other pieces.
std::vector<std::pair<std::string, ITEM_TYPE>> BuildPieceNames() {
    using T = ITEM_TYPE;
    std::vector<std::pair<std::string, ITEM_TYPE>> v = {
        {"random_item", T::ITEM_RAMDOM},
        {"colorcone", T::ITEM_COLORCONE},
        {"bluebox", T::BlueBox},
        {"blue_bomb", T::BlueBox_BOMB},
        {"blue_column", T::BlueBox_COLUMN},
        {"blue_row", T::BlueBox_ROW},
        {"blue_cross", T::BlueBox_Cross},
        {"greenbox", T::GreenBox},
        {"green_bomb", T::GreenBox_BOMB},
        {"green_column", T::GreenBox_COLUMN},
        {"green_row", T::GreenBox_ROW},
        {"green_cross", T::GreenBox_Cross},
        {"orangebox", T::ORANGEBOX},
        {"orange_bomb", T::ORANGEBOX_BOMB},
        {"orange_column", T::ORANGEBOX_COLUMN},
        {"orange_row", T::ORANGEBOX_ROW},
        {"orange_cross", T::ORANGEBOX_Cross},
        {"purplebox", T::PURPLEBOX},
        {"purple_bomb", T::PURPLEBOX_BOMB},
        {"purple_column", T::PURPLEBOX_COLUMN},
        {"purple_row", T::PURPLEBOX_ROW},
        {"purple_cross", T::PURPLEBOX_Cross},
        {"redbox", T::REDBOX},
        {"red_bomb", T::REDBOX_BOMB},
        {"red_column", T::REDBOX_COLUMN},
        {"red_row", T::REDBOX_ROW},
        {"red_cross", T::REDBOX_Cross},
        {"yellowbox", T::YELLOWBOX},
        {"yellow_bomb", T::YELLOWBOX_BOMB},
        {"yellow_column", T::YELLOWBOX_COLUMN},
        {"yellow_row", T::YELLOWBOX_ROW},
        {"yellow_cross", T::YELLOWBOX_Cross},
        {"breakable", T::BREAKABLE},
        {"generic_CollectableToy", T::ROCKET_RANDOM},
        {"blue_CollectableToy", T::ROCKET_1},
        {"green_CollectableToy", T::ROCKET_2},
        {"orange_CollectableToy", T::ROCKET_3},
        {"purple_CollectableToy", T::ROCKET_4},
        {"red_CollectableToy", T::ROCKET_5},
        {"yellow_CollectableToy", T::ROCKET_6},
        {"toymine_1", T::MINE_1_LAYER},
        {"toymine_2", T::MINE_2_LAYER},
        {"toymine_3", T::MINE_3_LAYER},
        {"toymine_4", T::MINE_4_LAYER},
        {"toymine_5", T::MINE_5_LAYER},
        {"toymine_6", T::MINE_6_LAYER},
        {"generic_lego_box", T::ROCK_CANDY_RANDOM},
        {"blue_lego_box", T::ROCK_CANDY_1},
        {"green_lego_box", T::ROCK_CANDY_2},
        {"orange_lego_box", T::ROCK_CANDY_3},
        {"purple_lego_box", T::ROCK_CANDY_4},
        {"red_lego_box", T::ROCK_CANDY_5},
        {"yellow_lego_box", T::ROCK_CANDY_6},
    };
    // Relies on the twenty collectible values being consecutive in ITEM_TYPE: k = 1 gives
    // COLLECTIBLE_1 itself and k = 20 the value 19 above it.
    for (int k = 1; k <= 20; ++k)
        v.emplace_back("collectible_" + std::to_string(k),
                       static_cast<ITEM_TYPE>(ToInt(ITEM_TYPE::COLLECTIBLE_1) + k - 1));
    return v;
}
}  // namespace

std::string TileNameFromImage(std::string_view image) {
    const auto slash = image.rfind('/');
    std::string_view file = slash == std::string_view::npos ? image : image.substr(slash + 1);
    // With no dot, find gives npos and substr runs to the end, so a bare name comes back whole.
    // The result is a copy and does not depend on the lifetime of the image text.
    return std::string(file.substr(0, file.find('.')));
}

TILE_TYPE TileTypeFromName(const std::string& name) {
    static const NameTable<TILE_TYPE> table = {{"none_tile", TILE_TYPE::NONE},
                                               {"pass_through_tile", TILE_TYPE::PASS_THROUGH},
                                               {"light_tile", TILE_TYPE::LIGHT_TILE},
                                               {"dark_tile", TILE_TYPE::DARD_TILE}};
    return Lookup(table, name);
}

WAFFLE_TYPE WaffleTypeFromName(const std::string& name) {
    static const NameTable<WAFFLE_TYPE> table = {
        {"waffle_1", WAFFLE_TYPE::WAFFLE_1}, {"waffle_2", WAFFLE_TYPE::WAFFLE_2}, {"waffle_3", WAFFLE_TYPE::WAFFLE_3}};
    return Lookup(table, name);
}

// The match is exact, including the capital: "lock" gives NONE.
LOCK_TYPE LockTypeFromName(const std::string& name) { return name == "Lock" ? LOCK_TYPE::LOCK_1 : LOCK_TYPE::NONE; }

const std::vector<std::pair<std::string, ITEM_TYPE>>& PieceNames() {
    // Built on the first decode and kept for the life of the process.
    static const auto names = BuildPieceNames();
    return names;
}

ITEM_TYPE ItemTypeFromName(const std::string& name) {
    // Filled from PieceNames, so a piece added there is decoded here without a second entry.
    static const NameTable<ITEM_TYPE> table(PieceNames().begin(), PieceNames().end());
    return Lookup(table, name);
}

const std::vector<std::string>& SharedTileNames() {
    static const auto names = [] {
        // Position is the tile id here: "none_tile" is 0, "dark_tile" 3 and "Lock" 7, which makes
        // their cell values 1, 4 and 8.
        std::vector<std::string> v = {"none_tile", "pass_through_tile", "light_tile", "dark_tile",
                                      "waffle_1",  "waffle_2",          "waffle_3",   "Lock"};
        for (const auto& [name, kind] : PieceNames()) v.push_back(name);
        return v;
    }();
    return names;
}

// A linear search that returns the first match. Adding 1 to the -1 of an unknown name gives 0, the
// cell value for NONE.
int SharedTileId(std::string_view name) {
    const auto& names = SharedTileNames();
    for (size_t id = 0; id < names.size(); ++id)
        if (names[id] == name) return static_cast<int>(id);
    return -1;
}
