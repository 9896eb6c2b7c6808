// Routes a pointer press to the top-most UI element under it, and tells the board when a press
// landed on the UI instead of the playing field.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Vec3.h"

class SceneObject;

// Components that react to a press on their object's picture (buttons).
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown() = 0;
    // Whether Tab may focus it: a dim that only swallows presses is no button.
    virtual bool Focusable() const { return true; }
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

    // Keyboard focus: Tab and Shift+Tab step through the buttons a press could reach now (those
    // of the popup on top, or of the screen), Enter or Space presses the focused one. A glow
    // behind it shows which. A press or an arrow key ends the focus.
    SceneObject* focused() const { return focused_.get(); }
    // Enter went to a focused button in this frame: the board must not take it too.
    bool confirmTaken() const { return confirmTaken_; }
    // The buttons Tab steps through, in drawing order.
    static std::vector<SceneObject*> Focusable(const World& world);

private:
    void StepFocus(int step);
    void PlaceGlow();
    bool pressOverUi_ = false;
    bool confirmTaken_ = false;
    Ref<SceneObject> focused_;
    Ref<SceneObject> glow_;
    Ref<SceneObject> ring_;  // a dark band round the glow: the focus shows on pale and bright faces alike
};
