// The orthographic camera: how much of the world the screen shows, and conversions between the two.
#pragma once

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Vec3.h"

class Camera : public Component {
public:
    static inline Ref<Camera> main;

    float orthographicSize = 5.0f;  // half the visible height, world units
    // When set, a narrow screen shows more height so that at least this much width (world units) fits,
    // such as the 9-column board and its margins on a tall phone. 0 keeps orthographicSize as it is.
    float minVisibleWidth = 0.0f;
    // Screen size in pixels; the backend keeps these current, headless keeps the reference size.
    int pixelWidth = 720, pixelHeight = 1280;
    // What a window shows around the game where its shape is not the game's (and no canvas covers it).
    Color backgroundColor{38.0f / 255.0f, 30.0f / 255.0f, 66.0f / 255.0f, 1};

    float aspect() const { return pixelHeight > 0 ? float(pixelWidth) / float(pixelHeight) : 1.0f; }
    // Half the height actually shown: orthographicSize, grown when minVisibleWidth asks for more.
    float visibleHalfHeight() const {
        const float a = aspect();
        return minVisibleWidth > 0 && a > 0 && minVisibleWidth / (2.0f * a) > orthographicSize
                   ? minVisibleWidth / (2.0f * a)
                   : orthographicSize;
    }
    float pixelsPerUnit() const { return pixelHeight / (2.0f * visibleHalfHeight()); }
    // Screen pixels have their origin at the bottom left.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;

    void Awake() override {
        if (!main) main = this;
    }
};
