#include "platform/EventSystem.h"

#include "platform/Camera.h"
#include "platform/Image.h"
#include "platform/SceneObject.h"
#include "platform/UiLayout.h"
#include "platform/World.h"

void EventSystem::Awake() {
    if (!current) current = this;
}

SceneObject* EventSystem::RaycastUI(const World& world, Vec3 screen) {
    const Camera* cam = Camera::main.get();
    const int w = cam ? cam->pixelWidth : 720, h = cam ? cam->pixelHeight : 1280;
    auto ui = CollectUi(world, w, h);
    for (auto it = ui.rbegin(); it != ui.rend(); ++it)
        if (it->image && it->image->raycastTarget && it->screenRect.Contains(screen)) return it->obj;
    return nullptr;
}

void EventSystem::Update() {
    pressOverUi_ = false;
    const auto& in = world().input();
    if (!in.pointer.pressed) return;
    SceneObject* hit = RaycastUI(world(), in.pointer.screenPosition);
    if (!hit) return;
    pressOverUi_ = true;
    // The press goes to the nearest handler at or above the picture (a button's label is its child).
    for (SceneObject* o = hit; o; o = o->parent()) {
        for (auto& c : o->components()) {
            if (auto* h = dynamic_cast<PointerDownHandler*>(c.get()); h && c->isActiveAndEnabled()) {
                h->OnPointerDown();
                return;
            }
        }
    }
}
