/*
 * A press does nothing when the object carries no SceneTransition component.
 */
#include "map/MenuScene.h"

#include "map/SceneTransition.h"
#include "platform/SceneObject.h"

void MenuScene::PlayButtonClick() {
    if (auto* transition = gameObject->GetComponent<SceneTransition>()) transition->PerformTransition();
}
