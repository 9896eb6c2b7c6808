/*
 * Swaps the title menu and the map by switching their canvases, and at start chooses between them
 * from the saved flag and the titleAsked request.
 */
#include "map/MenuController.h"

#include <string>

#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

void MenuController::Start() {
    const int canvas = Prefs::GetInt("canvas", 0);
    Log::Debug("canvas " + std::to_string(canvas));
    if (canvas == 1 && !titleAsked) playButton();
    // The request is static and outlives this object, so it is cleared after one use; left set, it
    // would block each later skip.
    titleAsked = false;
}

void MenuController::ShowTitle() {
    if (menucanvas) menucanvas->SetActive(true);
    if (mapCanvas) mapCanvas->SetActive(false);
    if (AdditionalCanvas) AdditionalCanvas->SetActive(false);
}

MenuController* MenuController::Current() {
    World* world = World::Current();
    SceneObject* o = world ? world->Find("MenuController") : nullptr;
    return o ? o->GetComponent<MenuController>() : nullptr;
}

void MenuController::playButton() {
    if (menucanvas) menucanvas->SetActive(false);
    if (mapCanvas) mapCanvas->SetActive(true);
    if (AdditionalCanvas) AdditionalCanvas->SetActive(true);
}
