// Draws a picture at its object's place. Pictures are SVG files under assets/, rasterised by the
// window at its own pixel density; `size` is in world units.
#pragma once

#include <string>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Vec3.h"

struct Sprite {
    std::string path;  // relative to the asset folder, e.g. "sprites/bluebox.svg"
    float width = 1.0f, height = 1.0f;
    bool empty() const { return path.empty(); }
};

class SpriteRenderer : public Component {
public:
    Sprite sprite;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    Color color;
};

// Drawing order of the named layers, back to front; unknown names draw with "Default".
int SortingLayerIndex(const std::string& name);
