// The bar's five buttons (a tile with the booster's picture, its stock on a badge or a buy sign
// when spent, the gold ring when armed) and the purchase popup each booster opens.
#include "content/BoosterContent.h"

#include <array>
#include <string>

#include "board/itemGrid.h"
#include "boosters/Booster.h"
#include "boosters/BoosterKinds.h"
#include "boosters/UI_Booster.h"
#include "content/SceneKit.h"
#include "platform/Ease.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "ui/AnimatedButton.h"
#include "ui/BackKey.h"
#include "ui/Popup.h"
#include "ui/PopupOpener.h"

using namespace kit;

namespace {
using kit::Rect;

// Takes the bare picture name, so "coin" becomes "sprites/coin.svg"; kind.picture must therefore
// hold neither folder nor extension.
std::string Svg(const char* name) { return std::string("sprites/") + name + ".svg"; }

const char* const kCoinShop = "Prefabs/Popups/ShopPopupMap";
const char* const kCoinShopPlay = "Prefabs/Popups/ShopPopupPlay";

// ---- the bar ---------------------------------------------------------------------------------

constexpr float kButton = 118;
// Centre to centre: 118 wide buttons keep a gap of 14, and five of them span 4 * 132 + 118 = 646
// of the shelf's 700.
constexpr float kPitch = 132;

// Spreads the shown buttons evenly from the middle, shows a spent booster's buy sign in place of
// its stock, and hides the shelf on levels before the first booster.
class BoosterBarLayout : public Component {
public:
    Ref<Booster> bar;
    // Works in two passes, because the middle of the row is known only once the shown buttons are
    // counted. It reads which buttons are active but never switches a button itself.
    void Update() override {
        Booster* b = bar.get();
        if (!b) return;
        // Gives null both for a button that is missing and for one that is switched off, so
        // neither takes a place in the row.
        auto shownButton = [b](const BoosterKind& kind) {
            SceneObject* button = b->Button(kind.type);
            return button && button->activeSelf() ? button : nullptr;
        };
        int count = 0;
        for (const BoosterKind& kind : InLevelBoosters()) {
            SceneObject* button = shownButton(kind);
            if (!button) continue;
            ++count;
            const Text* amount = b->Amount(kind.type);
            // The stock is read back from the label, so the text must be exactly "0" to count as
            // spent. A booster without a label counts as not spent and shows no buy sign.
            const bool spent = amount && amount->text == "0";
            // The badge is found as the label's direct parent; an extra object between the two in
            // BarButton would be hidden in its place.
            if (SceneObject* badge = amount ? amount->gameObject->parent() : nullptr) badge->SetActive(!spent);
            if (SceneObject* add = button->FindChild("Add")) add->SetActive(spent);
        }
        int k = 0;
        // Three shown buttons land at -132, 0 and 132, two at -66 and 66. This overwrites x on
        // each update, so a position set elsewhere does not last.
        for (const BoosterKind& kind : InLevelBoosters())
            if (SceneObject* button = shownButton(kind))
                button->localPosition.x = (static_cast<float>(k++) - (count - 1) * 0.5f) * kPitch;
        if (auto* shelf = gameObject->GetComponent<Image>()) shelf->color.a = count > 0 ? 1.0f : 0.0f;
    }
};

// The names given to the children are a contract: BoosterBarLayout looks up "Add", and
// BuildBoosterBar looks up "Active" and "Badge".
SceneObject* BarButton(World& world, SceneObject* parent, const BoosterKind& kind, float x) {
    auto* button = Rect(world, parent, kind.buttonName, {x, 6, 0}, kButton, kButton);
    auto* face = button->AddComponent<Image>();
    face->sprite.path = Svg("booster_slot");
    face->preserveAspect = true;
    Paint(Rect(world, button, "Icon", {0, 4, 0}, 84, 84), kWhite, Svg(kind.picture));
    auto* marker = Rect(world, button, "Active", {0, 0, 0}, kButton + 22, kButton + 22);
    Paint(marker, kWhite, Svg("booster_armed"));
    // The armed ring breathes, so an armed booster is seen at a glance.
    world.tweens().ScaleTo(marker, {1.07f, 1.07f, 1},
                           {.time = 0.45f, .ease = Ease::EaseInOutSine, .loop = LoopType::PingPong});
    marker->SetActive(false);
    auto* badge = Rect(world, button, "Badge", {42, -40, 0}, 50, 50);
    Paint(badge, kWhite, Svg("stock_badge"));
    // Named for its booster, so a driver's dump tells the five stocks apart.
    const std::string word = kind.buttonName;
    // Cuts the last six characters, the length of "Button", so a name such as "XButton" gives
    // "XAmount". A button name in the table has to keep that ending.
    Label(world, badge, word.substr(0, word.size() - 6) + "Amount", "0", {0, 1, 0}, 50, 44, 30, kWhite, 3);
    // Has the same place and size as the badge, since BoosterBarLayout shows one in place of the
    // other.
    auto* add = Rect(world, button, "Add", {42, -40, 0}, 50, 50);
    Paint(add, kWhite, Svg("add_sign"));
    add->SetActive(false);
    auto* animator = button->AddComponent<Animator>();
    animator->clips["Pressed"] = PressedClip("Normal");
    button->AddComponent<AnimatedButton>();
    return button;
}

// ---- the purchase popups -----------------------------------------------------------------------

constexpr Color kGold{1.0f, 0.77f, 0.24f, 1};

// One package: how many, and the price beside a coin.
AnimatedButton* PackageButton(World& world, SceneObject* parent, int package, int amount, Vec3 pos, Ref<Text>& cost) {
    auto* button = ToyButton(world, parent, "BuyPackage" + std::to_string(package) + "Button", "", pos, 230, 170,
                             package == 1 ? kGreen : kOrange, 40);
    Label(world, button->gameObject, "Amount", "x" + std::to_string(amount), {0, 38, 0}, 200, 60, 52, kWhite, 4);
    auto* price = Rect(world, button->gameObject, "Price", {0, -22, 0}, 200, 56);
    Paint(Rect(world, price, "Coin", {-52, 0, 0}, 48, 48), kWhite, Svg("coin"));
    // Writes straight into the caller's field, which is how UI_Booster gets hold of the label; the
    // "0" only stands until its Start shows the price.
    cost = Label(world, price, "Cost" + std::to_string(package), "0", {22, 0, 0}, 120, 52, 42, kWhite, 4);
    return button;
}

// Hands back a builder that captures only the booster's type; the kind is looked up again when the
// builder runs on a root object.
std::function<void(SceneObject&)> PurchasePopup(BOOSTER_TYPE type) {
    return [type](SceneObject& root) {
        World& world = *root.world();
        // The result is dereferenced unchecked, so the type must be one FindBooster knows;
        // RegisterBoosterTemplates passes types taken from AllBoosters.
        const BoosterKind& kind = *FindBooster(type);
        auto* rect = root.AddComponent<RectTransform>();
        rect->width = 620;
        rect->height = 700;
        root.AddComponent<Image>()->sprite.path = Svg("popup_card");
        auto* popup = root.AddComponent<Popup>();
        AddPopupClips(root);
        auto* shop = root.AddComponent<UI_Booster>();
        shop->booster = type;
        // Short of coins the player is shown a coin shop: the level's own for a booster of the bar.
        auto* coinShop = root.AddComponent<PopupOpener>();
        coinShop->popupPrefab = Resources::Template(kind.inLevel() ? kCoinShopPlay : kCoinShop);
        shop->shopPopup = coinShop;

        auto* ribbon = Rect(world, &root, "Ribbon", {0, 320, 0}, 560, 130);
        Paint(ribbon, kWhite, Svg("ribbon"));
        Label(world, ribbon, "Title", kind.title, {0, 10, 0}, 440, 84, 46, kWhite, 5);
        auto* icon = Rect(world, &root, "Picture", {0, 150, 0}, 190, 190);
        Paint(icon, kWhite, Svg(kind.picture));
        Bob(world, icon, 8, 1.2f);
        Label(world, &root, "Tells", kind.tells, {0, 30, 0}, 540, 90, 32, kInk);
        shop->purse = Label(world, &root, "Purse", "", {0, -45, 0}, 540, 44, 28, Shade(kInk, 1.2f));
        // The buy buttons end at -160 - 85 = -245 and this line starts at -290 + 25 = -265, so the
        // warning fits below them without covering a price.
        auto* shortOf = Label(world, &root, "NotEnoughCoins", "Not enough coins", {0, -290, 0}, 540, 50, 34, kRed, 2);
        shortOf->gameObject->SetActive(false);
        shop->notEnough = shortOf->gameObject;

        Ref<UI_Booster> self = shop;
        for (int package : {1, 2}) {
            // Has to be a reference: PackageButton assigns the label through it, and a copy would
            // leave the popup's own cost field empty.
            Ref<Text>& cost = package == 1 ? shop->cost1 : shop->cost2;
            auto* buy = PackageButton(world, &root, package, kind.Amount(package),
                                      {package == 1 ? -130.0f : 130.0f, -160, 0}, cost);
            // The package number is captured by value, so each button keeps its own after the loop
            // moves on.
            buy->m_OnClick.push_back([self, package] {
                if (!self) return;
                self->ButtonClickAudio();
                self->BuyButtonClick(package);
            });
        }
        auto* close = ToyButton(world, &root, "CloseButton", "X", {280, 320, 0}, 96, 96, kRed, 50);
        close->gameObject->AddComponent<BackButton>();
        Ref<Popup> p = popup;
        // Two handlers, each testing its own reference: the popup can still close when the
        // UI_Booster is gone.
        close->m_OnClick.push_back([self] {
            if (self) self->CloseButtonClick();
        });
        close->m_OnClick.push_back([p] {
            if (p) p->Close();
        });
    };
}

}  // namespace

// The table of kinds drives the wiring: each kind names, by pointers to members, the Booster
// fields that receive its button, ring, stock label and opener, and the method its click calls. An
// in-level kind added to the table needs those members in Booster.
Booster* BuildBoosterBar(World& world, SceneObject* canvas, itemGrid* board) {
    auto* shelf = kit::Rect(world, canvas, "BoosterBar", {0, 100, 0}, 700, 170, {0.5f, 0, 0});
    Paint(shelf, kWhite, Svg("booster_bar"))->preserveAspect = false;
    auto* bar = shelf->AddComponent<Booster>();
    bar->board = board;
    shelf->AddComponent<BoosterBarLayout>()->bar = bar;
    Ref<Booster> self = bar;
    const auto kinds = InLevelBoosters();
    for (size_t k = 0; k < kinds.size(); ++k) {
        const BoosterKind& kind = kinds[k];
        // The starting place as if every button were shown; BoosterBarLayout closes the gaps once
        // some are switched off.
        SceneObject* button = BarButton(
            world, shelf, kind, (static_cast<float>(k) - (static_cast<float>(kinds.size()) - 1) * 0.5f) * kPitch);
        bar->*kind.button = button;
        bar->*kind.marker = button->FindChild("Active");
        SceneObject* badge = button->FindChild("Badge");
        // Relies on the stock label being the first child BarButton gives the badge; anything
        // added before it would be taken instead.
        bar->*kind.amount = badge->GetChild(0)->GetComponent<Text>();
        auto* opener = button->AddComponent<PopupOpener>();
        // The template is looked up while the bar is built, so RegisterBoosterTemplates must have
        // run before the level scene is made.
        opener->popupPrefab = Resources::Template(kind.popupPath);
        bar->*kind.opener = opener;
        // Copied out of the table entry because the handler outlives this function and its local
        // list of kinds.
        auto click = kind.click;
        // The click only calls the Booster's method; opening the purchase popup is left to the
        // Booster, through the opener stored above.
        button->GetComponent<AnimatedButton>()->m_OnClick.push_back([self, click] {
            if (self) (self.get()->*click)();
        });
    }
    return bar;
}

// Goes through AllBoosters rather than the bar's list, so the begin boosters, which have no button
// here, get their purchase popup too.
void RegisterBoosterTemplates() {
    for (const BoosterKind& kind : AllBoosters()) {
        Resources::RegisterTemplate(kind.popupPath, PurchasePopup(kind.type));
    }
}
