// The floor of a cell; it also frames the playing field with border pieces.
#pragma once

#include "model/Types.h"
#include "platform/Component.h"
#include "platform/Ref.h"

class Node;

class Tile : public Component {
public:
    TILE_TYPE type = TILE_TYPE::NONE;
    Ref<Node> node;
    float borderPosition = 0.55f;  // distance of the border pieces from the tile's centre
};
