#include "map/FindCurrentArrow.h"

#include "map/MapScene.h"
#include "platform/SceneObject.h"

void FindCurrentArrow::Update() {
    const MapScene* map = MapScene::Current();
    if (!map || !map->scrollContent || !arrow) return;
    // Where the current level's button is on screen, from the bottom; above the middle, up.
    const float onScreen = map->TargetPosition().y + map->scrollContent->localPosition.y;
    const bool up = onScreen > map->canvasHeight * 0.5f;
    if (up == up_) return;
    up_ = up;
    arrow->localRotation.z = up ? 180.0f : 0.0f;
}
