// Keeps its scene object alive across scene changes; unlike the process-wide objects it does not
// look for other copies.
#pragma once

#include "platform/Component.h"

class DontDestroy : public Component {
public:
    void Start() override;
};
