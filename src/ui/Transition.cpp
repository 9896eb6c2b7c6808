#include "ui/Transition.h"

#include <algorithm>

#include "model/Configuration.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace {
constexpr float kCoverWidth = 900, kCoverHeight = 1400;
// Above every scene's canvases, including ones the next scene creates after this one.
constexpr int kCoverSortingOrder = 1000;
}  // namespace

void Transition::LoadLevel(const std::string& scene, float duration, Color color) {
    World* world = World::Current();
    if (!world) return;
    SceneObject* obj = world->CreateObject("Transition");
    auto* transition = obj->AddComponent<Transition>();
    transition->StartRoutine(transition->RunFade(duration, scene, color));
    if (m_canvas) {
        obj->SetParent(m_canvas.get(), false);
        obj->SetAsLastSibling();
    }
}

void Transition::Awake() {
    SceneObject* canvasObject = world().CreateObject("TransitionCanvas");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->overlay = true;
    canvas->referenceWidth = 720;
    canvas->referenceHeight = 1280;
    canvas->matchWidthOrHeight = 0.5f;
    canvas->sortingLayerName = "On Top UI";
    canvas->sortingOrder = kCoverSortingOrder;
    m_canvas = canvasObject;
    world().DontDestroyOnLoad(canvasObject);
}

// The screen has faded out wholly before the loading picture comes, and the next one shows only
// after the picture has gone: through a cover not yet whole, the start popup was seen behind it.
float Transition::CoverAlpha(float progress) { return std::clamp(progress / kCoverShare, 0.0f, 1.0f); }
float Transition::PictureAlpha(float progress) {
    return std::clamp((progress - kCoverShare) / (1.0f - kCoverShare), 0.0f, 1.0f);
}

void Transition::SetAlphas(float progress, const Ref<Image>& picture) {
    if (m_overlay)
        if (auto* cover = m_overlay->GetComponent<Image>()) cover->color.a = CoverAlpha(progress);
    if (picture) picture->color.a = PictureAlpha(progress);
}

Routine Transition::RunFade(float duration, std::string scene, Color color) {
    // The cover canvas made with this component; a fade started meanwhile has its own.
    const Ref<SceneObject> canvas = m_canvas;

    // An image without a sprite draws its flat colour: our one-pixel texture of the cover colour.
    SceneObject* overlay = world().CreateObject("Background Layer", canvas.get());
    auto* cover = overlay->AddComponent<Image>();
    cover->color = color;
    cover->color.a = 0.0f;
    overlay->localScale = Vec3::one();
    auto* rect = overlay->AddComponent<RectTransform>();
    rect->width = kCoverWidth;
    rect->height = kCoverHeight;
    overlay->SetAsFirstSibling();
    m_overlay = overlay;

    Ref<Image> picture;
    if (const ObjectTemplate* loading = Resources::Template(Configuration::LoadingImage()))
        picture = world().Instantiate(*loading, canvas.get())->GetComponentInChildren<Image>();

    const float half = duration * 0.5f;
    float t = 0.0f;
    while (t < half) {
        t += world().deltaTime();
        SetAlphas(std::clamp(t / half, 0.0f, 1.0f), picture);
        co_await EndOfFrame();
    }
    SetAlphas(1.0f, nullptr);
    co_await EndOfFrame();

    world().LoadScene(scene);
    t = 0.0f;
    while (t < half) {
        t += world().deltaTime();
        SetAlphas(std::clamp(1.0f - t / half, 0.0f, 1.0f), picture);
        co_await EndOfFrame();
    }
    SetAlphas(0.0f, nullptr);
    co_await EndOfFrame();

    if (canvas) world().Destroy(canvas.get());
}
