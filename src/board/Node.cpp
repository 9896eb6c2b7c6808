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
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace {

using Accessor = std::string (*)();

// The template of every kind that exists as a piece; placeholders and NONE have none.
constexpr std::array<Accessor, kItemTypeCount> BuildPieceTemplates() {
    std::array<Accessor, kItemTypeCount> t{};
    using C = Configuration;
    using T = ITEM_TYPE;
    t[ToInt(T::ITEM_COLORCONE)] = &C::ItemColorCone;
    const Accessor plain[] = {&C::Item1, &C::Item2, &C::Item3, &C::Item4, &C::Item5, &C::Item6};
    const Accessor column[] = {&C::Item1Column, &C::Item2Column, &C::Item3Column,
                               &C::Item4Column, &C::Item5Column, &C::Item6Column};
    const Accessor row[] = {&C::Item1Row, &C::Item2Row, &C::Item3Row, &C::Item4Row, &C::Item5Row, &C::Item6Row};
    const Accessor bomb[] = {&C::Item1Bomb, &C::Item2Bomb, &C::Item3Bomb, &C::Item4Bomb, &C::Item5Bomb, &C::Item6Bomb};
    const Accessor cross[] = {&C::Item1Cross, &C::Item2Cross, &C::Item3Cross,
                              &C::Item4Cross, &C::Item5Cross, &C::Item6Cross};
    const Accessor rocket[] = {&C::Rocket1, &C::Rocket2, &C::Rocket3, &C::Rocket4, &C::Rocket5, &C::Rocket6};
    const Accessor mine[] = {&C::ToyMine1, &C::ToyMine2, &C::ToyMine3, &C::ToyMine4, &C::ToyMine5, &C::ToyMine6};
    const Accessor lego[] = {&C::LegoBox1, &C::LegoBox2, &C::LegoBox3, &C::LegoBox4, &C::LegoBox5, &C::LegoBox6};
    for (int n = 0; n < 6; ++n) {
        const int cookie = ToInt(T::BlueBox) + 4 * n;
        t[cookie] = plain[n];
        t[cookie + 1] = column[n];
        t[cookie + 2] = row[n];
        t[cookie + 3] = bomb[n];
        t[ToInt(T::BlueBox_Cross) + n] = cross[n];
        t[ToInt(T::ROCKET_1) + n] = rocket[n];
        t[ToInt(T::MINE_1_LAYER) + n] = mine[n];
        t[ToInt(T::ROCK_CANDY_1) + n] = lego[n];
    }
    t[ToInt(T::BREAKABLE)] = &C::Breakable;
    const Accessor toy[] = {&C::Collectible1,  &C::Collectible2,  &C::Collectible3,  &C::Collectible4,
                            &C::Collectible5,  &C::Collectible6,  &C::Collectible7,  &C::Collectible8,
                            &C::Collectible9,  &C::Collectible10, &C::Collectible11, &C::Collectible12,
                            &C::Collectible13, &C::Collectible14, &C::Collectible15, &C::Collectible16,
                            &C::Collectible17, &C::Collectible18, &C::Collectible19, &C::Collectible20};
    for (int k = 0; k < 20; ++k) t[ToInt(T::COLLECTIBLE_1) + k] = toy[k];
    return t;
}

constexpr std::array<Accessor, kItemTypeCount> kPieceTemplates = BuildPieceTemplates();

// The member of a run of six kinds in colour order (gingerbread, rock candy) with the colour of
// the plain piece `plain`.
ITEM_TYPE ColouredKind(ITEM_TYPE plain, ITEM_TYPE first) {
    if (plain == ITEM_TYPE::NONE || Item::GetCookie(plain) != plain) return ITEM_TYPE::NONE;
    return static_cast<ITEM_TYPE>(ToInt(first) + Item::ColorOfKind(plain) - 1);
}

// A cell outside a board (a lone template clone) has no neighbours.
Node* CellAt(const Ref<itemGrid>& grid, int row, int column) {
    const itemGrid* board = grid.get();
    return board ? board->GetNode(row, column) : nullptr;
}

ITEM_TYPE DrawPlain() { return StageLoader::instance ? StageLoader::instance->RandomItems() : ITEM_TYPE::NONE; }

}  // namespace

Node* Node::LeftNeighbor() const { return CellAt(grid, i, j - 1); }
Node* Node::RightNeighbor() const { return CellAt(grid, i, j + 1); }
Node* Node::TopNeighbor() const { return CellAt(grid, i - 1, j); }
Node* Node::BottomNeighbor() const { return CellAt(grid, i + 1, j); }
Node* Node::TopLeftNeighbor() const { return CellAt(grid, i - 1, j - 1); }
Node* Node::TopRightNeighbor() const { return CellAt(grid, i - 1, j + 1); }
Node* Node::BottomLeftNeighbor() const { return CellAt(grid, i + 1, j - 1); }
Node* Node::BottomRightNeighbor() const { return CellAt(grid, i + 1, j + 1); }

int Node::OrderOnBoard() const { return grid ? grid->NodeOrder(i, j) : j; }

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
    const int kind = ToInt(type);
    if (!grid || kind < 1 || kind >= kItemTypeCount || !kPieceTemplates[kind]) return;

    SceneObject* obj = world().Instantiate(kPieceTemplates[kind](), gameObject);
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
    if (IsChocolate() || IsRockCandy()) return false;
    return !(node && node->cage && node->cage->type == LOCK_TYPE::LOCK_1);
}
