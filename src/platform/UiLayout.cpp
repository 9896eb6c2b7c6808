#include "platform/UiLayout.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/SceneObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "platform/World.h"

namespace {
// What one canvas's elements share, worked out once per canvas rather than once per element.
struct CanvasFrame {
    Canvas* canvas;
    int w, h;
    float scale;
    int layer;
};

// The element's rectangle on the screen, in pixels from the bottom left.
Rect ScreenRectOf(const SceneObject* o, const CanvasFrame& f) {
    const Rect r = CanvasRectOf(o, f.canvas->Size(f.w, f.h));
    const Vec3 c = f.canvas->CanvasToScreen({r.x, r.y, 0}, f.w, f.h);
    return {c.x, c.y, r.width * f.scale, r.height * f.scale};
}

bool Apart(const Rect& a, const Rect& b) {
    return std::abs(a.x - b.x) > 0.5f * (std::abs(a.width) + std::abs(b.width)) ||
           std::abs(a.y - b.y) > 0.5f * (std::abs(a.height) + std::abs(b.height));
}

void Walk(SceneObject* o, const CanvasFrame& f, std::vector<UiElement>& out, const Rect* window = nullptr) {
    if (!o->activeSelf()) return;
    Image* image = nullptr;
    Text* text = nullptr;
    RectTransform* rt = nullptr;
    for (const auto& c : o->components()) {
        Component* k = c.get();
        if (!image)
            if ((image = dynamic_cast<Image*>(k))) continue;
        if (!text)
            if ((text = dynamic_cast<Text*>(k))) continue;
        if (!rt) rt = dynamic_cast<RectTransform*>(k);
    }
    std::optional<Rect> r;
    if (window && rt && !rt->stretch && rt->width > 0 && rt->height > 0) {
        r = ScreenRectOf(o, f);
        // A large picture (a tile of scenery) is looked at from three screens away, so the window
        // can have a coarse picture of it made before a fling brings it in.
        constexpr float kLargePixels = 32 * 1024, kAheadScreens = 3;
        const bool large = image && image->enabled && std::abs(r->width * r->height) >= kLargePixels;
        const float reach = 3 * r->height + (large ? 2 * kAheadScreens * float(f.h) : 0.0f);
        if (Apart({r->x, r->y, 3 * r->width, reach}, *window)) return;
    }
    if ((image && image->enabled) || (text && text->enabled)) {
        if (!r) r = ScreenRectOf(o, f);
        out.push_back({o, f.canvas, image && image->enabled ? image : nullptr, text && text->enabled ? text : nullptr,
                       *r, f.scale, f.layer, f.canvas->sortingOrder});
    }
    std::optional<Rect> own;
    if (rt && rt->cullsOutside) own = r ? *r : ScreenRectOf(o, f);
    for (size_t i = 0; i < o->childCount(); ++i) {
        SceneObject* child = o->GetChild(i);
        if (child->GetComponent<Canvas>()) continue;  // nested canvases are collected on their own
        Walk(child, f, out, own ? &*own : window);
    }
}

// Where an object comes in a depth-first walk of the scene: its sibling indices from the root down.
std::vector<int> TreePosition(const World& world, const SceneObject* o) {
    std::vector<int> path;
    for (; o; o = o->parent()) {
        if (o->parent()) {
            path.push_back(o->GetSiblingIndex());
            continue;
        }
        const auto& roots = world.roots();
        const auto it = std::find_if(roots.begin(), roots.end(), [o](const auto& r) { return r.get() == o; });
        path.push_back(static_cast<int>(it - roots.begin()));
    }
    std::reverse(path.begin(), path.end());
    return path;
}
}  // namespace

// Canvases in sorting layer and order; at a tie, in the order a walk of the scene meets them.
std::vector<UiElement> CollectUi(const World& world, int w, int h) {
    struct Found {
        Canvas* canvas;
        int layer, order;
        std::vector<int> at;
    };
    std::vector<Found> found;
    for (Canvas* c : Canvas::All())
        if (c->gameObject->world() == &world && c->enabled && c->gameObject->activeInHierarchy())
            found.push_back(
                {c, SortingLayerIndex(c->sortingLayerName), c->sortingOrder, TreePosition(world, c->gameObject)});
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return std::tie(a.layer, a.order, a.at) < std::tie(b.layer, b.order, b.at);
    });
    std::vector<Canvas*> canvases;
    for (const Found& f : found) canvases.push_back(f.canvas);
    std::vector<UiElement> out;
    for (Canvas* c : canvases)
        Walk(c->gameObject, {c, w, h, c->ScaleFactor(w, h), SortingLayerIndex(c->sortingLayerName)}, out);
    return out;
}
