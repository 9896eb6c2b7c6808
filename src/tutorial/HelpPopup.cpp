/*
 * Runs a tutorial step's nodding arrow, its buttons and its hold on the touch. A HelpControl notes
 * a press, finds the nearest HelpPopup at or above it and sends the matching Down call; its Update
 * sends the Up call once the pointer is released. Down sets the one shared flag,
 * `touchIsSwallowed`, and Up clears it, so every way a hold can end has to clear it, including a
 * popup that is gone or a step being hidden.
 */
#include "tutorial/HelpPopup.h"

#include <cmath>
#include <vector>

#include "model/Configuration.h"
#include "platform/SceneObject.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "tutorial/Help.h"
#include "tutorial/StepTable.h"

namespace {

// Kept apart from the step table: a level missing here, such as 9, gets no nod from Start even if
// its step has an arrow.
bool ArrowLevel(int level) {
    for (int l : {1, 2, 3, 4, 5, 6, 7, 10, 12, 15, 18, 20, 23, 25})
        if (l == level) return true;
    return false;
}

void Swallow(bool on) {
    if (Configuration::instance) Configuration::instance->touchIsSwallowed = on;
}

// The step shown now points at two pieces: the second arrow, after the first, nods too.
bool ShowsSecondArrow() {
    if (!Help::instance) return false;
    // Matches `after`, not `before`, because the step is already on screen: level 25 at step 2
    // finds the row whose `after` is 2.
    for (const TutorialStep& row : TutorialSteps())
        if (row.level == Help::Level() && row.after == Help::instance->step) return row.look.secondArrow;
    return false;
}

}  // namespace

// ---- The step ----

void HelpPopup::Start() {
    SceneObject* pointer = arrow.get();
    if (!pointer || !ArrowLevel(Help::Level())) return;
    Nod(pointer);
    if (ShowsSecondArrow() && pointer->parent()) {
        SceneObject* parent = pointer->parent();
        // The second arrow is found by position alone, so it must directly follow the first among
        // its siblings.
        const size_t next = static_cast<size_t>(pointer->GetSiblingIndex() + 1);
        if (next < parent->childCount()) Nod(parent->GetChild(next));
    }
}

void HelpPopup::Nod(SceneObject* o) {
    // Turns the arrow's own down into its parent's axes: at 0 degrees the offset is (0, -36), at
    // 90 degrees it is (36, 0).
    const float turn = o->localRotation.z * 3.14159265f / 180.0f;
    const Vec3 down{std::sin(turn) * kArrowTravel, -std::cos(turn) * kArrowTravel, 0};
    world().tweens().MoveBy(
        o, down,
        {.name = "HelpArrow", .time = kArrowSeconds, .ease = Ease::EaseOutExpo, .loop = LoopType::Loop, .local = true});
}

void HelpPopup::NextButtonDown() { Swallow(true); }
void HelpPopup::SkipButtonDown() { Swallow(true); }
void HelpPopup::MaskDown() { Swallow(true); }
void HelpPopup::MaskUp() { Swallow(false); }

void HelpPopup::SkipButtonUp() {
    Swallow(false);
    if (Help* help = Help::instance.get()) {
        help->step = 0;
        help->SelfDisactive();
    }
}

void HelpPopup::NextButtonUp() {
    // Comes before the early returns, so the touch is freed even when no step follows.
    Swallow(false);
    Help* help = Help::instance.get();
    if (!help) return;
    const TutorialStep* row = FindTutorialStep(Help::Level(), help->step, StepShownBy::NextButton);
    if (!row || help->step != 1) return;
    help->CreateStep(*row, gameObject->parent());
    gameObject->SetActive(false);
}

// ---- Its controls ----

HelpPopup* HelpControl::Popup() const {
    for (SceneObject* o = gameObject; o; o = o->parent())
        if (auto* popup = o->GetComponent<HelpPopup>()) return popup;
    return nullptr;
}

void HelpControl::OnPointerDown() {
    HelpPopup* popup = Popup();
    if (!popup) return;
    held_ = true;
    switch (kind) {
        case Kind::Next:
            popup->NextButtonDown();
            break;
        case Kind::Skip:
            popup->SkipButtonDown();
            break;
        case Kind::Mask:
            popup->MaskDown();
            break;
    }
}

void HelpControl::Update() {
    if (!held_ || !world().input().pointer.released) return;
    // Cleared before the call below, which may hide this very step; a hold left set would fire a
    // second release later.
    held_ = false;
    HelpPopup* popup = Popup();
    if (!popup) {
        Swallow(false);
        return;
    }
    switch (kind) {
        case Kind::Next:
            popup->NextButtonUp();
            break;
        case Kind::Skip:
            popup->SkipButtonUp();
            break;
        case Kind::Mask:
            popup->MaskUp();
            break;
    }
}

void HelpControl::LetGoUnder(SceneObject* step) {
    if (!step) return;
    std::vector<HelpControl*> controls;
    step->GetComponentsInChildren(controls);
    for (HelpControl* control : controls)
        if (control->held_) {
            // Only a held control clears the flag, so hiding an idle step leaves another control's
            // hold alone.
            control->held_ = false;
            Swallow(false);
        }
}
