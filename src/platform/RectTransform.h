// Placement of a UI element inside its parent's rectangle, in canvas units (720 x 1280 reference).
// The anchor is a point of the parent's rectangle (0..1 each way); localPosition is measured from it.
#pragma once

#include "platform/Component.h"
#include "platform/Vec3.h"

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // centre and size
    bool Contains(Vec3 p) const {
        return p.x >= x - width / 2 && p.x <= x + width / 2 && p.y >= y - height / 2 && p.y <= y + height / 2;
    }
};

class RectTransform : public Component {
public:
    float width = 100, height = 100;
    Vec3 anchor{0.5f, 0.5f, 0};
    // Stretch to the parent's whole rectangle (backgrounds, dimmers) instead of a fixed size.
    bool stretch = false;
    // A window onto something larger (a scrolled page): what lies well outside its rectangle is
    // neither drawn nor pressed, and not even looked at. An element of the page counts as its
    // rectangle grown by its own size each way, which is where its children may reach.
    bool cullsOutside = false;
};

// The element's rectangle in its canvas's units, centre relative to the canvas centre, including the
// scales of the objects between it and the canvas. Objects without a RectTransform count as points.
Rect CanvasRectOf(const SceneObject* obj);
// The same for a canvas of the given size in its units (a screen other than the main camera's).
Rect CanvasRectOf(const SceneObject* obj, Vec3 canvasSize);
