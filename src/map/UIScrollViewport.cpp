/*
 * Turns pointer and wheel input into movement of the map's content and taps on level buttons.
 * Update handles a frame in order: wheel, new press, drag, release, then fling. A press sets the
 * tracking state the later steps depend on, and MoveContent is the one place here that shifts the
 * content and enforces its limits.
 */
#include "map/UIScrollViewport.h"

#include <algorithm>
#include <cmath>

#include "map/MapScene.h"
#include "map/UILevel.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/EventSystem.h"
#include "platform/RectTransform.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "ui/AnimatedButton.h"

namespace {
bool Within(const SceneObject* o, const SceneObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

// Screen pixels per canvas unit, by which a drag is divided: at scale 2, 20 pixels move the
// content 10 units.
float PixelsPerUnit(const SceneObject* o) {
    const Canvas* canvas = CanvasOf(o);
    const Camera* cam = Camera::main.get();
    return canvas ? canvas->ScaleFactor(cam ? cam->pixelWidth : 720, cam ? cam->pixelHeight : 1280) : 1.0f;
}
}  // namespace

void UIScrollViewport::Start() {
    if (auto* rect = gameObject->GetComponent<RectTransform>()) {
        rect->width = 720;
        rect->height = 1280;
    }
}

void UIScrollViewport::MoveContent(float dy) {
    if (!content) return;
    // The min keeps the lower bound at or below 0, as std::clamp requires; with no map the content
    // has practically no lower limit.
    const float lowest = map ? std::min(0.0f, map->lowestContentY) : -1e9f;
    const float y = content->localPosition.y + dy;
    const float kept = std::clamp(y, lowest, 0.0f);
    if (kept != y) velocity = 0;  // a fling stops at the ends
    content->localPosition.y = kept;
}

void UIScrollViewport::Update() {
    const InputState& in = world().input();
    const float scale = PixelsPerUnit(gameObject);
    const float dt = world().deltaTime();

    if (in.wheel != 0 && content) {
        // Only over the map itself: a wheel over an open popup is not for the map.
        const SceneObject* hit = EventSystem::RaycastUI(world(), in.pointer.screenPosition);
        if (!hit || Within(hit, gameObject)) {
            if (map) map->StopScrolling();
            velocity = 0;
            MoveContent(-in.wheel * kWheelStep);
        }
    }
    if (in.pointer.pressed) {
        const SceneObject* hit = EventSystem::RaycastUI(world(), in.pointer.screenPosition);
        tracking_ = hit && Within(hit, gameObject);
        dragging_ = false;
        pressedButton_ = nullptr;
        if (tracking_) {
            // A press on a gliding map stops it; it is not a tap on the level that slides by.
            const bool stoppedAFling = std::abs(velocity) > kStopFlingSpeed;
            velocity = 0;
            pressAt_ = lastAt_ = in.pointer.screenPosition;
            // The hit may be a child of the button, so the search climbs to the object that holds
            // the UILevel.
            for (const SceneObject* o = stoppedAFling ? nullptr : hit; o && o != gameObject; o = o->parent())
                if (o->GetComponent<UILevel>()) {
                    pressedButton_ = o->GetComponent<AnimatedButton>();
                    break;
                }
        }
    }
    if (tracking_ && (in.pointer.held || in.pointer.released)) {
        const Vec3 at = in.pointer.screenPosition;
        // Sideways and vertical travel add up: 7 across and 6 up make 13 pixels, over the limit of
        // 12, so a drag begins.
        if (!dragging_ && std::abs(at.y - pressAt_.y) + std::abs(at.x - pressAt_.x) > kDragStartPixels) {
            dragging_ = true;
            if (map) map->StopScrolling();
        }
        if (dragging_) {
            // Measured from the last frame, not from the press, so the content does not jump when
            // the drag begins.
            const float dy = (at.y - lastAt_.y) / scale;
            MoveContent(dy);
            // Follows the hand over the last few frames, so the fling goes on as the flick went.
            if (dt > 0) velocity = velocity * 0.5f + (dy / dt) * 0.5f;
        }
        lastAt_ = at;
    }
    if (tracking_ && in.pointer.released) {
        tracking_ = false;
        if (!dragging_) {
            velocity = 0;
            if (pressedButton_) pressedButton_->Press();
        }
        dragging_ = false;
        pressedButton_ = nullptr;
        return;
    }
    if (!tracking_ && velocity != 0 && dt > 0) {
        MoveContent(velocity * dt);
        // Exponential decay by elapsed time slows a fling alike at any frame rate; it never
        // reaches 0 by itself, hence the cut-off at 20.
        velocity *= std::exp(-kFlingDecay * dt);
        if (std::abs(velocity) < 20) velocity = 0;
    }
}
