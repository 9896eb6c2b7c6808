// A settled board, taken and put back: the board's own state and every cell's, piece's, cage's,
// waffle's and tile's, with their pictures. Which scene objects exist, where they hang and where
// they stand is the world's to put back (World::BeginAside); a copy is put back after that.
#pragma once

#include <string>
#include <vector>

#include "board/itemGrid.h"
#include "model/Item.h"
#include "platform/Color.h"
#include "platform/SpriteRenderer.h"

class Cage;
class Tile;
class Waffle;

class BoardCopy {
public:
    explicit BoardCopy(const itemGrid& board);
    // Onto the board it was taken from, whose cells and pieces are the ones that were there.
    void PutBack(itemGrid& board) const;

private:
    struct Cell {
        Node* node;
        Ref<itemGrid> grid;
        Ref<Tile> tile;
        Ref<Waffle> waffle;
        Ref<Item> item;
        Ref<Cage> cage;
        Ref<SceneObject> ovenActive;
        int i, j;
    };
    struct Piece {
        Item* piece;
        PieceState state;
    };
    template <class Part, class Kind>
    struct Layer {
        Part* part;
        Kind type;
        Ref<Node> node;
    };
    struct Picture {
        SpriteRenderer* renderer;
        Sprite sprite;
        std::string sortingLayerName;
        int sortingOrder;
        Color color;
    };
    void TakePicture(const SceneObject* object);

    BoardState board_;
    std::vector<Cell> cells_;
    std::vector<Piece> pieces_;
    std::vector<Layer<Cage, LOCK_TYPE>> cages_;
    std::vector<Layer<Waffle, WAFFLE_TYPE>> waffles_;
    std::vector<Layer<Tile, TILE_TYPE>> tiles_;
    std::vector<Picture> pictures_;
};
