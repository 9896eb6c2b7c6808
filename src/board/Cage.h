// A cage over a cell's piece: the piece can neither fall nor be cleared until the cage breaks.
#pragma once

#include "model/Types.h"
#include "platform/Component.h"
#include "platform/Ref.h"

class Node;

class Cage : public Component {
public:
    LOCK_TYPE type = LOCK_TYPE::NONE;
    Ref<Node> node;
};
