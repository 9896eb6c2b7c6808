// A rectangular mask on a scene object: sprites of its subtree are drawn only inside it, so pieces
// entering a board from above stay hidden until they cross its frame. The rectangle is in the
// object's local units around `center`; nested masks intersect.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/RectTransform.h"
#include "platform/Vec3.h"

class SceneObject;

class ClipRect : public Component {
public:
    Vec3 center;
    float width = 0, height = 0;
    // The sorting layers it masks; empty masks every sprite. A board masks its pieces, not its frame.
    std::vector<std::string> layers;

    bool Masks(const std::string& sortingLayer) const;
};

// The world rectangle (centre and size) that clips `obj`'s sprites, or nothing when no mask holds it.
// Rotations are ignored: a mask is meant for boards and panels that stay upright.
std::optional<Rect> WorldClipOf(const SceneObject* obj);
// Whether a sprite of `obj` on `sortingLayer` would show at a world point: inside every mask above
// it that masks that layer.
bool ClipShows(const SceneObject* obj, const std::string& sortingLayer, Vec3 worldPoint);
