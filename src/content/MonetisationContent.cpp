/*
 * Builds the coin shop shown during play, the test store's purchase dialog and the three house
 * ads, and connects them to the billing and ad services. RegisterMonetisationTemplates ties each
 * builder to a template key; InstallLocalServices then hands the ad keys to HouseAds and
 * OpenSandboxDialog to SandboxStore, so the templates must be registered before a service shows
 * anything. The builders create the objects and pass their labels and buttons to a component on
 * the root, which does the work afterwards. CreateMonetisationObjects adds the service objects to
 * a world and fills in their settings only while there is no INAPP instance yet.
 */
#include "content/MonetisationContent.h"

#include <array>
#include <string>

#include "boosters/BoosterKinds.h"
#include "content/SceneKit.h"
#include "model/Configuration.h"
#include "monetisation/AdSetting.h"
#include "monetisation/CoinPurchase.h"
#include "monetisation/HouseAds.h"
#include "monetisation/INAPP.h"
#include "monetisation/SandboxPurchasePopup.h"
#include "monetisation/SandboxStore.h"
#include "monetisation/ServiceSettings.h"
#include "monetisation/UIShopPopupPlay.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "ui/AnimatedButton.h"
#include "ui/BackKey.h"
#include "ui/Popup.h"

namespace kit {
namespace {
const char* const kShopPopupPlay = "Prefabs/Popups/ShopPopupPlay";
// Used twice, to register the dialog and to find it again in OpenSandboxDialog.
const char* const kSandboxPopup = "Prefabs/Popups/SandboxPurchasePopup";
// This key and the next two reach HouseAds through its Looks, in the order banner, interstitial,
// rewarded.
const char* const kHouseBanner = "Prefabs/Ads/HouseBanner";
const char* const kHouseInterstitial = "Prefabs/Ads/HouseInterstitial";
const char* const kHouseRewarded = "Prefabs/Ads/HouseRewardedVideo";
// Above every dialog, under the fade of a scene change.
constexpr int kAdSortingOrder = 900;

// What the banner tells: the board's rules and the boosters, each from the level that teaches it, so
// a new player is never told of what the game has not shown yet.
const HouseBanner::Line kBannerLines[] = {
    {1, "Tip: tap touching pieces of one colour"},        {2, "Tip: a group of 5 leaves a line breaker"},
    {3, "Tip: 6 leave a bomb, 7 or more an X breaker"},   {4, "Tip: tap a colour cone to clear a whole colour"},
    {5, "Tip: a blast sets off the breakers it reaches"}, {6, "Tip: clear a caged piece to open its cage"},
    {7, "Booster: the single breaker clears one piece"},  {10, "Booster: +5 moves before a level starts"},
    {13, "Tip: toys must reach the boxes at the bottom"}, {25, "Booster: the oven swaps two pieces"},
};

// Takes the bare picture name: "coin_pile" becomes "sprites/coin_pile.svg".
std::string Svg(const std::string& name) { return "sprites/" + name + ".svg"; }

void BuildShopPopupPlay(SceneObject& root) {
    World& world = *root.world();
    PopupCard(root, 600, 900);
    auto* shop = root.AddComponent<UIShopPopupPlay>();
    PopupRibbon(world, &root, "Coin Shop", {0, 440, 0});
    shop->coinAmount = Label(world, &root, "CoinAmount", "", {0, 350, 0}, 520, 60, 40, kRed, 0);
    Ref<UIShopPopupPlay> s = shop;
    // One handler serves all the rows; the row pressed passes its package number on to the shop.
    const auto rows = CoinPackageRows(world, root, 230, [s](int package) {
        if (s) s->BuyButtonClick(package);
    });
    // The shop has separate fields for its five packages, so rows[0] goes to coin1 and cost1, up
    // to rows[4] for coin5 and cost5. CoinPackageRows has to return at least five rows.
    shop->coin1 = rows[0].coins;
    shop->coin2 = rows[1].coins;
    shop->coin3 = rows[2].coins;
    shop->coin4 = rows[3].coins;
    shop->coin5 = rows[4].coins;
    shop->cost1 = rows[0].price;
    shop->cost2 = rows[1].price;
    shop->cost3 = rows[2].price;
    shop->cost4 = rows[3].price;
    shop->cost5 = rows[4].price;
    PopupCloseButton(world, root, {265, 420, 0});
}

void BuildSandboxPopup(SceneObject& root) {
    World& world = *root.world();
    PopupCard(root, 620, 560);
    auto* dialog = root.AddComponent<SandboxPurchasePopup>();
    PopupRibbon(world, &root, "Test Store", {0, 270, 0}, 0.9f);
    Paint(Rect(world, &root, "Coin", {0, 140, 0}, 110, 110), kWhite, Svg("coin_pile"));
    // Left empty here; OpenSandboxDialog writes the question once the product is known.
    dialog->question = Label(world, &root, "SandboxQuestion", "", {0, 30, 0}, 560, 110, 40, kInk, 0);
    Label(world, &root, "SandboxNote", "Test purchase, no money is charged", {0, -60, 0}, 580, 40, 25, kViolet, 0);
    dialog->status = Label(world, &root, "SandboxStatus", "", {0, -150, 0}, 560, 60, 40, kInk, 0);
    // Stands at the same height as the status line, so the two should not be visible together.
    // Both buttons share this parent, so the dialog can hide them in one step.
    auto* buttons = Rect(world, &root, "SandboxButtons", {0, -150, 0}, 560, 110);
    dialog->buttons = buttons;
    Ref<SandboxPurchasePopup> d = dialog;
    auto* buy = ToyButton(world, buttons, "SandboxBuyButton", "Buy", {130, 0, 0}, 230, 100, kGreen, 46);
    buy->m_OnClick.push_back([d] {
        if (d) d->BuyButtonClick();
    });
    auto* cancel = ToyButton(world, buttons, "SandboxCancelButton", "Cancel", {-130, 0, 0}, 230, 100, kRed, 46);
    // The back key counts as Cancel, never as Buy.
    cancel->gameObject->AddComponent<BackButton>();
    cancel->m_OnClick.push_back([d] {
        if (d) d->CancelButtonClick();
    });
}

// Turns the root itself into a canvas, so an ad does not depend on the scene having one. All three
// house ads go through here and share the same sorting order.
SceneObject* AdCanvas(SceneObject& root) {
    auto* canvas = root.AddComponent<Canvas>();
    canvas->overlay = true;
    canvas->sortingLayerName = "On Top UI";
    canvas->sortingOrder = kAdSortingOrder;
    return &root;
}

void BuildHouseBanner(SceneObject& root) {
    World& world = *root.world();
    AdCanvas(root);
    auto* banner = root.AddComponent<HouseBanner>();
    const float h = HouseAds::kBannerHeight;
    // Anchored to the top edge with its centre half a height below, so the strip covers exactly
    // the top kBannerHeight units. The thin line after it marks the strip's lower edge.
    auto* strip = Rect(world, &root, "HouseBannerStrip", {0, -h / 2, 0}, 1400, h, {0.5f, 1, 0});
    Paint(strip, Color{0.30f, 0.16f, 0.42f, 0.92f});
    Block(world, strip, "HouseBannerEdge", {0, -h / 2, 0}, 1400, 4, kSun);
    Paint(Rect(world, strip, "HouseBannerIcon", {-300, 0, 0}, 46, 46), kWhite, Svg("star_gold"));
    banner->line = Label(world, strip, "HouseBannerText", "", {24, 0, 0}, 620, 44, 22, kWhite, 0);
    // All lines are copied with their levels; nothing is filtered by the player's level here.
    for (const HouseBanner::Line& line : kBannerLines) banner->lines.push_back(line);
}

// A full-screen card: the dimmer takes every press meant for the game behind it.
SceneObject* AdCard(SceneObject& root, HouseAdCard*& card, const std::string& title) {
    World& world = *root.world();
    AdCanvas(root);
    auto* dim = Stretched(world, &root, "HouseAdDimmer");
    dim->AddComponent<Image>()->color = {0.05f, 0.03f, 0.10f, 0.88f};
    // Handed back through the reference parameter, while the return value is the face on which the
    // caller places its content.
    card = root.AddComponent<HouseAdCard>();
    root.AddComponent<BackLayer>();  // the back key acts on the card alone while it is up
    auto* face = Rect(world, &root, "HouseAdCard", {0, 0, 0}, 620, 900);
    face->AddComponent<Image>()->sprite.path = Svg("popup_card");
    PopupRibbon(world, face, title, {0, 420, 0});
    // Inside the card's stitched edge.
    Label(world, face, "HouseAdTag", "Tapfall house ad", {0, -378, 0}, 500, 30, 20, kViolet, 0);
    return face;
}

void BuildHouseInterstitial(SceneObject& root) {
    World& world = *root.world();
    // Null only until AdCard fills it in; it must not be used before that call.
    HouseAdCard* card = nullptr;
    SceneObject* face = AdCard(root, card, "Next Up!");
    Paint(Rect(world, face, "HouseAdPicture", {0, 140, 0}, 300, 300), kWhite, Svg("booster_rainbow"));
    Label(world, face, "HouseAdLine", "Mix a colour cone into a blast", {0, -50, 0}, 580, 50, 32, kInk, 0);
    Label(world, face, "HouseAdLine2", "and a whole colour goes!", {0, -100, 0}, 580, 44, 28, kInk, 0);
    Paint(Rect(world, face, "HouseAdPieces", {0, -240, 0}, 360, 110), kWhite, Svg("colorcone"));
    // Shares its place with the countdown ring below: the player sees the seconds first and the
    // button afterwards.
    auto* close = ToyButton(world, face, "HouseAdCloseButton", "X", {275, 400, 0}, 92, 92, kRed, 48);
    // Where the close button comes: the seconds until it does.
    auto* ring = Rect(world, face, "HouseAdTimer", {275, 400, 0}, 92, 92);
    Paint(ring, kWhite, Svg("count_badge"));
    // Starts with the full count, so the right number is there before the card first updates it.
    card->countdown = Label(world, ring, "HouseAdCountdown", std::to_string(HouseAds::kCloseAfterSeconds), {0, 0, 0},
                            80, 70, 48, kWhite, 4);
    Ref<HouseAdCard> c = card;
    close->m_OnClick.push_back([c] {
        if (c) c->CloseButtonClick();
    });
    // The button carries the back key as well, but starts inactive together with it.
    close->gameObject->AddComponent<BackButton>();
    card->closeButton = close->gameObject;
    close->gameObject->SetActive(false);  // until the count has run out
}

void BuildHouseRewarded(SceneObject& root) {
    World& world = *root.world();
    HouseAdCard* card = nullptr;
    SceneObject* face = AdCard(root, card, "Keep Playing");
    // Sets this card apart from the interstitial, which leaves the flag at its default. It also
    // has a skip button from the start in place of a close button that comes later.
    card->rewarded = true;
    Paint(Rect(world, face, "HouseAdPicture", {0, 190, 0}, 240, 240), kWhite, Svg("booster_moves"));
    // Built from the same constant as the reward, so the promise cannot drift from
    // HouseAds::kReward.
    Label(world, face, "HouseAdLine", "+" + std::to_string(HouseAds::kReward) + " moves when the count ends",
          {0, 30, 0}, 580, 50, 30, kInk, 0);
    auto* ring = Rect(world, face, "HouseAdTimer", {0, -100, 0}, 170, 170);
    Paint(ring, kWhite, Svg("count_badge"));
    card->countdown = Label(world, ring, "HouseAdCountdown", std::to_string(HouseAds::kRewardedSeconds), {0, 0, 0}, 150,
                            120, 84, kWhite, 6);
    auto* skip = ToyButton(world, face, "HouseAdSkipButton", "Skip", {0, -250, 0}, 260, 96, kStone, 42);
    Label(world, face, "HouseAdSkipNote", "Skipping gives no moves", {0, -318, 0}, 500, 34, 24, kViolet, 0);
    Ref<HouseAdCard> c = card;
    skip->m_OnClick.push_back([c] {
        if (c) c->SkipButtonClick();
    });
    // The back key therefore means skipping, which gives no moves.
    skip->gameObject->AddComponent<BackButton>();
    card->skipButton = skip->gameObject;
}

// "Buy 218 coins for $2.99?" for one of ours, the identifier for anything else.
std::string Question(const std::string& productId) {
    const Configuration* c = Configuration::instance.get();
    // Packages count from 1, and 0 stands for a product that is not ours. Without a store the
    // answer is 0 too, and the question falls back to the identifier.
    const int package = INAPP::Instance ? INAPP::Instance->PackageOf(productId) : 0;
    if (!c || !package) return "Buy " + productId + "?";
    // Both arrays are in package order, so package 3 reads index 2: product3Coin and
    // product3Price. A package number above 5 would read past the end.
    const int coins[] = {c->product1Coin, c->product2Coin, c->product3Coin, c->product4Coin, c->product5Coin};
    const float prices[] = {c->product1Price, c->product2Price, c->product3Price, c->product4Price, c->product5Price};
    return "Buy " + std::to_string(coins[package - 1]) + " coins for " + CoinPurchase::PriceText(prices[package - 1]) +
           "?";
}

bool OpenSandboxDialog(const std::string& productId, const std::string& payload) {
    World* world = World::Current();
    const ObjectTemplate* tmpl = Resources::Template(kSandboxPopup);
    SceneObject* canvas = world ? world->Find("Canvas") : nullptr;
    // Checked before anything is created, so a false result leaves no half-made popup behind and
    // tells the caller that no dialog opened.
    if (!tmpl || !canvas) return false;
    SceneObject* popup = world->Instantiate(*tmpl);
    popup->SetActive(true);
    // Starts at zero size, so the card is not seen at full size before Open is called.
    popup->localScale = Vec3::zero();
    popup->SetParent(canvas, false);
    auto* dialog = popup->GetComponent<SandboxPurchasePopup>();
    // The product and payload are set before Open, so the dialog knows what it is selling by the
    // time a button can be pressed.
    dialog->productId = productId;
    dialog->payload = payload;
    if (dialog->question) dialog->question->text = Question(productId);
    if (auto* p = popup->GetComponent<Popup>()) p->Open();
    return true;
}
}  // namespace

namespace {
// The first level a booster unlocks at: the levels before it teach the board alone.
int FirstBoosterLevel() {
    // Zero means none found yet. For kinds starting at 10, 7 and 13 it becomes 10, then 7, and
    // stays 7. With no kinds at all the result is 0.
    int first = 0;
    for (const BoosterKind& kind : InLevelBoosters())
        if (first == 0 || kind.FirstLevel() < first) first = kind.FirstLevel();
    return first;
}
}  // namespace

void CreateMonetisationObjects(World& world) {
    // Read before the new INAPP is created and then kept, so every later check in this function
    // gives the same answer even if creating it changes the instance.
    const bool first = !INAPP::Instance;
    // Later calls use empty settings and do not load them again; none of the values are read in
    // that case.
    const ServiceSettings settings = first ? CurrentServiceSettings() : ServiceSettings{};
    auto* store = world.CreateObject("INAPP")->AddComponent<INAPP>();
    if (first) store->productIds = settings.productIds;
    auto* ads = world.CreateObject("AdSetting")->AddComponent<AdSetting>();
    if (first) {
        ads->bannerAdUnit = settings.bannerAdUnit;
        ads->interstitialAdUnit = settings.interstitialAdUnit;
        // Not part of the service settings: it comes from the booster list, so moving the earliest
        // booster moves this level too.
        ads->firstInterstitialLevel = FirstBoosterLevel();
    }
    world.CreateObject("rewardedVideoAds")->AddComponent<rewardedVideoAds>();
    auto* network = world.CreateObject("InterstitialAdsSettings")->AddComponent<InterstitialAdsSettings>();
    if (first) network->appId = settings.interstitialAppId;
}
}  // namespace kit

// The values in force when nothing else is configured: house ads on, and a test store that asks
// through its dialog.
ServiceSettings DefaultServiceSettings() {
    ServiceSettings s;
    s.productIds = {"tapfall.coins.60", "tapfall.coins.128", "tapfall.coins.218", "tapfall.coins.400",
                    "tapfall.coins.600"};
    s.bannerAdUnit = "house-banner";
    s.interstitialAdUnit = "house-interstitial";
    s.rewardedAppId = "house-rewarded";
    s.interstitialAppId = "house-interstitial-app";
    s.houseAds = true;
    s.sandbox = "dialog";
    return s;
}

ServiceSettings CurrentServiceSettings(const std::optional<std::string>& sandbox, bool noAds) {
    // Three layers, the later one winning: the defaults, what Load makes of them, then the
    // arguments.
    ServiceSettings s = ServiceSettings::Load(DefaultServiceSettings());
    if (sandbox) s.sandbox = *sandbox;
    // Works one way only: true turns the house ads off, while false keeps what was loaded and does
    // not turn them on.
    if (noAds) s.houseAds = false;
    return s;
}

void InstallLocalServices(const ServiceSettings& settings) {
    // The store is given the function that opens its dialog, so it needs to know nothing about
    // popups. Ownership passes to Billing.
    Billing::Install(
        std::make_unique<SandboxStore>(SandboxStore::AnswerNamed(settings.sandbox), kit::OpenSandboxDialog));
    // With house ads off, null is installed explicitly, so a provider from an earlier call does
    // not stay in place.
    if (settings.houseAds)
        Ads::Install(std::make_unique<HouseAds>(
            HouseAds::Looks{kit::kHouseBanner, kit::kHouseInterstitial, kit::kHouseRewarded}));
    else
        Ads::Install(nullptr);
}

// Clears both services, whichever settings they were installed with.
void UninstallLocalServices() {
    Billing::Install(nullptr);
    Ads::Install(nullptr);
}

// Only stores the builders under their keys. OpenSandboxDialog returns false if its template
// cannot be found, so this has to run before the first purchase.
void RegisterMonetisationTemplates() {
    Resources::RegisterTemplate(kit::kShopPopupPlay, kit::BuildShopPopupPlay);
    Resources::RegisterTemplate(kit::kSandboxPopup, kit::BuildSandboxPopup);
    Resources::RegisterTemplate(kit::kHouseBanner, kit::BuildHouseBanner);
    Resources::RegisterTemplate(kit::kHouseInterstitial, kit::BuildHouseInterstitial);
    Resources::RegisterTemplate(kit::kHouseRewarded, kit::BuildHouseRewarded);
}
