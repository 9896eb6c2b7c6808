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
#include "progress/CoreData.h"
#include "ui/AnimatedButton.h"
#include "ui/BackKey.h"
#include "ui/Popup.h"
#include "ui/PopupOpener.h"

using namespace kit;

namespace {
using kit::Rect;

std::string Svg(const char* name) { return std::string("sprites/") + name + ".svg"; }

const char* const kCoinShop = "Prefabs/Popups/ShopPopupMap";
const char* const kCoinShopPlay = "Prefabs/Popups/ShopPopupPlay";

// How each booster looks and is named to the player.
struct Look {
    BOOSTER_TYPE type;
    const char* picture;
    const char* title;
    const char* tells;
};
constexpr std::array<Look, kBoosterKinds> kLooks = {{
    {BOOSTER_TYPE::SINGLE_BREAKER, "booster_single", "Single Breaker", "Clears any one piece"},
    {BOOSTER_TYPE::ROW_BREAKER, "booster_row", "Row Breaker", "Clears a whole row"},
    {BOOSTER_TYPE::COLUMN_BREAKER, "booster_column", "Column Breaker", "Clears a whole column"},
    {BOOSTER_TYPE::RAINBOW_BREAKER, "booster_rainbow", "Rainbow", "Clears every piece of one colour"},
    {BOOSTER_TYPE::OVEN_BREAKER, "booster_oven", "Oven", "Swaps any two pieces"},
    {BOOSTER_TYPE::BEGIN_FIVE_MOVES, "booster_moves", "+5 Moves", "Start the level with 5 extra moves"},
    {BOOSTER_TYPE::BEGIN_RAINBOW_BREAKER, "colorcone", "Colour Cone", "Start with a colour cone on the board"},
    {BOOSTER_TYPE::BEGIN_BOMB_BREAKER, "generic_bomb", "Bomb Start", "Start with a bomb on the board"},
}};

const Look& LookOf(BOOSTER_TYPE type) {
    for (const Look& look : kLooks)
        if (look.type == type) return look;
    return kLooks[0];
}

// ---- the bar ---------------------------------------------------------------------------------

constexpr float kButton = 118;
constexpr float kPitch = 132;

// Spreads the shown buttons evenly from the middle, shows a spent booster's buy sign in place of
// its stock, and hides the shelf on levels before the first booster.
class BoosterBarLayout : public Component {
public:
    Ref<Booster> bar;
    void Update() override {
        Booster* b = bar.get();
        if (!b) return;
        std::array<SceneObject*, 5> shown{};
        int count = 0;
        for (int k = 0; k < 5; ++k) {
            const BOOSTER_TYPE type = AllBoosters()[k]->type;
            SceneObject* button = b->Button(type);
            if (!button || !button->activeSelf()) continue;
            shown[static_cast<size_t>(count++)] = button;
            const Text* amount = b->Amount(type);
            const bool spent = amount && amount->text == "0";
            if (SceneObject* badge = amount ? amount->gameObject->parent() : nullptr) badge->SetActive(!spent);
            if (SceneObject* add = button->FindChild("Add")) add->SetActive(spent);
        }
        for (int k = 0; k < count; ++k)
            shown[static_cast<size_t>(k)]->localPosition.x = (static_cast<float>(k) - (count - 1) * 0.5f) * kPitch;
        if (auto* shelf = gameObject->GetComponent<Image>()) shelf->color.a = count > 0 ? 1.0f : 0.0f;
    }
};

struct BarSlot {
    BOOSTER_TYPE type;
    void (Booster::*click)();
};
constexpr std::array<BarSlot, 5> kBarSlots = {{
    {BOOSTER_TYPE::SINGLE_BREAKER, &Booster::SingleBoosterClick},
    {BOOSTER_TYPE::ROW_BREAKER, &Booster::RowBoosterClick},
    {BOOSTER_TYPE::COLUMN_BREAKER, &Booster::ColumnBoosterClick},
    {BOOSTER_TYPE::RAINBOW_BREAKER, &Booster::RainbowBoosterClick},
    {BOOSTER_TYPE::OVEN_BREAKER, &Booster::OvenBoosterClick},
}};

struct BarFields {
    Ref<SceneObject> Booster::*button;
    Ref<SceneObject> Booster::*active;
    Ref<Text> Booster::*amount;
    Ref<PopupOpener> Booster::*popup;
};
constexpr std::array<BarFields, 5> kBarFields = {{
    {&Booster::singleBooster, &Booster::singleActive, &Booster::singleAmount, &Booster::singleBoosterPopup},
    {&Booster::rowBooster, &Booster::rowActive, &Booster::rowAmount, &Booster::rowBoosterPopup},
    {&Booster::columnBooster, &Booster::columnActive, &Booster::columnAmount, &Booster::columnBoosterPopup},
    {&Booster::rainbowBooster, &Booster::rainbowActive, &Booster::rainbowAmount, &Booster::rainbowBoosterPopup},
    {&Booster::ovenBooster, &Booster::ovenActive, &Booster::ovenAmount, &Booster::ovenBoosterPopup},
}};

SceneObject* BarButton(World& world, SceneObject* parent, const BoosterKind& kind, float x) {
    auto* button = Rect(world, parent, kind.buttonName, {x, 6, 0}, kButton, kButton);
    auto* face = button->AddComponent<Image>();
    face->sprite.path = Svg("booster_slot");
    face->preserveAspect = true;
    Paint(Rect(world, button, "Icon", {0, 4, 0}, 84, 84), kWhite, Svg(LookOf(kind.type).picture));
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
    Label(world, badge, word.substr(0, word.size() - 6) + "Amount", "0", {0, 1, 0}, 50, 44, 30, kWhite, 3);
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
    cost = Label(world, price, "Cost" + std::to_string(package), "0", {22, 0, 0}, 120, 52, 42, kWhite, 4);
    return button;
}

std::function<void(SceneObject&)> PurchasePopup(BOOSTER_TYPE type) {
    return [type](SceneObject& root) {
        World& world = *root.world();
        const BoosterKind& kind = *FindBooster(type);
        const Look& look = LookOf(type);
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
        Label(world, ribbon, "Title", look.title, {0, 10, 0}, 440, 84, 46, kWhite, 5);
        auto* icon = Rect(world, &root, "Picture", {0, 150, 0}, 190, 190);
        Paint(icon, kWhite, Svg(look.picture));
        Bob(world, icon, 8, 1.2f);
        Label(world, &root, "Tells", look.tells, {0, 30, 0}, 540, 90, 32, kInk);
        const int coins = CoreData::instance ? CoreData::instance->GetPlayerCoin() : 0;
        Label(world, &root, "Purse", "You have " + std::to_string(coins) + " coins", {0, -45, 0}, 540, 44, 28,
              Shade(kInk, 1.2f));
        auto* shortOf = Label(world, &root, "NotEnoughCoins", "Not enough coins", {0, -290, 0}, 540, 50, 34, kRed, 2);
        shortOf->gameObject->SetActive(false);

        Ref<UI_Booster> self = shop;
        Ref<SceneObject> warn = shortOf->gameObject;
        for (int package : {1, 2}) {
            Ref<Text>& cost = package == 1 ? shop->cost1 : shop->cost2;
            auto* buy = PackageButton(world, &root, package, kind.Amount(package),
                                      {package == 1 ? -130.0f : 130.0f, -160, 0}, cost);
            buy->m_OnClick.push_back([self, warn, package] {
                if (!self) return;
                const bool couldPay = !CoreData::instance || !FindBooster(self->booster) ||
                                      CoreData::instance->GetPlayerCoin() >= FindBooster(self->booster)->Price(package);
                self->ButtonClickAudio();
                self->BuyButtonClick(package);
                if (!couldPay && warn) warn->SetActive(true);
            });
        }
        auto* close = ToyButton(world, &root, "CloseButton", "X", {280, 320, 0}, 96, 96, kRed, 50);
        close->gameObject->AddComponent<BackButton>();
        Ref<Popup> p = popup;
        close->m_OnClick.push_back([self] {
            if (self) self->CloseButtonClick();
        });
        close->m_OnClick.push_back([p] {
            if (p) p->Close();
        });
    };
}

}  // namespace

Booster* BuildBoosterBar(World& world, SceneObject* canvas, itemGrid* board) {
    auto* shelf = kit::Rect(world, canvas, "BoosterBar", {0, 100, 0}, 700, 170, {0.5f, 0, 0});
    Paint(shelf, kWhite, Svg("booster_bar"))->preserveAspect = false;
    auto* bar = shelf->AddComponent<Booster>();
    bar->board = board;
    shelf->AddComponent<BoosterBarLayout>()->bar = bar;
    Ref<Booster> self = bar;
    for (size_t k = 0; k < kBarSlots.size(); ++k) {
        const BoosterKind& kind = *FindBooster(kBarSlots[k].type);
        SceneObject* button = BarButton(world, shelf, kind, (static_cast<float>(k) - 2) * kPitch);
        const BarFields& f = kBarFields[k];
        bar->*f.button = button;
        bar->*f.active = button->FindChild("Active");
        SceneObject* badge = button->FindChild("Badge");
        bar->*f.amount = badge->GetChild(0)->GetComponent<Text>();
        auto* opener = button->AddComponent<PopupOpener>();
        opener->popupPrefab = Resources::Template(kind.popupPath);
        bar->*f.popup = opener;
        auto click = kBarSlots[k].click;
        button->GetComponent<AnimatedButton>()->m_OnClick.push_back([self, click] {
            if (self) (self.get()->*click)();
        });
    }
    return bar;
}

void RegisterBoosterTemplates() {
    for (int k = 0; k < kBoosterKinds; ++k) {
        const BoosterKind& kind = *AllBoosters()[k];
        Resources::RegisterTemplate(kind.popupPath, PurchasePopup(kind.type));
    }
}
