// A cell's neighbourhood and the creation of pieces in it.
#include "board/Node.h"

#include <array>
#include <string>

#include "board/Cage.h"
#include "board/Tile.h"
#include "board/itemGrid.h"
#include "level/StageLoader.h"
#include "model/Configuration.h"
#include "model/Item.h"
#include "model/PieceKinds.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace {

// The member of a run of six kinds in colour order (gingerbread, rock candy) with the colour of
// the plain piece `plain`.
ITEM_TYPE ColouredKind(ITEM_TYPE plain, ITEM_TYPE first) {
    // Only a plain piece, one that is its own cookie, carries a usable colour here; anything else
    // gives NONE, which ends as an empty cell.
    if (plain == ITEM_TYPE::NONE || Item::GetCookie(plain) != plain) return ITEM_TYPE::NONE;
    // Colours count from 1, hence the minus one: colour 1 gives `first` itself, colour 4 gives
    // `first` + 3.
    return static_cast<ITEM_TYPE>(ToInt(first) + Item::ColorOfKind(plain) - 1);
}

// A cell outside a board (a lone template clone) has no neighbours.
Node* CellAt(const Ref<itemGrid>& grid, int row, int column) {
    const itemGrid* board = grid.get();
    return board ? board->GetNode(row, column) : nullptr;
}

// Without a loaded level there are no weights to draw by, so the result is NONE.
ITEM_TYPE DrawPlain() { return StageLoader::instance ? StageLoader::instance->RandomItems() : ITEM_TYPE::NONE; }

}  // namespace

// Rows grow downwards, so top is i - 1 and bottom is i + 1. Each call looks the cell up afresh,
// and callers must be ready for null.
Node* Node::LeftNeighbor() const { return CellAt(grid, i, j - 1); }
Node* Node::RightNeighbor() const { return CellAt(grid, i, j + 1); }
Node* Node::TopNeighbor() const { return CellAt(grid, i - 1, j); }
Node* Node::BottomNeighbor() const { return CellAt(grid, i + 1, j); }
Node* Node::TopLeftNeighbor() const { return CellAt(grid, i - 1, j - 1); }
Node* Node::TopRightNeighbor() const { return CellAt(grid, i - 1, j + 1); }
Node* Node::BottomLeftNeighbor() const { return CellAt(grid, i + 1, j - 1); }
Node* Node::BottomRightNeighbor() const { return CellAt(grid, i + 1, j + 1); }

// This is the index into the level's layer arrays, row by row: with 9 columns, row 2 and column 3
// give 21.
int Node::OrderOnBoard() const { return grid ? grid->NodeOrder(i, j) : j; }

// False until the cell has its tile, which is why the tile layer is generated before the pieces.
bool Node::CanStoreItem() const {
    const Tile* t = tile.get();
    return t && IsFloor(t->type);
}

bool Node::CanGoThrough() const {
    const Tile* t = tile.get();
    return t && t->type != TILE_TYPE::NONE;
}

// A cell that cannot be passed, or a piece that cannot move, anywhere above cuts the cell off.
bool Node::CanGenerateNewItem() const {
    if (!CanStoreItem()) return false;
    for (int k = i - 1; k >= 0; --k) {
        const Node* above = CellAt(grid, k, j);
        if (!above) continue;
        if (!above->CanGoThrough()) return false;
        if (const Item* piece = above->item.get(); piece && !piece->Movable()) return false;
    }
    return true;
}

void Node::GenerateItem(ITEM_TYPE type) {
    switch (type) {
        case ITEM_TYPE::ITEM_RAMDOM:
            type = DrawPlain();
            break;
        // Both take a colour drawn by the plain pieces' weights.
        case ITEM_TYPE::ROCKET_RANDOM:
            type = ColouredKind(DrawPlain(), ITEM_TYPE::ROCKET_1);
            break;
        case ITEM_TYPE::ROCK_CANDY_RANDOM:
            type = ColouredKind(DrawPlain(), ITEM_TYPE::ROCK_CANDY_1);
            break;
        default:
            break;
    }
    const PieceKind* kind = FindPieceKind(type);
    if (!grid || !kind || !kind->path) return;

    SceneObject* obj = world().Instantiate(kind->path(), gameObject);
    if (!obj) return;
    obj->name = "Item";
    obj->localPosition = grid->NodeLocalPosition(i, j);
    Item* piece = obj->GetComponent<Item>();
    if (!piece) piece = obj->AddComponent<Item>();
    piece->node = this;
    piece->board = grid;
    piece->type = type;
    piece->color = Item::ColorOfKind(type);
    item = piece;
    piece->NeighborArrived();
}

// Asked of the piece, answered here: the cage that holds it is the cell's.
bool Item::Movable() const {
    if (StandsStill(*this)) return false;
    return !(node && node->cage && node->cage->type == LOCK_TYPE::LOCK_1);
}
