// Border pieces around the playing field. A floor tile frames each side that faces no floor; the
// piece's name says how the corners before and after that side look, so edges join up.
#include "board/Tile.h"

#include "board/Node.h"
#include "model/Configuration.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace {

using Neighbour = Node* (Node::*)() const;

// How one corner of a side looks: a bevel when its diagonal neighbour is floor, else straight on
// when the neighbour along the edge is floor, else an outer corner.
struct Corner {
    Neighbour diagonal, along;
    const char *bevel, *straight, *outer;
};

// A side's border piece is named prefix + the corner before the side + the corner after it.
struct Side {
    const char* prefix;
    Neighbour outside;  // the cell the side faces
    Corner before, after;
    std::string (*folder)();
    Vec3 direction;
};

using N = Node;
const Side kTop{"top_",
                &N::TopNeighbor,
                {&N::TopLeftNeighbor, &N::LeftNeighbor, "left_bevel_", "top_", "left_corner_"},
                {&N::TopRightNeighbor, &N::RightNeighbor, "right_bevel", "top", "right_corner"},
                &Configuration::TileBorderTop,
                {0, 1, 0}};
const Side kBottom{"bottom_",
                   &N::BottomNeighbor,
                   {&N::BottomLeftNeighbor, &N::LeftNeighbor, "left_bevel_", "bottom_", "left_corner_"},
                   {&N::BottomRightNeighbor, &N::RightNeighbor, "right_bevel", "bottom", "right_corner"},
                   &Configuration::TileBorderBottom,
                   {0, -1, 0}};
const Side kLeft{"left_",
                 &N::LeftNeighbor,
                 {&N::TopLeftNeighbor, &N::TopNeighbor, "top_bevel_", "left_", "top_corner_"},
                 {&N::BottomLeftNeighbor, &N::BottomNeighbor, "bottom_bevel", "left", "bottom_corner"},
                 &Configuration::TileBorderLeft,
                 {-1, 0, 0}};
const Side kRight{"right_",
                  &N::RightNeighbor,
                  {&N::TopRightNeighbor, &N::TopNeighbor, "top_bevel_", "right_", "top_corner_"},
                  {&N::BottomRightNeighbor, &N::BottomNeighbor, "bottom_bevel", "right", "bottom_corner"},
                  &Configuration::TileBorderRight,
                  {1, 0, 0}};

const char* CornerPart(const Node& cell, const Corner& corner) {
    if (Tile::TileNode((cell.*corner.diagonal)())) return corner.bevel;
    if (Tile::TileNode((cell.*corner.along)())) return corner.straight;
    return corner.outer;
}

std::string BorderName(const Node& cell, const Side& side) {
    return std::string(side.prefix) + CornerPart(cell, side.before) + CornerPart(cell, side.after);
}

// A side gets one border piece when the cell it faces has no floor; pass-through counts as none.
void BuildSide(Tile& tile, const Side& side) {
    const Node* cell = tile.node.get();
    if (!cell || !IsFloor(tile.type) || Tile::TileNode((cell->*side.outside)())) return;
    const std::string name = BorderName(*cell, side);
    const Vec3 at = tile.gameObject->position() + side.direction * tile.borderPosition;
    if (SceneObject* piece = tile.world().Instantiate(side.folder() + name, at, tile.gameObject)) piece->name = name;
}

}  // namespace

bool IsFloor(TILE_TYPE type) { return type == TILE_TYPE::LIGHT_TILE || type == TILE_TYPE::DARD_TILE; }

bool Tile::TileNode(const Node* check) { return check && check->CanStoreItem(); }

void Tile::SetBorder() {
    SetBorderTop();
    SetBorderBottom();
    SetBorderLeft();
    SetBorderRight();
}

void Tile::SetBorderTop() { BuildSide(*this, kTop); }
void Tile::SetBorderBottom() { BuildSide(*this, kBottom); }
void Tile::SetBorderLeft() { BuildSide(*this, kLeft); }
void Tile::SetBorderRight() { BuildSide(*this, kRight); }
