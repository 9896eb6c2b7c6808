/*
 * Passes a press on to the neighbouring SceneTransition, doing nothing without one.
 */
#include "map/MenuScene.h"

#include "platform/SceneObject.h"
#include "ui/SceneTransition.h"

void MenuScene::PlayButtonClick() {
    if (auto* transition = gameObject->GetComponent<SceneTransition>()) transition->PerformTransition();
}
