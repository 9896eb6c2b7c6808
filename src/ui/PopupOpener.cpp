/*
 * Makes a popup from a template, hangs it under the canvas and opens it. The canvas is looked up
 * at Awake, and again at opening if it is still missing.
 */
#include "ui/PopupOpener.h"

#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "ui/Popup.h"

void PopupOpener::Awake() { FindCanvas(); }

void PopupOpener::FindCanvas() {
    SceneObject* canvasObject = world().Find("Canvas");
    m_canvas = canvasObject ? canvasObject->GetComponent<Canvas>() : nullptr;
}

SceneObject* PopupOpener::OpenPopup() {
    if (!popupPrefab) return nullptr;
    SceneObject* popup = world().Instantiate(*popupPrefab);
    popup->SetActive(true);
    popup->localScale = Vec3::zero();
    // The opener may have been created before the scene's canvas.
    if (!m_canvas) FindCanvas();
    if (m_canvas) popup->SetParent(m_canvas->gameObject, false);
    // Open must follow SetParent: it searches the popup's siblings for one to cover and uses its
    // sibling index to place the dimmer.
    if (auto* p = popup->GetComponent<Popup>()) p->Open();
    return popup;
}

std::pair<const ObjectTemplate*, SceneObject*> PopupOpener::opensLater() const {
    return {popupPrefab, m_canvas ? m_canvas->gameObject : world().Find("Canvas")};
}
