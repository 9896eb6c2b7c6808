// The back key (Escape, a phone's back button) leads out of every screen: it presses the back
// button of what is on top: an ad card, else the top-most open popup, else the screen's own back
// button (the level's settings, the map's way to the title, the title's quit). A popup without one (a banner, the
// level's goal) closes by itself and the key waits for it.
#pragma once

#include "platform/Component.h"

class AnimatedButton;
class Popup;
class SceneObject;

// Marks the button the back key presses: on a popup, the one that closes it or leads back; outside
// any popup, the screen's own way back.
class BackButton : public Component {};

// A full-screen layer over the screen and its popups (an ad card): while one is up the back key
// presses its back button alone, or, while it has none to press yet, nothing at all.
class BackLayer : public Component {};

class BackKey : public Component {
public:
    // A second press while the first one's button is still reacting would open a popup twice.
    static constexpr double kRepeatSeconds = 0.35;

    void Update() override;
    // What the back key would press now, or nothing.
    AnimatedButton* Target() const;

private:
    double lastPress_ = -1.0;
};

// The popup drawn on top of the others that is not closing, or nothing.
Popup* TopPopup(const SceneObject* canvas);
