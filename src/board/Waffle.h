// The waffle layers under a cell; each hit peels one.
#pragma once

#include "model/Types.h"
#include "platform/Component.h"
#include "platform/Ref.h"

class Node;

class Waffle : public Component {
public:
    WAFFLE_TYPE type = WAFFLE_TYPE::NONE;  // layers left
    Ref<Node> node;
};
