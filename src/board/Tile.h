// The floor of a cell; a floor tile also frames the playing field with border pieces chosen from
// the floors around it.
#pragma once

#include "model/Types.h"
#include "platform/Component.h"
#include "platform/Ref.h"

class Node;

// A light or dark floor: one a piece can rest on. Pass-through floors are crossed, never rested on.
bool IsFloor(TILE_TYPE type);

class Tile : public Component {
public:
    TILE_TYPE type = TILE_TYPE::NONE;
    Ref<Node> node;
    float borderPosition = 0.55f;  // distance of the border pieces from the tile's centre

    void SetBorder();  // top, bottom, left, right
    void SetBorderTop();
    void SetBorderBottom();
    void SetBorderLeft();
    void SetBorderRight();
    // `check` exists and has a light or dark floor.
    static bool TileNode(const Node* check);
};
