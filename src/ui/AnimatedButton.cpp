#include "ui/AnimatedButton.h"

#include "platform/SceneObject.h"

void AnimatedButton::Start() { m_animator = gameObject->GetComponent<Animator>(); }

void AnimatedButton::OnPointerDown() {
    if (!interactable) return;
    Press();
}

void AnimatedButton::Press() {
    if (!isActiveAndEnabled()) return;
    // Pressed by code before its first frame: the animator is not taken yet.
    if (!m_animator) m_animator = gameObject->GetComponent<Animator>();
    if (m_animator) m_animator->SetTrigger("Pressed");
    StartRoutine(InvokeOnClickActionAfter(kClickDelay));
}

void AnimatedButton::InvokeOnClickAction() {
    // A handler may rebind the list (a popup replacing its buttons' actions); run what was bound.
    const auto handlers = m_OnClick;
    for (const auto& handler : handlers)
        if (handler) handler();
}

Routine AnimatedButton::InvokeOnClickActionAfter(float seconds) {
    co_await WaitSeconds(seconds);
    InvokeOnClickAction();
}
