#include "platform/UiLayout.h"

#include <algorithm>
#include <tuple>

#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/SceneObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "platform/World.h"

namespace {
void Walk(SceneObject* o, Canvas* canvas, int w, int h, std::vector<UiElement>& out) {
    if (!o->activeSelf()) return;
    auto* image = o->GetComponent<Image>();
    auto* text = o->GetComponent<Text>();
    if ((image && image->enabled) || (text && text->enabled)) {
        Rect r = CanvasRectOf(o, canvas->Size(w, h));
        const float s = canvas->ScaleFactor(w, h);
        Vec3 c = canvas->CanvasToScreen({r.x, r.y, 0}, w, h);
        out.push_back({o, canvas, image && image->enabled ? image : nullptr, text && text->enabled ? text : nullptr,
                       Rect{c.x, c.y, r.width * s, r.height * s}, s, SortingLayerIndex(canvas->sortingLayerName),
                       canvas->sortingOrder});
    }
    for (size_t i = 0; i < o->childCount(); ++i) {
        SceneObject* child = o->GetChild(i);
        if (child->GetComponent<Canvas>()) continue;  // nested canvases are collected on their own
        Walk(child, canvas, w, h, out);
    }
}

void FindCanvases(SceneObject* o, std::vector<Canvas*>& out) {
    if (!o->activeSelf()) return;
    if (auto* c = o->GetComponent<Canvas>(); c && c->enabled) out.push_back(c);
    for (size_t i = 0; i < o->childCount(); ++i) FindCanvases(o->GetChild(i), out);
}
}  // namespace

std::vector<UiElement> CollectUi(const World& world, int w, int h) {
    std::vector<Canvas*> canvases;
    for (auto& r : world.roots()) FindCanvases(r.get(), canvases);
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return std::make_tuple(SortingLayerIndex(a->sortingLayerName), a->sortingOrder) <
               std::make_tuple(SortingLayerIndex(b->sortingLayerName), b->sortingOrder);
    });
    std::vector<UiElement> out;
    for (Canvas* c : canvases) Walk(c->gameObject, c, w, h, out);
    return out;
}
