// The find-current button's arrow: it points the way the current level lies, up the map or down.
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

class SceneObject;

class FindCurrentArrow : public Component {
public:
    Ref<SceneObject> arrow;  // drawn pointing down
    void Update() override;
    bool pointsUp() const { return up_; }

private:
    bool up_ = false;
};
