/*
 * Turns small text pictures into the JSON text of a level. The constructor parses the piece
 * picture, which fixes the board size, and fills in a default floor, empty overlays and default
 * properties. The chained setters then replace a layer or property, and a layer picture must match
 * the piece picture's size. Symbols stay as text until Json() looks them up, so an unknown one
 * throws there and not where the picture was given. ToEditorLayout rewrites finished JSON and
 * never reads the builder's own state.
 */
#include "support/LevelBuilder.h"

#include <map>
#include <sstream>
#include <stdexcept>

#include "level/TileNames.h"

namespace {
using OJson = nlohmann::ordered_json;

// Rows without cells are dropped, so a trailing "/" adds nothing and a blank picture gives no
// rows. "B B G / . R R" gives two rows of three cells.
std::vector<std::vector<std::string>> Parse(std::string_view picture) {
    std::vector<std::vector<std::string>> rows;
    std::stringstream lines{std::string(picture)};
    std::string line;
    while (std::getline(lines, line, '/')) {
        std::stringstream cells(line);
        std::vector<std::string> row;
        for (std::string cell; cells >> cell;) row.push_back(cell);
        if (!row.empty()) rows.push_back(row);
    }
    return rows;
}

std::vector<std::vector<std::string>> Filled(size_t rows, size_t columns, const std::string& cell) {
    return std::vector<std::vector<std::string>>(rows, std::vector<std::string>(columns, cell));
}

// Cell value of a picture symbol: its tile's id + 1, 0 for ".".
int CellValue(const std::string& symbol, const std::map<std::string, std::string>& shorthand) {
    if (symbol == ".") return 0;
    auto it = shorthand.find(symbol);
    const int id = SharedTileId(it == shorthand.end() ? symbol : it->second);
    if (id < 0) throw std::invalid_argument("LevelBuilder: unknown cell " + symbol);
    return id + 1;
}

// Cells are written row by row into one flat array, so on a board 3 wide the cell at row 1, column
// 2 lands at index 1 * 3 + 2 = 5.
OJson Layer(const std::string& name, const std::vector<std::vector<std::string>>& grid,
            const std::map<std::string, std::string>& shorthand) {
    OJson data = OJson::array();
    for (const auto& row : grid)
        for (const auto& cell : row) data.push_back(CellValue(cell, shorthand));
    return OJson{{"data", data}, {"name", name}, {"type", "tilelayer"}};
}

const std::map<std::string, std::string> kPieces = {{"B", "bluebox"},     {"G", "greenbox"}, {"O", "orangebox"},
                                                    {"P", "purplebox"},   {"R", "redbox"},   {"Y", "yellowbox"},
                                                    {"?", "random_item"}, {"M", "breakable"}};
const std::map<std::string, std::string> kFloors = {
    {"L", "light_tile"}, {"D", "dark_tile"}, {"_", "none_tile"}, {"=", "pass_through_tile"}};
const std::map<std::string, std::string> kWaffles = {{"1", "waffle_1"}, {"2", "waffle_2"}, {"3", "waffle_3"}};
const std::map<std::string, std::string> kLocks = {{"X", "Lock"}};
}  // namespace

LevelBuilder::LevelBuilder(std::string_view pieces) : pieces_(Parse(pieces)) {
    if (pieces_.empty()) throw std::invalid_argument("LevelBuilder: empty picture");
    // The second parse compares the picture with its own first row, which rejects ragged rows. The
    // empty check must come first, because Checked reads pieces_[0].
    pieces_ = Checked(pieces);
    floor_ = Filled(pieces_.size(), pieces_[0].size(), "L");
    waffles_ = locks_ = Filled(pieces_.size(), pieces_[0].size(), ".");
    properties_ = {{"items", "1,1,1,1,0,0"},
                   {"items_weight", "10,10,10,10,0,0"},
                   {"moves", "20"},
                   {"target_1", "1,1000"},
                   {"target_2", "0"},
                   {"target_3", "0"},
                   {"target_4", "0"},
                   {"score_star_1", "1000"},
                   {"score_star_2", "2000"},
                   {"score_star_3", "3000"},
                   {"doll", "0"},
                   {"target_lbl", "Reach the score"}};
}

// Throws before the caller assigns, so a setter given a bad picture leaves its old layer in place.
LevelBuilder::Grid LevelBuilder::Checked(std::string_view picture) const {
    Grid grid = Parse(picture);
    const size_t columns = pieces_[0].size();
    bool ok = grid.size() == pieces_.size();
    for (const auto& row : grid) ok = ok && row.size() == columns;
    if (!ok) throw std::invalid_argument("LevelBuilder: picture size differs from the pieces");
    return grid;
}

LevelBuilder& LevelBuilder::Floor(std::string_view picture) {
    floor_ = Checked(picture);
    return *this;
}
LevelBuilder& LevelBuilder::Waffles(std::string_view picture) {
    waffles_ = Checked(picture);
    return *this;
}
LevelBuilder& LevelBuilder::Locks(std::string_view picture) {
    locks_ = Checked(picture);
    return *this;
}
// The value keeps its JSON type: the defaults are strings, while a number set here is later
// labelled "int" or "float" by ToEditorLayout.
LevelBuilder& LevelBuilder::Set(const std::string& property, OJson value) {
    properties_[property] = std::move(value);
    return *this;
}
// Removing a property that isn't there does nothing.
LevelBuilder& LevelBuilder::Without(const std::string& property) {
    properties_.erase(property);
    return *this;
}

OJson LevelBuilder::Json() const {
    OJson tiles = OJson::object();
    const auto& names = SharedTileNames();
    for (size_t id = 0; id < names.size(); ++id)
        tiles[std::to_string(id)] = {{"image", "../tiles/" + names[id] + ".png"}};
    // firstgid 1 matches the id + 1 of CellValue: tile id 0 is stored as 1, which leaves 0 for an
    // empty cell.
    return {{"width", pieces_[0].size()},
            {"height", pieces_.size()},
            {"layers", OJson::array({Layer("Tiles", floor_, kFloors), Layer("breakable", waffles_, kWaffles),
                                     Layer("items", pieces_, kPieces), Layer("Lock", locks_, kLocks)})},
            {"properties", properties_},
            {"tilesets", OJson::array({{{"firstgid", 1}, {"name", "tapfall"}, {"tiles", tiles}}})}};
}

// Works on a copy, so keys other than the tiles and properties pass through unchanged. The input
// must have the layout Json() writes, with decimal tile ids as keys.
OJson LevelBuilder::ToEditorLayout(const OJson& level) {
    OJson out = level;
    OJson tiles = OJson::array();
    for (const auto& [id, tile] : level["tilesets"][0]["tiles"].items()) {
        OJson entry = tile;
        entry["id"] = std::stoi(id);
        tiles.push_back(entry);
    }
    out["tilesets"][0]["tiles"] = tiles;
    OJson properties = OJson::array();
    for (const auto& [name, value] : level["properties"].items()) {
        const char* type = value.is_string()         ? "string"
                           : value.is_boolean()      ? "bool"
                           : value.is_number_float() ? "float"
                                                     : "int";
        properties.push_back({{"name", name}, {"type", type}, {"value", value}});
    }
    out["properties"] = properties;
    return out;
}
