/*
 * Turns the frame's pointer and keyboard input into presses on UI handlers. Update first clears
 * the frame's flags, then drops or steps the focus, handles confirm, places the focus bands and
 * last routes the pointer press. Pointer and keyboard share the list from CollectUi and the same
 * ray test, so Tab reaches only what a press could reach. The flags describe the latest Update, so
 * code that reads them for this frame must run after it.
 */
#include "platform/EventSystem.h"

#include <algorithm>

#include "platform/Camera.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/SceneObject.h"
#include "platform/UiLayout.h"
#include "platform/World.h"

// The first system to wake becomes current; a later one does not replace it while it is set.
void EventSystem::Awake() {
    if (!current) current = this;
}

SceneObject* EventSystem::RaycastUI(const World& world, Vec3 screen) {
    const Camera* cam = Camera::main.get();
    const int w = cam ? cam->pixelWidth : 720, h = cam ? cam->pixelHeight : 1280;
    auto ui = CollectUi(world, w, h);
    // The list is in drawing order, so walking it backwards meets the top-most picture first.
    for (auto it = ui.rbegin(); it != ui.rend(); ++it)
        if (it->image && it->image->raycastTarget && it->screenRect.Contains(screen)) return it->obj;
    return nullptr;
}

namespace {
// A disabled handler is passed over and the climb goes on, so a press may land on an enabled one
// further up.
PointerDownHandler* HandlerAtOrAbove(SceneObject* hit) {
    for (SceneObject* o = hit; o; o = o->parent())
        for (auto& c : o->components())
            if (auto* h = dynamic_cast<PointerDownHandler*>(c.get()); h && c->isActiveAndEnabled()) return h;
    return nullptr;
}

// The same walk as HandlerAtOrAbove, giving the object instead of the handler. Keep the two tests
// alike, since Focusable and Update use them as a pair.
SceneObject* HandlerObject(SceneObject* hit) {
    for (SceneObject* o = hit; o; o = o->parent())
        for (auto& c : o->components())
            if (dynamic_cast<PointerDownHandler*>(c.get()) && c->isActiveAndEnabled()) return o;
    return nullptr;
}
}  // namespace

std::vector<SceneObject*> EventSystem::Focusable(const World& world) {
    const Camera* cam = Camera::main.get();
    const int w = cam ? cam->pixelWidth : 720, h = cam ? cam->pixelHeight : 1280;
    std::vector<SceneObject*> out;
    for (const UiElement& el : CollectUi(world, w, h)) {
        if (!el.image || !el.image->raycastTarget) continue;
        SceneObject* owner = HandlerObject(el.obj);
        // A label that takes presses resolves to the button above it; without this check that
        // button would be listed twice.
        if (owner != el.obj) continue;  // a button is focused as a whole, by its own picture
        if (const PointerDownHandler* h = HandlerAtOrAbove(owner); h && !h->Focusable()) continue;
        // Only what a finger could press now: nothing (a popup's dimmer) lies over its centre.
        if (HandlerObject(RaycastUI(world, {el.screenRect.x, el.screenRect.y, 0})) != owner) continue;
        out.push_back(owner);
    }
    return out;
}

void EventSystem::StepFocus(int step) {
    const auto candidates = Focusable(world());
    if (candidates.empty()) {
        focused_ = nullptr;
        return;
    }
    int at = -1;
    for (size_t k = 0; k < candidates.size(); ++k)
        if (candidates[k] == focused_.get()) at = static_cast<int>(k);
    const int n = static_cast<int>(candidates.size());
    // With nothing focused, or a focus no longer listed, Tab starts at the first and Shift+Tab at
    // the last. Otherwise it wraps both ways: the extra + n is needed because % keeps the sign, so
    // from 0 of 4 a step of -1 gives -1, then 3.
    at = at < 0 ? (step > 0 ? 0 : n - 1) : ((at + step) % n + n) % n;
    focused_ = candidates[static_cast<size_t>(at)];
}

namespace {
SceneObject* FocusBand(World& world, const char* name, Color color) {
    SceneObject* band = world.CreateObject(name);
    band->AddComponent<RectTransform>();
    auto* image = band->AddComponent<Image>();
    image->color = color;
    // The bands reach beyond the button, so a press on their rim would otherwise count as a press
    // on the UI.
    image->raycastTarget = false;
    return band;
}

// Right behind `target` (or behind `before`), `margin` larger, wherever the button moves or springs.
void PlaceBand(SceneObject* band, SceneObject* target, SceneObject* before, float margin) {
    // Sibling order and the local values copied below match the target's only under the same
    // parent.
    if (band->parent() != target->parent()) band->SetParent(target->parent(), false);
    band->SetActive(true);
    const int index = before->GetSiblingIndex();
    // Taking the band out from below shifts `before` down by one: with the band at 2 and `before`
    // at 5, index 4 lands right behind it. Coming from above nothing shifts, so the band takes 5
    // and pushes `before` to 6.
    if (band->GetSiblingIndex() != index - 1)
        band->SetSiblingIndex(band->GetSiblingIndex() < index ? index - 1 : index);
    // Used without a null check: PlaceGlow has already turned away targets that have no
    // RectTransform.
    const auto* rt = target->GetComponent<RectTransform>();
    auto* own = band->GetComponent<RectTransform>();
    own->anchor = rt->anchor;
    own->width = rt->width + margin;
    own->height = rt->height + margin;
    band->localPosition = target->localPosition;
    band->localScale = target->localScale;
    band->localRotation = target->localRotation;
    band->GetComponent<Image>()->cornerRadius = std::min(own->width, own->height) * 0.4f;
}
}  // namespace

void EventSystem::PlaceGlow() {
    SceneObject* target = focused_.get();
    // Only the bands are hidden here; the focus itself stays, so they return if the target becomes
    // active again.
    if (!target || !target->activeInHierarchy() || !target->GetComponent<RectTransform>()) {
        if (glow_) glow_->SetActive(false);
        if (ring_) ring_->SetActive(false);
        return;
    }
    // A bright band inside a dark one, so the focus shows on every colour.
    if (!glow_) glow_ = FocusBand(world(), "FocusGlow", {1.0f, 0.93f, 0.45f, 1.0f});
    if (!ring_) ring_ = FocusBand(world(), "FocusRing", {0.15f, 0.08f, 0.25f, 0.95f});
    // The margin is split between both sides: 22 shows 11 units of glow, and 36 puts the ring's
    // edge at 18, leaving 7 dark units visible. The glow goes first because the ring is ordered
    // behind it.
    PlaceBand(glow_.get(), target, target, 22);
    PlaceBand(ring_.get(), target, glow_.get(), 36);
}

void EventSystem::Update() {
    pressOverUi_ = false;
    confirmTaken_ = false;
    const auto& in = world().input();
    // Runs before the Tab step, so a Tab in the same frame as a press starts afresh.
    if (in.pointer.pressed || in.keys.moveX || in.keys.moveY) focused_ = nullptr;
    if (in.keys.focusStep) StepFocus(in.keys.focusStep);
    if (in.keys.confirm && focused_) {
        // The list is built again because a popup may have covered the button since it was
        // focused.
        if (auto candidates = Focusable(world());
            std::find(candidates.begin(), candidates.end(), focused_.get()) != candidates.end()) {
            // Set before the handler runs, so code it calls already sees the key as taken.
            confirmTaken_ = true;
            if (PointerDownHandler* h = HandlerAtOrAbove(focused_.get())) h->OnPointerDown();
        } else {
            focused_ = nullptr;  // covered or gone since: Enter goes to the board
        }
    }
    // Comes after the confirm press, whose handler may have hidden or moved the button.
    PlaceGlow();
    if (!in.pointer.pressed) return;
    SceneObject* hit = RaycastUI(world(), in.pointer.screenPosition);
    if (!hit) return;
    // Set even if no handler is found below: a plain picture that takes presses still keeps them
    // from the board.
    pressOverUi_ = true;
    // The press goes to the nearest handler at or above the picture (a button's label is its child).
    for (SceneObject* o = hit; o; o = o->parent()) {
        for (auto& c : o->components()) {
            if (auto* h = dynamic_cast<PointerDownHandler*>(c.get()); h && c->isActiveAndEnabled()) {
                h->OnPointerDown();
                // Leaves at once: one press goes to one handler, which may have changed the
                // component list being walked.
                return;
            }
        }
    }
}
