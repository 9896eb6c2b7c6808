// Tile names as the level files spell them, and what each one means on the board: floors,
// waffles, cages and the 73 piece names. Also the tile set every level shares.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/Types.h"

// The part of an image path after the last "/", cut before its first ".":
// "../tiles/light_tile.png" names light_tile.
std::string TileNameFromImage(std::string_view image);

// Names outside the tables give NONE.
TILE_TYPE TileTypeFromName(const std::string& name);
WAFFLE_TYPE WaffleTypeFromName(const std::string& name);
LOCK_TYPE LockTypeFromName(const std::string& name);
ITEM_TYPE ItemTypeFromName(const std::string& name);

// The 73 piece names in the loader's own order.
const std::vector<std::pair<std::string, ITEM_TYPE>>& PieceNames();

// The tile set numbering all level files share (tile id = index): the four floors, three
// waffles, the cage, then the piece names. A cell value is the tile id + 1.
const std::vector<std::string>& SharedTileNames();
// Tile id of a name in the shared tile set, -1 when it has none.
int SharedTileId(std::string_view name);
