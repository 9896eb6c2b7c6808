/*
 * Works out which part of the world the masks above an object leave visible. Both queries climb
 * the parent chain and turn each enabled mask into a world rectangle: WorldClipOf intersects them
 * into one, while ClipShows tests a single point and skips masks that don't cover the sorting
 * layer.
 */
#include "platform/ClipRect.h"

#include <algorithm>
#include <cmath>

#include "platform/SceneObject.h"

namespace {
Rect WorldRectOf(const SceneObject& o, const ClipRect& clip) {
    const Vec3 scale = o.lossyScale();
    const Vec3 c = o.TransformPoint(clip.center);
    // A mirrored object has a negative scale; the size must stay positive for the edge arithmetic
    // in Intersect.
    return {c.x, c.y, std::abs(clip.width * scale.x), std::abs(clip.height * scale.y)};
}

Rect Intersect(const Rect& a, const Rect& b) {
    const float left = std::max(a.x - a.width / 2, b.x - b.width / 2);
    const float right = std::min(a.x + a.width / 2, b.x + b.width / 2);
    const float bottom = std::max(a.y - a.height / 2, b.y - b.height / 2);
    const float top = std::min(a.y + a.height / 2, b.y + b.height / 2);
    // Masks that don't overlap give an empty rectangle, not a negative size. Spans -5..5 and 1..7
    // give left 1, width 4 and centre 3.
    const float w = std::max(0.0f, right - left), h = std::max(0.0f, top - bottom);
    return {left + w / 2, bottom + h / 2, w, h};
}
}  // namespace

bool ClipRect::Masks(const std::string& sortingLayer) const {
    return layers.empty() || std::find(layers.begin(), layers.end(), sortingLayer) != layers.end();
}

std::optional<Rect> WorldClipOf(const SceneObject* obj) {
    std::optional<Rect> out;
    for (const SceneObject* o = obj; o; o = o->parent()) {
        const auto* clip = o->GetComponent<ClipRect>();
        if (!clip || !clip->enabled) continue;
        const Rect r = WorldRectOf(*o, *clip);
        out = out ? Intersect(*out, r) : r;
    }
    return out;
}

bool ClipShows(const SceneObject* obj, const std::string& sortingLayer, Vec3 p) {
    for (const SceneObject* o = obj; o; o = o->parent()) {
        const auto* clip = o->GetComponent<ClipRect>();
        if (!clip || !clip->enabled || !clip->Masks(sortingLayer)) continue;
        const Rect r = WorldRectOf(*o, *clip);
        if (r.width <= 0 || r.height <= 0 || !r.Contains(p)) return false;
    }
    return true;
}
