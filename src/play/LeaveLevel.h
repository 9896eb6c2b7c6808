// Leaving a level in play costs the life its start took: the settings' "Go to map" and "Replay"
// and the window's close button ask first ("You will lose a life"), in a popup of the game's own.
// Once the level is decided (a result is up), leaving costs nothing more and nobody is asked.
#pragma once

#include <functional>

#include "platform/Component.h"
#include "platform/Ref.h"

class PopupOpener;
class SceneObject;

class LeaveLevel : public Component {
public:
    Ref<PopupOpener> question;  // opens "LeaveLevelPopup"

    static LeaveLevel* Current();  // the level's, if a level is on screen

    void Awake() override;
    void OnDestroy() override;

    // Runs `leave` at once when leaving is free, else after the player says so.
    void Ask(std::function<void()> leave);
    // The question is up now.
    bool asking() const;
    // Whether leaving now would cost a life.
    bool Costs() const;

private:
    bool WindowClosing();
    Ref<SceneObject> open_;
};
