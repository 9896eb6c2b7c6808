#include "map/MenuController.h"

#include <string>
#include <utility>

#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/SceneObject.h"

void MenuController::Start() {
    const int canvas = Prefs::GetInt("canvas", 0);
    Log::Debug("canvas " + std::to_string(canvas));
    if (canvas == 1) playButton();
}

void MenuController::playButton() {
    if (buildMap) std::exchange(buildMap, {})();
    if (menucanvas) menucanvas->SetActive(false);
    if (mapCanvas) mapCanvas->SetActive(true);
    if (AdditionalCanvas) AdditionalCanvas->SetActive(true);
}
