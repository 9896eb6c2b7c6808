// The game's buttons: a press plays the "Pressed" animation and runs the bound click handlers a
// moment later, so the player sees the button react before the screen changes.
#pragma once

#include <functional>
#include <vector>

#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/EventSystem.h"
#include "platform/Ref.h"

class AnimatedButton : public Component, public PointerDownHandler {
public:
    bool interactable = true;
    std::vector<std::function<void()>> m_OnClick;  // run in this order
    Ref<Animator> m_animator;

    static constexpr float kClickDelay = 0.1f;

    void Start() override;
    void OnPointerDown() override;

    // A press from code: also runs on a button that is not interactable, as long as it is active.
    void Press();
    void InvokeOnClickAction();

private:
    Routine InvokeOnClickActionAfter(float seconds);
};
