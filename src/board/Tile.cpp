// Border pieces around the playing field. A floor tile frames each side that faces no floor; the
// piece's name says how the corners before and after that side look, so edges join up.
#include "board/Tile.h"

#include "board/Node.h"
#include "model/Configuration.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace {

using Neighbour = Node* (Node::*)() const;

// One side of a tile: the name is prefix + a part for the corner before the side + a part for
// the corner after it. Each corner part is chosen by the diagonal neighbour first, then the
// neighbour along the edge.
struct Side {
    const char* prefix;
    Neighbour outside;  // the cell the side faces
    Neighbour diagonalBefore, alongBefore;
    const char *bevelBefore, *straightBefore, *cornerBefore;
    Neighbour diagonalAfter, alongAfter;
    const char *bevelAfter, *straightAfter, *cornerAfter;
    std::string (*folder)();
    Vec3 direction;
};

const Side kTop{"top_",           &Node::TopNeighbor,      &Node::TopLeftNeighbor,  &Node::LeftNeighbor,
                "left_bevel_",    "top_",                  "left_corner_",          &Node::TopRightNeighbor,
                &Node::RightNeighbor, "right_bevel",       "top",                   "right_corner",
                &Configuration::TileBorderTop, {0, 1, 0}};
const Side kBottom{"bottom_",        &Node::BottomNeighbor,     &Node::BottomLeftNeighbor, &Node::LeftNeighbor,
                   "left_bevel_",    "bottom_",                 "left_corner_",            &Node::BottomRightNeighbor,
                   &Node::RightNeighbor, "right_bevel",         "bottom",                  "right_corner",
                   &Configuration::TileBorderBottom, {0, -1, 0}};
const Side kLeft{"left_",          &Node::LeftNeighbor,      &Node::TopLeftNeighbor, &Node::TopNeighbor,
                 "top_bevel_",     "left_",                  "top_corner_",          &Node::BottomLeftNeighbor,
                 &Node::BottomNeighbor, "bottom_bevel",      "left",                 "bottom_corner",
                 &Configuration::TileBorderLeft, {-1, 0, 0}};
const Side kRight{"right_",         &Node::RightNeighbor,      &Node::TopRightNeighbor, &Node::TopNeighbor,
                  "top_bevel_",     "right_",                  "top_corner_",           &Node::BottomRightNeighbor,
                  &Node::BottomNeighbor, "bottom_bevel",       "right",                 "bottom_corner",
                  &Configuration::TileBorderRight, {1, 0, 0}};

std::string BorderName(const Node& cell, const Side& side) {
    auto floor = [&cell](Neighbour n) { return Tile::TileNode((cell.*n)()); };
    std::string name = side.prefix;
    name += floor(side.diagonalBefore) ? side.bevelBefore
            : floor(side.alongBefore)  ? side.straightBefore
                                       : side.cornerBefore;
    name += floor(side.diagonalAfter) ? side.bevelAfter
            : floor(side.alongAfter)  ? side.straightAfter
                                      : side.cornerAfter;
    return name;
}

bool IsFloor(TILE_TYPE type) { return type == TILE_TYPE::LIGHT_TILE || type == TILE_TYPE::DARD_TILE; }

// A side gets one border piece when the cell it faces has no floor; pass-through counts as none.
void BuildSide(Tile& tile, const Side& side) {
    const Node* cell = tile.node.get();
    if (!cell || !IsFloor(tile.type) || Tile::TileNode((cell->*side.outside)())) return;
    const std::string name = BorderName(*cell, side);
    const Vec3 at = tile.gameObject->position() + side.direction * tile.borderPosition;
    if (SceneObject* piece = tile.world().Instantiate(side.folder() + name, at, tile.gameObject)) piece->name = name;
}

}  // namespace

bool Tile::TileNode(const Node* check) { return check && check->tile && IsFloor(check->tile->type); }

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
