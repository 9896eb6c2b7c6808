// A cell of the board grid: where it sits and what lies in it (floor, waffle, piece, cage), the
// neighbourhood questions every rule of play asks, and the creation of pieces in it.
#pragma once

#include <vector>

#include "model/Types.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Vec3.h"

class Cage;
class CountedNodes;
class Item;
class SceneObject;
class Tile;
class Waffle;
class itemGrid;

class Node : public Component {
public:
    Ref<itemGrid> grid;
    Ref<Tile> tile;
    Ref<Waffle> waffle;
    Ref<Item> item;
    Ref<Cage> cage;
    Ref<SceneObject> ovenActive;  // the oven booster's marker while this cell is picked
    int i = 0;                    // row, 0 at the top
    int j = 0;                    // column, 0 at the left

    // Neighbourhood (board/); empty outside the grid.
    Node* LeftNeighbor() const;
    Node* RightNeighbor() const;
    Node* TopNeighbor() const;
    Node* BottomNeighbor() const;
    Node* TopLeftNeighbor() const;
    Node* TopRightNeighbor() const;
    Node* BottomLeftNeighbor() const;
    Node* BottomRightNeighbor() const;
    int OrderOnBoard() const;
    bool CanStoreItem() const;        // a light or dark floor
    bool CanGoThrough() const;        // any floor but none: pass-through cells let pieces fall past
    bool CanGenerateNewItem() const;  // open to new pieces fed in from the top of the column
    // Creates a piece of `type` in this cell (drawing the random kinds) and makes it the cell's
    // piece; a piece held before is left alone, callers empty the cell first.
    void GenerateItem(ITEM_TYPE type);

    // Groups (blast/). The group of this cell's piece when it has at least `matches` members,
    // else empty; empty too when the cell holds no piece that joins groups.
    std::vector<Item*> FindMatches(FIND_DIRECTION direction, int matches) const;
    CountedNodes& FindMoreMatches(int color, CountedNodes& countedNodes, FIND_DIRECTION direction) const;

    // Gravity (blast/).
    Node* GetSourceNode() const;            // the cell whose piece can reach this empty cell
    std::vector<Vec3> GetMovePath() const;  // from this cell up towards that source

    // Obstacles (blast/): a hit on the waffle under the piece, a hit that breaks the cage over it.
    void WaffleExplode();
    void CageExplode();

    // Boosters (boosters/): the oven booster's marker on this cell.
    void AddOvenBoosterActive();
    void RemoveOvenBoosterActive();
};
