// Routes a pointer press to the top-most UI element under it, and tells the board when a press
// landed on the UI instead of the playing field.
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Vec3.h"

class SceneObject;

// Components that react to a press on their object's picture (buttons).
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown() = 0;
};

class EventSystem : public Component {
public:
    static inline Ref<EventSystem> current;

    void Awake() override;
    void Update() override;

    // Whether this frame's press hit a UI picture that takes presses.
    bool IsPointerOverUI() const { return pressOverUi_; }
    // The UI picture under a screen point (pixels, origin bottom-left), top-most first; null if none.
    static SceneObject* RaycastUI(const World& world, Vec3 screen);

private:
    bool pressOverUi_ = false;
};
