#include "ui/Popup.h"

#include <vector>

#include "platform/Animator.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

void Popup::Open() {
    AddBackground();
    if (Popup* below = OpenPopupBelow()) {
        below->Cover(true);
        covering_ = below;
    }
}

// The last popup still open among this one's siblings before it: the one it opens over.
Popup* Popup::OpenPopupBelow() const {
    SceneObject* parent = gameObject->parent();
    if (!parent) return nullptr;
    Popup* below = nullptr;
    for (size_t k = 0; k < parent->childCount(); ++k) {
        SceneObject* o = parent->GetChild(k);
        if (o == gameObject) break;
        if (auto* p = o->GetComponent<Popup>(); p && !p->closing_ && o->activeSelf()) below = p;
    }
    return below;
}

void Popup::Cover(bool covered) {
    if (!covered) {
        for (const Ref<SceneObject>& o : hidden_)
            if (o) o->SetActive(true);
        hidden_.clear();
        return;
    }
    for (size_t k = 0; k < gameObject->childCount(); ++k) {
        SceneObject* o = gameObject->GetChild(k);
        for (const char* name : kChrome)
            if (o->name == name && o->activeSelf()) {
                o->SetActive(false);
                hidden_.push_back(o);
            }
    }
}

void Popup::AddBackground() {
    // An image without a sprite draws its flat colour: our one-pixel texture of the dim colour.
    SceneObject* background = world().CreateObject("PopupBackground");
    auto* image = background->AddComponent<Image>();
    image->color = backgroundColor;
    image->color.a = 0.0f;
    image->raycastTarget = dimBlocksPresses;
    // The colour's own alpha is the fade's full strength, so the dimmer ends as dark as asked.
    image->CrossFadeAlpha(backgroundColor.a, kFadeInSeconds);
    m_background = background;

    background->localScale = Vec3::one();
    auto* rect = background->AddComponent<RectTransform>();
    SceneObject* canvasObject = world().Find("Canvas");
    if (!canvasObject) return;
    if (const auto* canvas = canvasObject->GetComponent<Canvas>()) {
        const Vec3 size = canvas->Size();
        rect->width = size.x;
        rect->height = size.y;
    }
    rect->stretch = true;  // keeps covering the canvas when the window is resized
    background->SetParent(canvasObject, false);
    background->localPosition = Vec3::zero();
    // Taking the popup's place among the canvas's children puts the dimmer right behind it.
    if (gameObject->parent() == canvasObject) background->SetSiblingIndex(gameObject->GetSiblingIndex());
}

void Popup::Close() {
    if (closing_) return;  // one close per popup: a second would only restart its removal
    closing_ = true;
    if (covering_) covering_->Cover(false);
    covering_ = Ref<Popup>();
    // On its way out it takes no more presses, nor does its dimmer: the screen behind answers the
    // next tap at once instead of half a second later.
    std::vector<Image*> pictures;
    gameObject->GetComponentsInChildren(pictures);
    for (Image* picture : pictures) picture->raycastTarget = false;
    if (m_background)
        if (auto* image = m_background->GetComponent<Image>()) image->raycastTarget = false;
    if (auto* animator = gameObject->GetComponent<Animator>(); animator && animator->IsInState("Open"))
        animator->Play("Close");
    RemoveBackground();
    StartRoutine(RunPopupDestroy());
}

void Popup::RemoveBackground() {
    if (!m_background) return;
    if (auto* image = m_background->GetComponent<Image>()) image->CrossFadeAlpha(0.0f, kFadeOutSeconds);
}

Routine Popup::RunPopupDestroy() {
    co_await WaitSeconds(kDestroyDelay);
    if (m_background) world().Destroy(m_background.get());
    world().Destroy(gameObject);
}
