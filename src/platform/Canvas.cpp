/*
 * Converts between screen pixels and canvas units, and works out where an object lies on its
 * canvas. The conversions all rest on ScaleFactor, dividing by it on the way in and multiplying on
 * the way out. UiWorldPoint takes the centre found by CanvasRectOf through screen pixels and the
 * main camera into the world. Canvases join a shared list in Awake and leave it in OnDestroy.
 */
#include "platform/Canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Camera.h"
#include "platform/RectTransform.h"
#include "platform/SceneObject.h"

std::vector<Canvas*>& Canvas::Registry() {
    static std::vector<Canvas*> all;
    return all;
}

const std::vector<Canvas*>& Canvas::All() { return Registry(); }
void Canvas::Awake() { Registry().push_back(this); }
void Canvas::OnDestroy() { std::erase(Registry(), this); }

float Canvas::ScaleFactor(int w, int h) const {
    if (w <= 0 || h <= 0) return 1.0f;
    // Blending logarithms gives a geometric mean: against 720x1280, a 1440x1280 screen has logs 1
    // and 0, so at a match of 0.5 the scale is 2^0.5, about 1.41.
    const float lw = std::log2(w / referenceWidth), lh = std::log2(h / referenceHeight);
    return std::pow(2.0f, lw + (lh - lw) * matchWidthOrHeight);
}

Vec3 Canvas::Size(int w, int h) const {
    const float s = ScaleFactor(w, h);
    return {w / s, h / s, 0};
}

Vec3 Canvas::Size() const {
    const Camera* cam = Camera::main.get();
    return cam ? Size(cam->pixelWidth, cam->pixelHeight) : Vec3(referenceWidth, referenceHeight, 0);
}

Vec3 Canvas::ScreenToCanvas(Vec3 p, int w, int h) const {
    const float s = ScaleFactor(w, h);
    return {(p.x - w * 0.5f) / s, (p.y - h * 0.5f) / s, 0};
}

Vec3 Canvas::CanvasToScreen(Vec3 p, int w, int h) const {
    const float s = ScaleFactor(w, h);
    return {p.x * s + w * 0.5f, p.y * s + h * 0.5f, 0};
}

Canvas* CanvasOf(const SceneObject* obj) {
    for (const SceneObject* o = obj; o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

Vec3 UiWorldPoint(const SceneObject* obj) {
    const Canvas* canvas = CanvasOf(obj);
    const Camera* cam = Camera::main.get();
    if (!canvas || !cam) return obj->position();
    const Rect r = CanvasRectOf(obj);
    const Vec3 screen = canvas->CanvasToScreen({r.x, r.y, 0}, cam->pixelWidth, cam->pixelHeight);
    const Vec3 at = cam->ScreenToWorldPoint(screen);
    return {at.x, at.y, 0};
}

Rect CanvasRectOf(const SceneObject* obj) {
    const Canvas* canvas = CanvasOf(obj);
    return CanvasRectOf(obj, canvas ? canvas->Size() : Vec3(720.0f, 1280.0f, 0));
}

Rect CanvasRectOf(const SceneObject* obj, Vec3 canvasSize) {
    // The chain from the canvas down to obj, applied outermost first.
    const Canvas* canvas = CanvasOf(obj);
    Rect parent{0, 0, canvasSize.x, canvasSize.y};
    if (!canvas || obj == canvas->gameObject) return parent;
    std::vector<const SceneObject*> chain;
    for (const SceneObject* o = obj; o && o != canvas->gameObject; o = o->parent()) chain.push_back(o);
    Vec3 scale{1, 1, 1};
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const SceneObject* o = *it;
        const auto* rt = o->GetComponent<RectTransform>();
        const Vec3 anchor = rt ? rt->anchor : Vec3(0.5f, 0.5f, 0);
        Rect r;
        // The anchor counts from the parent's middle: in a parent 720 wide, anchor 1 adds 360. At
        // this point scale holds only the ancestors' scales, since an object's own scale must not
        // move its own centre.
        r.x = parent.x + (anchor.x - 0.5f) * parent.width + o->localPosition.x * scale.x;
        r.y = parent.y + (anchor.y - 0.5f) * parent.height + o->localPosition.y * scale.y;
        scale = Vec3::Scale(scale, o->localScale);
        if (rt && rt->stretch) {
            // The parent's width already contains the ancestors' scales, so only the object's own
            // is applied; the accumulated scale would count them twice.
            r.width = parent.width * o->localScale.x;
            r.height = parent.height * o->localScale.y;
        } else {
            // A plain object without a RectTransform has no size, so its children's anchors all
            // fall on its centre, but it still passes on its position and scale.
            r.width = rt ? rt->width * scale.x : 0;
            r.height = rt ? rt->height * scale.y : 0;
        }
        parent = r;
    }
    return parent;
}
