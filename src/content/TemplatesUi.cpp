// Interface pieces: the gold star, the picture behind a scene change, the notice of a save that
// failed; the tutorial steps come from TemplatesHelp.cpp.
#include "content/SceneKit.h"
#include "content/TemplateKit.h"
#include "model/Configuration.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "progress/SaveNotice.h"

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

// A pill near the top of the screen, over every canvas but the fade, that takes no press.
void SaveNoticeCard(SceneObject& root) {
    World& world = *root.world();
    auto* canvas = root.AddComponent<Canvas>();
    canvas->sortingLayerName = "On Top UI";
    canvas->sortingOrder = 950;
    auto* notice = root.AddComponent<SaveNotice>();
    auto* pill = kit::Rect(world, &root, "SaveNoticePill", {0, -150, 0}, 560, 76, {0.5f, 1, 0});
    Paint(pill, kWhite, "sprites/hud_pill.svg")->preserveAspect = false;
    notice->line = Label(world, pill, "SaveNoticeText", "", {0, 2, 0}, 500, 50, 28, kWhite, 0);
}

const Entry kUi[] = {
    {&Configuration::StarGold, GoldStar},
    {&Configuration::LoadingImage, LoadingPicture},
};

}  // namespace

void RegisterHelpTemplates();  // TemplatesHelp.cpp

void RegisterUiTemplates() {
    Register(kUi);
    Resources::RegisterTemplate(SaveNotice::kTemplate, SaveNoticeCard);
    RegisterHelpTemplates();
}
