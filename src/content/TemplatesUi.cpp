// Interface pieces: the gold star, the picture behind a scene change; the tutorial steps come
// from TemplatesHelp.cpp.
#include "content/TemplateKit.h"
#include "model/Configuration.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

using namespace kit;

namespace {


// The star flies across the board in world space (a sprite) and fills the progress bar's star
// marks on the canvas (an image); both read their picture from here.
void GoldStar(SceneObject& o) {
    const Sprite sprite = Picture("star_gold", 0.6f, 0.6f);
    AddSprite(o, sprite, "On Top UI");
    auto* rt = o.AddComponent<RectTransform>();
    rt->width = rt->height = 80;
    o.AddComponent<Image>()->sprite = sprite;
}

// Covers the whole canvas while a scene changes.
void LoadingPicture(SceneObject& o) {
    o.AddComponent<RectTransform>()->stretch = true;
    auto* image = o.AddComponent<Image>();
    image->sprite = Picture("loading", 720, 1280);
    image->raycastTarget = true;  // nothing under it takes a press while the scene changes
}

const Entry kUi[] = {
    {&Configuration::StarGold, GoldStar},
    {&Configuration::LoadingImage, LoadingPicture},
};

}  // namespace

void RegisterHelpTemplates();  // TemplatesHelp.cpp

void RegisterUiTemplates() {
    Register(kUi);
    RegisterHelpTemplates();
}
