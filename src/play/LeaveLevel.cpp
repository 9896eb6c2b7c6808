/*
 * Puts a question between a request to leave and the leaving itself. Ask either runs the callback
 * at once or opens the popup and hangs the callback on its LeaveButton. The window's close button
 * takes the same path, with Quit as the callback, and open_ remembers the popup so that a second
 * request opens no second question.
 */
#include "play/LeaveLevel.h"

#include "board/itemGrid.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "ui/AnimatedButton.h"
#include "ui/Popup.h"
#include "ui/PopupOpener.h"

LeaveLevel* LeaveLevel::Current() {
    World* world = World::Current();
    if (!world) return nullptr;
    for (const auto& root : world->roots())
        if (auto* leave = root->GetComponentInChildren<LeaveLevel>()) return leave;
    return nullptr;
}

void LeaveLevel::Awake() {
    // The guard captures this, so OnDestroy has to replace it with an empty one before the
    // component is gone.
    world().SetCloseGuard([this] { return WindowClosing(); });
}

void LeaveLevel::OnDestroy() { world().SetCloseGuard({}); }

bool LeaveLevel::Costs() const {
    const SceneObject* o = world().Find("Board");
    const itemGrid* board = o ? o->GetComponent<itemGrid>() : nullptr;
    // Until the win popup gives it back, the bonus play's included.
    return board && board->resultShown == itemGrid::Result::NONE;
}

bool LeaveLevel::asking() const {
    const SceneObject* o = open_.get();
    const Popup* popup = o ? o->GetComponent<Popup>() : nullptr;
    return popup && !popup->closing();
}

void LeaveLevel::Ask(std::function<void()> leave) {
    if (!Costs() || !question) {
        if (leave) leave();
        return;
    }
    if (asking()) return;
    SceneObject* popup = question->OpenPopup();
    // A question that fails to open must not trap the player, so the callback runs as if leaving
    // were free.
    if (!popup) {
        if (leave) leave();
        return;
    }
    open_ = popup;
    // The click comes later, so the handler holds a Ref and tests it again before closing.
    Ref<Popup> p = popup->GetComponent<Popup>();
    if (SceneObject* yes = popup->FindChild("LeaveButton"))
        if (auto* button = yes->GetComponent<AnimatedButton>())
            button->m_OnClick.push_back([p, leave] {
                if (p) p->Close();
                if (leave) leave();
            });
}

// A second press on the window's close button while the question is up is the answer.
bool LeaveLevel::WindowClosing() {
    if (!Costs() || asking()) return false;
    World* w = &world();
    Ask([w] { w->Quit(); });
    return true;
}
