/*
 * Starts the faded scene load, then tells the listeners of performed.
 */
#include "ui/SceneTransition.h"

#include "ui/Transition.h"

void SceneTransition::PerformTransition() {
    Transition::LoadLevel(scene, duration, color);
    performed.Raise();
}
