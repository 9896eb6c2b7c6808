// The title menu and the map share a scene; this shows one or the other. Once the player has
// closed the settings once ("canvas" = 1), later starts skip the title and show the map at once.
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

class SceneObject;

class MenuController : public Component {
public:
    Ref<SceneObject> menucanvas;
    Ref<SceneObject> mapCanvas;
    Ref<SceneObject> AdditionalCanvas;

    // The map's way back asked for the title: the next title shows its menu, not the map.
    static inline bool titleAsked = false;

    void Start() override;
    void playButton();
    // Back from the map to the title menu on this same screen.
    void ShowTitle();
    static MenuController* Current();
};
