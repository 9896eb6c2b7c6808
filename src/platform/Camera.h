// The orthographic camera: how much of the world the screen shows, and conversions between the two.
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Vec3.h"

class Camera : public Component {
public:
    static inline Ref<Camera> main;

    float orthographicSize = 5.0f;  // half the visible height, world units
    // Screen size in pixels; the backend keeps these current, headless keeps the reference size.
    int pixelWidth = 720, pixelHeight = 1280;

    float aspect() const { return pixelHeight > 0 ? float(pixelWidth) / float(pixelHeight) : 1.0f; }
    float pixelsPerUnit() const { return pixelHeight / (2.0f * orthographicSize); }
    // Screen pixels have their origin at the bottom left.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;

    void Awake() override {
        if (!main) main = this;
    }
};
