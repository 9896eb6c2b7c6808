/*
 * Turns the tile names of level files into the board's typed values and numbers them in one shared
 * list. The floor, waffle and piece lookups each search a static table built on first use, and a
 * name outside it gives NONE. The piece list feeds both the piece lookup and the tail of the
 * shared list, so its order also decides the tile ids.
 */
#include "level/TileNames.h"

#include <unordered_map>

#include "model/PieceKinds.h"

namespace {
template <class E>
using NameTable = std::unordered_map<std::string, E>;

template <class E>
E Lookup(const NameTable<E>& table, const std::string& name) {
    auto it = table.find(name);
    return it == table.end() ? E::NONE : it->second;
}

std::vector<std::pair<std::string, ITEM_TYPE>> BuildPieceNames() {
    std::vector<std::pair<std::string, ITEM_TYPE>> v;
    for (const PieceKind& kind : PieceKinds()) v.emplace_back(kind.tileName, kind.type);
    return v;
}
}  // namespace

std::string TileNameFromImage(std::string_view image) {
    const auto slash = image.rfind('/');
    std::string_view file = slash == std::string_view::npos ? image : image.substr(slash + 1);
    // Without a dot, find gives npos and substr keeps the whole file name; "a/b.c.png" gives "b".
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

LOCK_TYPE LockTypeFromName(const std::string& name) { return name == "Lock" ? LOCK_TYPE::LOCK_1 : LOCK_TYPE::NONE; }

const std::vector<std::pair<std::string, ITEM_TYPE>>& PieceNames() {
    // Built on the first decode and kept for the life of the process.
    static const auto names = BuildPieceNames();
    return names;
}

ITEM_TYPE ItemTypeFromName(const std::string& name) {
    static const NameTable<ITEM_TYPE> table(PieceNames().begin(), PieceNames().end());
    return Lookup(table, name);
}

const std::vector<std::string>& SharedTileNames() {
    static const auto names = [] {
        // These eight take ids 0 to 7, so the first piece has id 8 and cell value 9. Moving or
        // inserting a name shifts the ids after it and changes what stored cells mean.
        std::vector<std::string> v = {"none_tile", "pass_through_tile", "light_tile", "dark_tile",
                                      "waffle_1",  "waffle_2",          "waffle_3",   "Lock"};
        for (const auto& [name, kind] : PieceNames()) v.push_back(name);
        return v;
    }();
    return names;
}

int SharedTileId(std::string_view name) {
    const auto& names = SharedTileNames();
    for (size_t id = 0; id < names.size(); ++id)
        if (names[id] == name) return static_cast<int>(id);
    // Adding 1 for the cell value turns this into 0, the NONE cell.
    return -1;
}
