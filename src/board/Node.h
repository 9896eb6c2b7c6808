// A cell of the board grid: where it sits and what lies in it (floor, waffle, piece, cage).
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

class Cage;
class Item;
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
};
