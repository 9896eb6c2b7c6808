#include "map/SceneTransition.h"

#include "map/Transition.h"

void SceneTransition::PerformTransition() {
    Transition::LoadLevel(scene, duration, color);
    // Advertising hook: request a banner here once advertising exists.
}
