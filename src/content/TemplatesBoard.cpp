// The board's scaffolding: cells, floor tiles and their border pieces, the cell mask, the toy box
// under a collection column, waffles and the cage.
#include <array>
#include <string>
#include <vector>

#include "board/Cage.h"
#include "board/Node.h"
#include "board/Tile.h"
#include "board/Waffle.h"
#include "content/TemplateKit.h"
#include "content/Templates.h"
#include "model/Configuration.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"

using namespace kit;

namespace {

// Drawing order on the "Board" layer: floor, its frame, waffles; the cage goes over the pieces.
enum BoardOrder { kFloor = 0, kFrame = 1, kWaffle = 2 };
constexpr int kCageOrder = 10;  // on "Items", above every piece
constexpr int kBoxOrder = 5;    // on "Items": the box's front hides a toy dropping in

// A border piece spans the tile's side plus a corner square at each end. It is placed at the tile's
// border distance (0.55) from the centre, so to start right at the tile's edge (0.375) it is
// twice 0.175 deep.
constexpr float kBorderDepth = 0.35f;
constexpr float kBorderLength = kCell + 2 * kBorderDepth;

// How a side's border names are made: prefix, then the part for the corner before the side,
// then the part for the corner after it, each in the order bevel, straight on, outer corner.
struct BorderSide {
    Accessor folder;
    const char* prefix;
    std::array<const char*, 3> first;
    std::array<const char*, 3> second;
    bool horizontal;
};
const std::array<BorderSide, 4> kBorderSides{{
    {&Configuration::TileBorderTop,
     "top_",
     {"left_bevel_", "top_", "left_corner_"},
     {"right_bevel", "top", "right_corner"},
     true},
    {&Configuration::TileBorderBottom,
     "bottom_",
     {"left_bevel_", "bottom_", "left_corner_"},
     {"right_bevel", "bottom", "right_corner"},
     true},
    {&Configuration::TileBorderLeft,
     "left_",
     {"top_bevel_", "left_", "top_corner_"},
     {"bottom_bevel", "left", "bottom_corner"},
     false},
    {&Configuration::TileBorderRight,
     "right_",
     {"top_bevel_", "right_", "top_corner_"},
     {"bottom_bevel", "right", "bottom_corner"},
     false},
}};

Build Floor(const char* picture, TILE_TYPE type, float alpha = 1.0f) {
    return [=](SceneObject& o) {
        AddSprite(o, Picture(picture, kCell, kCell), "Board", kFloor)->color.a = alpha;
        o.AddComponent<Tile>()->type = type;
    };
}

Build WaffleLayers(const char* picture, WAFFLE_TYPE layers) {
    return [=](SceneObject& o) {
        AddSprite(o, Picture(picture, kCell, kCell), "Board", kWaffle);
        o.AddComponent<Waffle>()->type = layers;
    };
}

const Entry kBoard[] = {
    {&Configuration::NodePrefab, [](SceneObject& o) { o.AddComponent<Node>(); }},
    {&Configuration::LightTilePrefab, Floor("light_tile", TILE_TYPE::LIGHT_TILE)},
    {&Configuration::DarkTilePrefab, Floor("dark_tile", TILE_TYPE::DARD_TILE)},
    // Holes and pass-through cells show the background; the outline is there for review only.
    {&Configuration::NoneTilePrefab, Floor("none_tile", TILE_TYPE::NONE, 0.0f)},
    // Marks the cell's area; the renderer has no masking, so it draws nothing.
    {&Configuration::Mask,
     [](SceneObject& o) { AddSprite(o, Picture("cell_mask", kCell, kCell), "Board", kFloor)->color.a = 0; }},
    {&Configuration::CollectibleBox,
     [](SceneObject& o) { AddSprite(o, Picture("toy_box", 0.8f, 0.48f), "Items", kBoxOrder); }},
    {&Configuration::Waffle1, WaffleLayers("waffle_1", WAFFLE_TYPE::WAFFLE_1)},
    {&Configuration::Waffle2, WaffleLayers("waffle_2", WAFFLE_TYPE::WAFFLE_2)},
    {&Configuration::Waffle3, WaffleLayers("waffle_3", WAFFLE_TYPE::WAFFLE_3)},
    {&Configuration::Lock1,
     [](SceneObject& o) {
         AddSprite(o, Picture("cage", kCell, kCell), "Items", kCageOrder);
         o.AddComponent<Cage>()->type = LOCK_TYPE::LOCK_1;
     }},
};

}  // namespace

std::vector<std::string> BorderTemplateNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const BorderSide& side : kBorderSides) {
        if (side.folder() != folder) continue;
        for (const char* a : side.first)
            for (const char* b : side.second) names.push_back(side.prefix + std::string(a) + b);
    }
    return names;
}

void RegisterBoardTemplates() {
    Register(kBoard);
    // Each border picture is one of the nine combinations of the three drawn end parts.
    for (const BorderSide& side : kBorderSides) {
        const float w = side.horizontal ? kBorderLength : kBorderDepth;
        const float h = side.horizontal ? kBorderDepth : kBorderLength;
        for (const std::string& name : BorderTemplateNames(side.folder())) {
            const Sprite sprite = Picture("border_" + name, w, h);
            Resources::RegisterTemplate(side.folder() + name,
                                        [sprite](SceneObject& o) { AddSprite(o, sprite, "Board", kFrame); });
        }
    }
}
