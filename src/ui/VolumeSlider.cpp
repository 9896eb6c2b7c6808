/*
 * Turns a press into a level and shows that level each frame. Pointer and keyboard presses both
 * end in Set, which rounds, clamps and reports; Update places the fill, knob and text from the
 * value alone.
 */
#include "ui/VolumeSlider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/RectTransform.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "platform/World.h"

void VolumeSlider::Set(float v) {
    // Twentieths keep the keyboard's quarters exact: 0.25 stays 0.25, where tenths would make it
    // 0.3.
    value = std::clamp(std::round(v * 20.0f) / 20.0f, 0.0f, 1.0f);
    if (onChange) onChange(value);
}

void VolumeSlider::OnPointerDown() {
    const auto& pointer = world().input().pointer;
    if (!pointer.pressed) {  // a focused slider pressed with Enter
        Set(value >= 0.999f ? 0.0f : std::min(1.0f, value + 0.25f));
        return;
    }
    const Canvas* canvas = CanvasOf(gameObject);
    const Camera* cam = Camera::main.get();
    if (!canvas) return;
    const int w = cam ? cam->pixelWidth : 720, h = cam ? cam->pixelHeight : 1280;
    const Vec3 at = canvas->ScreenToCanvas(pointer.screenPosition, w, h);
    const Rect r = CanvasRectOf(gameObject);
    if (r.width <= 0) return;
    // r.x is the track's centre: with centre 100 and width 300 the left end is -50, so a press at
    // 40 gives 90 / 300 = 0.3.
    Set(std::round((at.x - (r.x - r.width / 2)) / r.width * 10.0f) / 10.0f);
}

void VolumeSlider::Update() {
    const float along = trackWidth * value;
    if (fill) {
        if (auto* rt = fill->GetComponent<RectTransform>()) rt->width = std::max(along, 1.0f);
        fill->localPosition.x = -trackWidth / 2 + along / 2;
    }
    if (knob) knob->localPosition.x = -trackWidth / 2 + along;
    if (percent) percent->text = std::to_string(static_cast<int>(std::lround(value * 100))) + "%";
}
