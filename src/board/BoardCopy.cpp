/*
 * Copies a board's state by value on construction and writes it back in PutBack, which leaves the
 * copy unchanged and so can run again. The constructor walks the cells once and files what each
 * holds into separate lists. Restoring follows the raw pointers in those lists without checking
 * them, so the recorded objects must still exist.
 */
#include "board/BoardCopy.h"

#include "board/Cage.h"
#include "board/Node.h"
#include "board/Tile.h"
#include "board/Waffle.h"
#include "platform/SceneObject.h"

BoardCopy::BoardCopy(const itemGrid& board) : board_(board) {
    cells_.reserve(board.nodes.size());
    pieces_.reserve(board.nodes.size());
    for (const Ref<Node>& ref : board.nodes) {
        Node* node = ref.get();
        if (!node) continue;
        cells_.push_back(
            {node, node->grid, node->tile, node->waffle, node->item, node->cage, node->ovenActive, node->i, node->j});
        if (Item* piece = node->item.get()) {
            // Only the PieceState part of the piece is kept; anything Item adds to it is not
            // recorded.
            pieces_.push_back({piece, *piece});
            TakePicture(piece->gameObject);
        }
        if (Cage* cage = node->cage.get()) {
            cages_.push_back({cage, cage->type, cage->node});
            TakePicture(cage->gameObject);
        }
        if (Waffle* waffle = node->waffle.get()) {
            waffles_.push_back({waffle, waffle->type, waffle->node});
            TakePicture(waffle->gameObject);
        }
        if (Tile* tile = node->tile.get()) tiles_.push_back({tile, tile->type, tile->node});
    }
}

// Looks at the object's own components, not its children; an object without a SpriteRenderer adds
// nothing, one with two adds two entries.
void BoardCopy::TakePicture(const SceneObject* object) {
    for (const auto& c : object->components())
        if (auto* renderer = dynamic_cast<SpriteRenderer*>(c.get()))
            pictures_.push_back(
                {renderer, renderer->sprite, renderer->sortingLayerName, renderer->sortingOrder, renderer->color});
}

void BoardCopy::PutBack(itemGrid& board) const {
    // Assigns the BoardState base alone, so members that itemGrid itself declares keep their
    // current values.
    static_cast<BoardState&>(board) = board_;
    for (const Cell& c : cells_) {
        Node& node = *c.node;
        node.grid = c.grid;
        node.tile = c.tile;
        node.waffle = c.waffle;
        node.item = c.item;
        node.cage = c.cage;
        node.ovenActive = c.ovenActive;
        node.i = c.i;
        node.j = c.j;
    }
    // Goes by the recorded piece, not through its cell, so a piece that has since changed cells
    // still gets its own state back.
    for (const Piece& p : pieces_) static_cast<PieceState&>(*p.piece) = p.state;
    for (const auto& c : cages_) {
        c.part->type = c.type;
        c.part->node = c.node;
    }
    for (const auto& w : waffles_) {
        w.part->type = w.type;
        w.part->node = w.node;
    }
    for (const auto& t : tiles_) {
        t.part->type = t.type;
        t.part->node = t.node;
    }
    for (const Picture& p : pictures_) {
        p.renderer->sprite = p.sprite;
        p.renderer->sortingLayerName = p.sortingLayerName;
        p.renderer->sortingOrder = p.sortingOrder;
        p.renderer->color = p.color;
    }
}
