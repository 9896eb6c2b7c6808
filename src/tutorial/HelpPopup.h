// The controls inside a step: the next control (levels 1 and 13), the skip control and the dimming
// mask. Holding any of them swallows the touch, so the board never also takes it as a tap.
#pragma once

#include "platform/Component.h"
#include "platform/EventSystem.h"
#include "platform/Ref.h"

class SceneObject;

// On a step object's root: what its controls do, and its pointing arrow's endless motion.
class HelpPopup : public Component {
public:
    Ref<SceneObject> arrow;

    // How far the arrow nods down along its own y axis, in canvas units.
    static constexpr float kArrowTravel = 36.0f;
    static constexpr float kArrowSeconds = 1.5f;

    void Start() override;

    void NextButtonDown();
    void SkipButtonDown();
    void MaskDown();
    void NextButtonUp();
    void SkipButtonUp();
    void MaskUp();

private:
    void Nod(SceneObject* o);
};

// On a control's picture: the press goes to the step's HelpPopup, and so does the release that
// ends it, wherever the finger is by then.
class HelpControl : public Component, public PointerDownHandler {
public:
    enum class Kind { Next, Skip, Mask };
    Kind kind = Kind::Mask;

    void OnPointerDown() override;
    bool Focusable() const override { return kind != Kind::Mask; }
    void Update() override;
    bool held() const { return held_; }

    // A step hidden while one of its controls is held would never see the release and would leave
    // the board deaf for the rest of the level: whoever hides a step lets its held controls go.
    static void LetGoUnder(SceneObject* step);

private:
    HelpPopup* Popup() const;
    bool held_ = false;
};
