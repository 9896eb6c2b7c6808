/*
 * While the back input is set, Update asks Target for one button and presses it from code. Target
 * looks first for a layer root, then for the popup on top of the canvas, and takes the first
 * marked button that belongs to what it found.
 */
#include "ui/BackKey.h"

#include <vector>

#include "platform/SceneObject.h"
#include "platform/World.h"
#include "ui/AnimatedButton.h"
#include "ui/Popup.h"
#include "ui/Transition.h"

namespace {
bool Active(const SceneObject* o) {
    for (; o; o = o->parent())
        if (!o->activeSelf()) return false;
    return true;
}

const Popup* PopupAbove(const SceneObject* o) {
    for (; o; o = o->parent())
        if (const auto* p = o->GetComponent<Popup>()) return p;
    return nullptr;
}

// Lists parents before children, in child order, so the callers' first match is the earliest in
// the tree. An inactive object cuts off its whole subtree.
void CollectBackButtons(SceneObject* o, std::vector<BackButton*>& out) {
    if (!o->activeSelf()) return;
    if (auto* b = o->GetComponent<BackButton>()) out.push_back(b);
    for (size_t i = 0; i < o->childCount(); ++i) CollectBackButtons(o->GetChild(i), out);
}
}  // namespace

Popup* TopPopup(const SceneObject* canvas) {
    if (!canvas) return nullptr;
    // Counts down because later siblings draw on top. The test comes before the decrement, so the
    // unsigned index stops at 0 and an empty canvas is never read.
    for (size_t i = canvas->childCount(); i-- > 0;) {
        SceneObject* child = canvas->GetChild(i);
        auto* popup = child->GetComponent<Popup>();
        if (popup && child->activeSelf() && !popup->closing()) return popup;
    }
    return nullptr;
}

AnimatedButton* BackKey::Target() const {
    // A layer over everything comes first, the last one made on top.
    SceneObject* layer = nullptr;
    for (auto& root : world().roots())
        if (root->activeSelf() && !root->destroyPending() && root->GetComponentInChildren<BackLayer>())
            layer = root.get();
    if (layer) {
        std::vector<BackButton*> buttons;
        CollectBackButtons(layer, buttons);
        for (BackButton* b : buttons)
            if (auto* button = b->gameObject->GetComponent<AnimatedButton>()) return button;
        return nullptr;
    }
    const Popup* top = TopPopup(world().Find("Canvas"));
    std::vector<BackButton*> buttons;
    for (auto& root : world().roots()) CollectBackButtons(root.get(), buttons);
    for (BackButton* b : buttons) {
        // With no popup open both sides are null, so just buttons outside any popup match. A
        // closing popup is not top, so its button is passed over.
        if (!Active(b->gameObject) || PopupAbove(b->gameObject) != top) continue;
        if (auto* button = b->gameObject->GetComponent<AnimatedButton>()) return button;
    }
    return nullptr;
}

void BackKey::Update() {
    if (!world().input().back) return;
    if (Transition::m_canvas) return;  // the screen is changing already
    if (lastPress_ >= 0 && world().time() - lastPress_ < kRepeatSeconds) return;
    // The wait starts only when a button was found: after a press at 10.0 one at 10.2 is dropped
    // and one at 10.4 counts.
    if (AnimatedButton* button = Target()) {
        lastPress_ = world().time();
        button->Press();
    }
}
