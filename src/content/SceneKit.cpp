/*
 * Turns names, sizes and colours into scene objects, building larger blocks from smaller ones:
 * Rect makes the object, Paint and Label give it a picture or text, ToyButton stacks these, and
 * IconButton reshapes a ToyButton. Parts are found again by child name ("Face", "Shine", "Label"),
 * so renaming one breaks the builders and callers that look it up. PopupCard has to run on a
 * popup's root before the close and stay buttons are added, since they fetch the Popup it
 * attaches. Behaviour is attached as handlers on m_OnClick, and movement as Animator clips or
 * tweens.
 */
#include "content/SceneKit.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "audio/BackgroundMusic.h"
#include "audio/SFXManager.h"
#include "content/MonetisationContent.h"
#include "content/Tuning.h"
#include "level/StageLoader.h"
#include "model/Configuration.h"
#include "platform/Canvas.h"
#include "platform/Ease.h"
#include "platform/EventSystem.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Resources.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "progress/CoreData.h"
#include "ui/AnimatedButton.h"
#include "ui/BackKey.h"
#include "ui/ComfortSettings.h"
#include "ui/DontDestroy.h"
#include "ui/Popup.h"

namespace kit {

namespace {
const char* const kAudioTemplates[] = {"Prefabs/Audio/SFXManager", "Prefabs/Audio/BGSoundFX",
                                       "Prefabs/Audio/SoundSettings"};
}  // namespace

// ---- objects every screen needs ----

void CreateEventSystem(World& world) {
    auto* events = world.CreateObject("EventSystem");
    events->AddComponent<EventSystem>();
    events->AddComponent<BackKey>();
    events->AddComponent<ComfortApplier>();
}

void CreateProcessObjects(World& world) {
    // Every screen carries its own copies so any can be started first; later copies remove themselves.
    auto* config = world.CreateObject("Configuration")->AddComponent<Configuration>();
    // The tuning is applied straight after the Configuration is created, before the objects below
    // exist, so none of them is set up ahead of the tuned values.
    ApplyTuning(*config);
    world.CreateObject("CoreData")->AddComponent<CoreData>();
    world.CreateObject("StageLoader")->AddComponent<StageLoader>();
    CreateMonetisationObjects(world);
    for (const char* path : kAudioTemplates) {
        const ObjectTemplate* tmpl = Resources::Template(path);
        // Looked up by their plain names; one kept from an earlier scene must not be doubled.
        if (!tmpl || world.Find(tmpl->name)) continue;
        SceneObject* obj = world.Instantiate(*tmpl);
        // The check above searches by this name. An instance left under another name would not be
        // found by the next screen and would be doubled.
        obj->name = tmpl->name;
        // The tune plays on through scene changes instead of starting over with every screen.
        if (obj->GetComponent<BackgroundMusic>()) obj->AddComponent<DontDestroy>();
    }
}

SceneObject* CreateMainCanvas(World& world) {
    auto* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    return canvas;
}

// ---- palette ----

Color Shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
// Moves each channel the fraction f of its way to white and keeps the alpha: 0 changes nothing, 1
// gives white. A red of 0.33 with f = 0.35 becomes 0.33 + 0.67 * 0.35, about 0.56.
Color Tint(Color c, float f) { return {c.r + (1 - c.r) * f, c.g + (1 - c.g) * f, c.b + (1 - c.b) * f, c.a}; }

// ---- building blocks ----

SceneObject* Rect(World& world, SceneObject* parent, const std::string& name, Vec3 pos, float w, float h, Vec3 anchor) {
    auto* o = world.CreateObject(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->width = w;
    rt->height = h;
    rt->anchor = anchor;
    o->localPosition = pos;
    return o;
}

// Sets no width or height; the stretch flag takes their place.
SceneObject* Stretched(World& world, SceneObject* parent, const std::string& name) {
    auto* o = world.CreateObject(name, parent);
    o->AddComponent<RectTransform>()->stretch = true;
    return o;
}

// Adds a new Image on each call, so call it once per object. A sprite keeps its proportions while
// a flat colour fills the rectangle; callers that want a sprite stretched change the returned
// image. Presses are not caught, so a picture on top of a button does not block it.
Image* Paint(SceneObject* o, Color color, const std::string& sprite) {
    auto* image = o->AddComponent<Image>();
    image->color = color;
    image->sprite.path = sprite;
    image->preserveAspect = !sprite.empty();
    image->raycastTarget = false;
    return image;
}

SceneObject* Block(World& world, SceneObject* parent, const std::string& name, Vec3 pos, float w, float h, Color c,
                   Vec3 anchor) {
    auto* o = Rect(world, parent, name, pos, w, h, anchor);
    Paint(o, c);
    return o;
}

Text* Label(World& world, SceneObject* parent, const std::string& name, const std::string& text, Vec3 pos, float w,
            float h, float size, Color color, float outline) {
    auto* o = Rect(world, parent, name, pos, w, h);
    auto* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->outline = outline;
    t->outlineColor = kInk;
    return t;
}

AnimationClip PressedClip(const std::string& next) {
    // A quick squash and back, so a press is felt before the click handlers run.
    return {0.18f,
            [](SceneObject& o, float p) {
                // Half a sine wave: the scale is 1 at p = 0, 0.9 at p = 0.5 and 1 again at p = 1.
                // It overwrites localScale, so a button given another scale would lose it on its
                // first press.
                const float s = 1.0f - 0.1f * std::sin(kPi * p);
                o.localScale = {s, s, 1};
            },
            next};
}

// The object itself carries the dark base, with the face, shine and label as children. Callers add
// their click handlers to the returned component and may reach the text through the child "Label".
AnimatedButton* ToyButton(World& world, SceneObject* parent, const std::string& name, const std::string& text, Vec3 pos,
                          float w, float h, Color face, float fontSize, Vec3 anchor) {
    constexpr float lift = 10;
    // One look for every button: rounded like the cards and pieces, a darker rim below the face.
    const float radius = std::min(h * 0.32f, 34.0f);
    auto* o = Rect(world, parent, name, pos, w, h, anchor);
    // Added directly instead of through Paint, which would turn raycastTarget off; this is the
    // picture that has to take the button's presses.
    auto* base = o->AddComponent<Image>();
    base->color = Shade(face, 0.68f);
    base->cornerRadius = radius;
    // With h = 104 the face is 90 high and raised by 5, so 12 of the base shows below it and only
    // 2 above, which gives the raised look.
    auto* top = Block(world, o, "Face", {0, lift / 2, 0}, w - 8, h - lift - 4, face);
    top->GetComponent<Image>()->cornerRadius = radius - 3;
    auto* shine = Block(world, top, "Shine", {0, (h - lift) * 0.22f, 0}, w - 30, (h - lift) * 0.28f, Tint(face, 0.35f));
    // Half of the shine's own height (0.28 / 2), so its ends are fully round.
    shine->GetComponent<Image>()->cornerRadius = (h - lift) * 0.14f;
    Label(world, o, "Label", text, {0, lift / 2, 0}, w - 16, h - lift, fontSize, kWhite, fontSize * 0.08f);
    auto* animator = o->AddComponent<Animator>();
    animator->clips["Pressed"] = PressedClip("Normal");
    return o->AddComponent<AnimatedButton>();
}

// Starts from a ToyButton and makes it round, so pressing and the raised face work the same way.
// The part lookups rely on ToyButton's child names.
AnimatedButton* IconButton(World& world, SceneObject* parent, const std::string& name, const std::string& icon,
                           Vec3 pos, float size, Color face, Vec3 anchor) {
    auto* button = ToyButton(world, parent, name, "", pos, size, size, face, 10, anchor);
    SceneObject* o = button->gameObject;
    for (const char* part : {"", "Face"}) {
        SceneObject* p = *part ? o->FindChild(part) : o;
        // A radius of half the size, 46 for a button of 92, turns the rounded block into a disc.
        if (auto* image = p ? p->GetComponent<Image>() : nullptr) image->cornerRadius = size / 2;
    }
    o->FindChild("Face")->FindChild("Shine")->SetActive(false);
    // The offset of 5 is half of ToyButton's lift, which centres the icon on the raised face
    // instead of on the base.
    Paint(Rect(world, o, "Icon", {0, 5, 0}, size * 0.62f, size * 0.62f), kWhite, "sprites/" + icon + ".svg");
    return button;
}

// Call it once and first on a popup's root. The Image is added without Paint, so it keeps catching
// presses and they do not fall through the card.
SceneObject& PopupCard(SceneObject& root, float w, float h) {
    auto* rect = root.AddComponent<RectTransform>();
    rect->width = w;
    rect->height = h;
    root.AddComponent<Image>()->sprite.path = "sprites/popup_card.svg";
    root.AddComponent<Popup>();
    AddPopupClips(root);
    return root;
}

Text* PopupRibbon(World& world, SceneObject* parent, const std::string& text, Vec3 pos, float scale) {
    auto* ribbon = Rect(world, parent, "Ribbon", pos, 520, 120);
    // Scaling the ribbon object takes the title along with it: at 1.05 the 520 becomes 546 wide.
    ribbon->localScale = {scale, scale, 1};
    Paint(ribbon, kWhite, "sprites/ribbon.svg");
    return Label(world, ribbon, "Title", text, {0, 10, 0}, 400, 84, 50, kWhite, 5);
}

// On a 600 by 640 card the centre lands at (270, 300), so the button of 92 overhangs the right
// edge by 16 and the top by 26. Unlike PopupCloseButton it adds no click handler; the caller has
// to supply one.
AnimatedButton* CloseCorner(World& world, SceneObject& card, float w, float h) {
    auto* close = IconButton(world, &card, "CloseButton", "close", {w / 2 - 30, h / 2 - 20, 0}, 92, kRed);
    close->gameObject->AddComponent<BackButton>();
    return close;
}

void AddPopupClips(SceneObject& popup) {
    auto* animator = popup.AddComponent<Animator>();
    animator->clips["Open"] = {0.35f, [](SceneObject& o, float p) {
                                   // EaseOutBack runs a little past 1 before it settles there,
                                   // which makes the card spring.
                                   const float s = Evaluate(Ease::EaseOutBack, p);
                                   o.localScale = {s, s, 1};
                               }};
    // As long as the dimmer's fade, so the two leave together.
    animator->clips["Close"] = {Popup::kFadeOutSeconds, [](SceneObject& o, float p) {
                                    // Starts slowly and speeds up: halfway through, the scale is
                                    // still 1 - 0.25 = 0.75.
                                    const float s = 1.0f - Evaluate(Ease::EaseInQuad, p);
                                    o.localScale = {s, s, 1};
                                }};
    animator->entryState = "Open";
}

AnimatedButton* PopupCloseButton(World& world, SceneObject& popup, Vec3 pos) {
    auto* close = ToyButton(world, &popup, "CloseButton", "X", pos, 92, 92, kRed, 48);
    // Fetched while building, so the Popup must already be on the object; without it a press would
    // only make the sound.
    Ref<Popup> p = popup.GetComponent<Popup>();
    close->m_OnClick.push_back(ClickSound);
    close->m_OnClick.push_back([p] {
        if (p) p->Close();
    });
    close->gameObject->AddComponent<BackButton>();
    return close;
}

// Rows go down from topY in steps of 130, leaving 12 between them: a topY of 260 gives 260, 130,
// 0, -130 and -260. The returned pointers refer to labels inside the popup and must not be used
// after it is gone.
std::array<PackageRow, 5> CoinPackageRows(World& world, SceneObject& popup, float topY,
                                          const std::function<void(int)>& buy) {
    std::array<PackageRow, 5> rows{};
    for (int k = 0; k < 5; ++k) {
        const std::string n = std::to_string(k + 1);
        auto* row = Rect(world, &popup, "Package" + n, {0, topY - k * 130.0f, 0}, 520, 118);
        Paint(row, kWhite, "sprites/shop_row.svg")->preserveAspect = false;
        Paint(Rect(world, row, "Coin", {-200, 0, 0}, 84, 84), kWhite,
              k < 2 ? "sprites/coin.svg" : "sprites/coin_pile.svg");
        rows[k].coins = Label(world, row, "Coin" + n, "0", {-70, 0, 0}, 170, 70, 44, kInk, 0);
        auto* button = ToyButton(world, row, "BuyProduct" + n + "Button", "$0", {150, 0, 0}, 190, 90, kGreen, 40);
        rows[k].price = button->gameObject->FindChild("Label")->GetComponent<Text>();
        // Each handler holds its own copy of `buy`, so the caller's function object may be
        // temporary, but whatever it refers to must outlast the buttons. Packages count from 1:
        // the top row, k = 0, buys 1.
        button->m_OnClick.push_back([buy, k] { buy(k + 1); });
    }
    return rows;
}

// Does nothing without an SFXManager, so buttons also work in a scene that has no sound.
void ClickSound() {
    if (SFXManager::instance) SFXManager::instance->ButtonClickAudio();
}

AnimatedButton* StayButton(World& world, SceneObject& popup, Vec3 pos) {
    auto* stay = ToyButton(world, &popup, "StayButton", "Stay", pos, 220, 104, kGreen, 44);
    stay->gameObject->AddComponent<BackButton>();
    stay->m_OnClick.push_back(ClickSound);
    Ref<Popup> p = popup.GetComponent<Popup>();
    // The popup is tested at press time, so a press after it has gone closes nothing.
    stay->m_OnClick.push_back([p] {
        if (p) p->Close();
    });
    return stay;
}

// The move is relative to where the object stands, in local space, so give it its final position
// before calling. It then swings between that place and `height` above it.
void Bob(World& world, SceneObject* o, float height, float seconds) {
    world.tweens().MoveBy(
        o, {0, height, 0},
        TweenArgs{
            .time = seconds, .ease = Ease::EaseInOutSine, .loop = LoopType::PingPong, .local = true, .ambient = true});
}

// Asks the file system on every call, so it suits building a scene rather than per-frame work. The
// path is relative to the asset root.
bool SpriteExists(const std::string& path) {
    return std::filesystem::exists(std::filesystem::path(Resources::AssetRoot()) / path);
}

SceneObject* Toy(World& world, SceneObject* parent, const std::string& piece, Vec3 pos, float size, Color fallback) {
    auto* o = Rect(world, parent, piece, pos, size, size);
    const std::string path = "sprites/" + piece + ".svg";
    const bool drawn = SpriteExists(path);
    // Existing art is painted white to show its own colours. Without art there is no path, so
    // Paint fills the full square with the fallback colour.
    Paint(o, drawn ? kWhite : fallback, drawn ? path : std::string());
    return o;
}

}  // namespace kit
