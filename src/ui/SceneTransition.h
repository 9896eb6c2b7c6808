// A scene change set up in the scene: which scene, how long the fade lasts and its colour.
#pragma once

#include <string>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Notice.h"

class SceneTransition : public Component {
public:
    std::string scene = "<Insert scene name>";
    float duration = 1.0f;
    Color color{0.0f, 0.0f, 0.0f, 1.0f};

    void PerformTransition();
    // Given as a scene change begins; the ads show their banner on it.
    static inline Notice<> performed;
};
