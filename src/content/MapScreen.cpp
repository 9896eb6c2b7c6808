// The level map: a tall scrolling picture whose scenery changes every twenty levels, a winding
// path of stepping stones between the level buttons, the pointer over the current level, and the
// bar of coins, stars and lives above it. Its popups live here too.
#include "content/MapScreen.h"

#include <array>
#include <cmath>
#include <string>

#include "boosters/BoosterKinds.h"
#include "content/Content.h"
#include "content/SceneKit.h"
#include "level/StageLoader.h"
#include "map/FindCurrentArrow.h"
#include "map/LifePopup.h"
#include "map/MapScene.h"
#include "map/UILevel.h"
#include "map/UIScrollContent.h"
#include "map/UIScrollViewport.h"
#include "map/UI_Level.h"
#include "map/UI_MapShop.h"
#include "model/Configuration.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Resources.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "progress/Life.h"
#include "tutorial/Help.h"
#include "ui/AnimatedButton.h"
#include "ui/BackKey.h"
#include "ui/Popup.h"
#include "ui/PopupOpener.h"
#include "ui/SceneTransition.h"

namespace kit {

namespace {
using kit::Rect;  // the builder, not the rectangle type of the same name

const char* const kLevelPopup = "Prefabs/Popups/LevelPopup";
const char* const kLifePopup = "Prefabs/Popups/LifePopup";
const char* const kShopPopup = "Prefabs/Popups/ShopPopupMap";

constexpr float kLevelGap = 150;  // content units between two levels, upwards
constexpr float kFirstLevelY = 170;
// 150 * 20 = 3000 units for each picture. The pictures are stretched to this height, so a change
// to the gap or to the levels per scenery also changes their proportions.
constexpr float kSceneryHeight = kLevelGap * kLevelsPerScenery;
constexpr float kSceneryWidth = 1200;  // wider than the reference, so wide windows show no edge
// Ten pictures of twenty levels cover 200 levels, the number BuildMapScreen falls back to. This
// count does not follow the configured maximum, so the two have to be changed together.
constexpr int kSceneries = 10;
constexpr float kButtonSize = 112;
constexpr Color kDark{0.16f, 0.09f, 0.28f, 1};

std::string Svg(const std::string& name) { return "sprites/" + name + ".svg"; }

// Puts an opener for one popup on the holder. The map object carries three openers side by side,
// so callers keep the returned pointer: looking the component up by type later could not tell them
// apart.
PopupOpener* Opener(SceneObject* holder, const char* path) {
    auto* opener = holder->AddComponent<PopupOpener>();
    opener->popupPrefab = Resources::Template(path);
    return opener;
}

// ---- the scrolled content ----

void Scenery(World& world, SceneObject* content, UIScrollContent& scroll) {
    // Each picture is drawn in tiles, so only those near the screen are ever made: the whole
    // map at once would be some 150 MB of pixels. The picture itself stands for its height.
    constexpr int kColumns = 5, kRows = 4;
    for (int k = 0; k < kSceneries; ++k) {
        auto* picture = Rect(world, content, "Scenery" + std::to_string(k + 1),
                             {0, k * kSceneryHeight + kSceneryHeight / 2, 0}, kSceneryWidth, kSceneryHeight);
        const std::string file = Svg("map_scenery_" + std::to_string(k + 1));
        Image* image = Paint(picture, kWhite, file);
        image->preserveAspect = false;
        image->enabled = false;
        scroll.images.push_back(image);
        const float w = kSceneryWidth / kColumns, h = kSceneryHeight / kRows;
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column) {
                auto* tile =
                    Rect(world, picture, "Tile",
                         {-kSceneryWidth / 2 + (column + 0.5f) * w, kSceneryHeight / 2 - (row + 0.5f) * h, 0}, w, h);
                Image* part = Paint(
                    tile, kWhite,
                    PicturePartPath(file, float(column) / kColumns, float(row) / kRows, 1.0f / kColumns, 1.0f / kRows));
                part->preserveAspect = false;
            }
    }
    // Above the last level: the sky the road ends in.
    auto* top = Rect(world, content, "MapTop", {0, kSceneries * kSceneryHeight + 200, 0}, kSceneryWidth, 400);
    Paint(top, kWhite, Svg("map_top"))->preserveAspect = false;
}

// Lays three stones between each level and the next. The stones hang from a zero-size object at
// the content's origin, so spots from LevelSpot serve as local positions unchanged. With one level
// or none the loop does not run and the path stays empty.
void Path(World& world, SceneObject* content, int levels) {
    auto* path = Rect(world, content, "Path", {0, 0, 0}, 0, 0);
    for (int n = 1; n < levels; ++n) {
        const MapSpot a = LevelSpot(n), b = LevelSpot(n + 1);
        // Clear of the two buttons, which take most of the way between them.
        for (const float t : {0.36f, 0.5f, 0.64f}) {
            // A straight blend between the two spots. Level 1 is at (0, 170) and level 2 at about
            // (108, 320), so the stone for t = 0.5 lands at about (54, 245).
            auto* stone = Rect(world, path, "Stone", {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, 0}, 24, 19);
            Paint(stone, kWhite, Svg("map_stone"));
        }
    }
}

// Builds one button in its locked look and hands UILevel the sprites and child objects for the
// other states. What is set here is just the starting state; nothing in this function reads the
// player's progress.
void LevelButton(World& world, SceneObject* levels, int n) {
    const MapSpot at = LevelSpot(n);
    auto* o = Rect(world, levels, "Level " + std::to_string(n), {at.x, at.y, 0}, kButtonSize, kButtonSize);
    auto* face = o->AddComponent<Image>();
    face->sprite.path = Svg("level_locked");
    face->preserveAspect = true;
    auto* animator = o->AddComponent<Animator>();
    animator->clips["Pressed"] = PressedClip("Normal");
    // A tap reaches it through the map's viewport, which tells a tap from a drag.
    auto* button = o->AddComponent<AnimatedButton>();
    button->interactable = false;
    auto* level = o->AddComponent<UILevel>();
    level->background = face;
    // Three digits need a smaller font to fit the same 110 units: levels up to 99 use 46, from 100
    // on 38.
    level->number =
        Label(world, o, "Number", std::to_string(n), {0, 6, 0}, 110, 70, n < 100 ? 46.0f : 38.0f, kWhite, 4);
    level->openedBackgroundSprite = {Svg("level_open"), 1, 1};
    level->currentBackgroundSprite = {Svg("level_current"), 1, 1};
    level->lockedBackgroundSprite = {Svg("level_locked"), 1, 1};
    level->starGoldSprite = {Svg("star_gold"), 1, 1};
    level->starGreySprite = {Svg("star_empty"), 1, 1};
    level->button = o;
    // Pointers to members let one loop fill star1 to star3. They go from left to right at x = -36,
    // 0 and 36, the middle one larger and a little lower, following the button's round lower edge.
    const std::array<Ref<Image> UILevel::*, 3> stars = {&UILevel::star1, &UILevel::star2, &UILevel::star3};
    for (int k = 0; k < 3; ++k) {
        const bool middle = k == 1;
        auto* star = Rect(world, o, "Star" + std::to_string(k + 1), {(k - 1) * 36.0f, middle ? -58.0f : -52.0f, 0},
                          middle ? 42.0f : 36.0f, middle ? 42.0f : 36.0f);
        // Gives 14, 0 and -14, a fan with the middle star upright.
        star->localRotation.z = (k - 1) * -14.0f;
        level->*stars[k] = Paint(star, kWhite, Svg("star_empty"));
    }
    auto* soon = Rect(world, o, "ComingSoon", {0, -56, 0}, 100, 36);
    Paint(soon, kWhite, Svg("soon_tag"))->preserveAspect = false;
    Label(world, soon, "SoonText", "soon", {0, 2, 0}, 96, 32, 22, kWhite, 2);
    // The tag lies over the place of the stars, so it starts hidden. UILevel gets the object
    // itself and can switch picture and text together.
    soon->SetActive(false);
    level->comingSoon = soon;
    Ref<UILevel> self = level;
    button->m_OnClick.push_back([self] {
        if (self) self->LevelClick();
    });
}

SceneObject* Content(World& world, SceneObject* viewport, int maxLevel) {
    // Anchored at the bottom centre, so x = 0 is the map's middle line and y counts upwards, as
    // LevelSpot expects. The children are created from back to front: scenery, path, buttons,
    // pointer.
    auto* content = Rect(world, viewport, "ScrollContent", {0, 0, 0}, 720, 0, {0.5f, 0, 0});
    auto* scroll = content->AddComponent<UIScrollContent>();
    Scenery(world, content, *scroll);
    Path(world, content, maxLevel);
    auto* levels = Rect(world, content, "Levels", {0, 0, 0}, 0, 0);
    world.CreateObject("LevelsStart", levels);  // index 0: the buttons stand at their level's index
    // With the placeholder at index 0, level n is child n. Another object put among the buttons
    // would shift that match for every level after it.
    for (int n = 1; n <= maxLevel; ++n) LevelButton(world, levels, n);
    // Below the map until the current level takes it (a save past the last level has none).
    auto* pointer = Rect(world, content, "TargetPointer", {0, -300, 0}, 84, 84);
    Paint(pointer, kWhite, Svg("map_pointer"));
    return content;
}

// ---- the bar above the map ----

// A rounded plate with an icon at its left end and a value beside it.
Text* Pill(World& world, SceneObject* parent, const std::string& name, Vec3 pos, float w, const std::string& icon,
           const std::string& textName, const std::string& text, float textWidth) {
    // Anchored to the top centre, so a negative y in pos hangs the pill below the screen's upper
    // edge.
    auto* pill = Rect(world, parent, name, pos, w, 76, {0.5f, 1, 0});
    Image* plate = Paint(pill, kWhite, Svg("hud_pill"));
    plate->preserveAspect = false;
    plate->raycastTarget = true;  // a press on the bar is not a press on the level behind it
    auto* picture = Rect(world, pill, "Icon", {-w / 2 + 30, 2, 0}, 70, 70);
    Paint(picture, kWhite, Svg(icon));
    // Places the text by its left edge, 66 units in from the plate's end. With w = 200 and
    // textWidth = 96 the centre is at 14 and the text runs from -34 to 62, just clear of the icon,
    // which ends at -35. The label is returned, not the plate; callers reach the plate as its
    // parent.
    return Label(world, pill, textName, text, {-w / 2 + 66 + textWidth / 2, 0, 0}, textWidth, 60, 30, kWhite, 3);
}

// The width must be the one given to Pill, since it is not read back from the plate. For 200 the
// button's centre is at x = 80, and it sticks out 10 units past the plate's right end.
AnimatedButton* PlusButton(World& world, SceneObject* pill, const std::string& name, float w) {
    return ToyButton(world, pill, name, "+", {w / 2 - 20, 0, 0}, 60, 60, kGreen, 44);
}

void Hud(World& world, SceneObject* parent, MapScene& map) {
    auto* hud = Stretched(world, parent, "MapHud");
    Ref<MapScene> m = &map;

    map.coinText = Pill(world, hud, "Coins", {-245, -58, 0}, 200, "coin", "CoinText", "0", 96);
    auto* shop = PlusButton(world, map.coinText->gameObject->parent(), "ShopButton", 200);
    shop->m_OnClick.push_back(ClickSound);
    shop->m_OnClick.push_back([m] {
        if (m) m->CoinButtonClick();
    });

    map.starText = Pill(world, hud, "Stars", {0, -58, 0}, 180, "star_gold", "StarText", "0/3", 100);

    // Wider than the others: "29:45" must end clear of its plus.
    constexpr float kLifeBar = 232;
    Text* timer = Pill(world, hud, "LifeBar", {232, -58, 0}, kLifeBar, "heart", "TimerText", "5/5", kLifeBar - 122);
    // Nearer the heart and a size smaller than the other values, so a countdown ends clear of the
    // plus however small the window draws it; one with hours has three fields where two usually go.
    timer->gameObject->localPosition.x -= 8;
    timer->fontSize = Configuration::instance && Configuration::instance->lifeRecoveryHour >= 1 ? 22 : 25;
    SceneObject* bar = timer->gameObject->parent();
    auto* life = bar->AddComponent<Life>();
    life->timerText = timer;
    life->lifeText = Label(world, bar->FindChild("Icon"), "LifeText", "5", {0, 2, 0}, 60, 50, 32, kWhite, 3);
    auto* lives = PlusButton(world, bar, "LivesButton", kLifeBar);
    lives->m_OnClick.push_back(ClickSound);
    lives->m_OnClick.push_back([m] {
        if (m) m->LifeButtonClick();
    });

    auto* find = ToyButton(world, hud, "FindCurrentButton", "", {-58, 58, 0}, 92, 92, kOrange, 30, {1, 0, 0});
    auto* arrow = Rect(world, find->gameObject, "Icon", {0, 5, 0}, 62, 62);
    Paint(arrow, kWhite, Svg("map_pointer"));
    find->gameObject->AddComponent<FindCurrentArrow>()->arrow = arrow;
    find->m_OnClick.push_back([m] {
        if (m) m->FoundTargetButtonClick();
    });

    auto* box = Rect(world, hud, "MapMessage", {0, 120, 0}, 620, 130);
    Paint(box, kWhite, Svg("message_panel"));
    // Clear of the card's corner sparkles.
    map.messageText = Label(world, box, "MessageText", "", {0, 0, 0}, 480, 90, 36, kInk);
    box->SetActive(false);
}

// ---- the level start popup ----

void BoosterSlot(World& world, SceneObject* parent, UI_Level& popup, int k) {
    const BoosterKind& kind = *BeginBoosterInSlot(k);
    auto* slot = Rect(world, parent, kind.buttonName, {(k - 2) * 170.0f, 0, 0}, 150, 150);
    Image* plate = slot->AddComponent<Image>();  // takes the press
    plate->sprite.path = Svg("slot_plate");
    auto* animator = slot->AddComponent<Animator>();
    animator->clips["Pressed"] = PressedClip("Normal");
    auto* button = slot->AddComponent<AnimatedButton>();
    Ref<UI_Level> p = &popup;
    button->m_OnClick.push_back([p, k] {
        if (p) p->BeginBoosterClick(k);
    });

    auto* picture = Rect(world, slot, "Booster", {0, 4, 0}, 104, 104);
    Image* image = Paint(picture, kWhite, Svg(kind.slotPicture));
    if (*kind.slotCaption) Label(world, picture, "Caption", kind.slotCaption, {0, -4, 0}, 100, 60, 40, kWhite, 4);

    auto* count = Rect(world, slot, "Count", {52, -50, 0}, 54, 54);
    Paint(count, kWhite, Svg("count_badge"));
    Text* number = Label(world, count, "Number" + std::to_string(k), "0", {0, 1, 0}, 54, 44, 30, kWhite, 2);
    auto* add = Rect(world, slot, "Add" + std::to_string(k), {52, -50, 0}, 58, 58);
    Image* addImage = Paint(add, kWhite, Svg("add_badge"));
    auto* tick = Rect(world, slot, "Tick" + std::to_string(k), {48, -46, 0}, 62, 62);
    Image* tickImage = Paint(tick, kWhite, Svg("tick"));

    auto* locked = Rect(world, slot, "Locked" + std::to_string(k), {0, 0, 0}, 150, 150);
    Paint(locked, kWhite, Svg("slot_locked"));
    Text* caption = Label(world, locked, "LockedText" + std::to_string(k), "", {0, -30, 0}, 146, 70, 21, kWhite, 2);
    locked->SetActive(false);

    switch (k) {
        case 1:
            popup.booster1 = image, popup.number1 = number, popup.add1 = addImage, popup.tick1 = tickImage;
            popup.locked1 = locked, popup.lockedText1 = caption;
            popup.beginBooster1Popup = Opener(slot, kind.popupPath);
            break;
        case 2:
            popup.booster2 = image, popup.number2 = number, popup.add2 = addImage, popup.tick2 = tickImage;
            popup.locked2 = locked, popup.lockedText2 = caption;
            popup.beginBooster2Popup = Opener(slot, kind.popupPath);
            break;
        default:
            popup.booster3 = image, popup.number3 = number, popup.add3 = addImage, popup.tick3 = tickImage;
            popup.locked3 = locked, popup.lockedText3 = caption;
            popup.beginBooster3Popup = Opener(slot, kind.popupPath);
            break;
    }
}

void BuildLevelPopup(SceneObject& root) {
    World& world = *root.world();
    PopupCard(root, 620, 800);
    auto* popup = root.AddComponent<UI_Level>();
    popup->levelText = PopupRibbon(world, &root, "Level", {0, 360, 0});

    auto* stars = Rect(world, &root, "Stars", {0, 240, 0}, 420, 140);
    const std::array<Ref<Image> UI_Level::*, 3> gold = {&UI_Level::star1, &UI_Level::star2, &UI_Level::star3};
    for (int k = 0; k < 3; ++k) {
        const bool middle = k == 1;
        const float size = middle ? 120.0f : 100.0f;
        auto* slot = Rect(world, stars, "StarSlot" + std::to_string(k + 1),
                          {(k - 1) * 125.0f, middle ? 14.0f : 0.0f, 0}, size, size);
        slot->localRotation.z = (k - 1) * -12.0f;
        Paint(slot, kWhite, Svg("star_empty"));
        // UI_Level gets the gold star, which lies on an empty one of the same size. Hiding the
        // gold star uncovers the empty one, so no sprite has to change. As a child it also takes
        // on the slot's tilt.
        popup->*gold[k] =
            Paint(Rect(world, slot, "Star" + std::to_string(k + 1), {0, 0, 0}, size, size), kWhite, Svg("star_gold"));
    }
    Label(world, &root, "GoalTitle", "Goal", {0, 135, 0}, 500, 50, 34, kPink, 3);
    popup->targetText = Label(world, &root, "TargetText", "", {0, 60, 0}, 520, 110, 36, kInk);

    Label(world, &root, "BoostersTitle", "Boosters", {0, -40, 0}, 500, 44, 30, kViolet, 2);
    auto* slots = Rect(world, &root, "BoosterSlots", {0, -140, 0}, 520, 160);
    for (int k = 1; k <= 3; ++k) BoosterSlot(world, slots, *popup, k);

    auto* toLevel = root.AddComponent<SceneTransition>();
    toLevel->scene = "Level";
    // The popup holds the transition, so the Play button calls UI_Level alone and the popup
    // decides whether the level scene is entered.
    popup->transition = toLevel;
    auto* play = ToyButton(world, &root, "PlayButton", "Play", {0, -305, 0}, 320, 120, kGreen, 60);
    Ref<UI_Level> p = popup;
    play->m_OnClick.push_back([p] {
        if (p) p->PlayButtonClick();
    });
    PopupCloseButton(world, root, {275, 370, 0});
}

// ---- the lives popup ----

void BuildLifePopup(SceneObject& root) {
    World& world = *root.world();
    PopupCard(root, 580, 600);
    auto* popup = root.AddComponent<LifePopup>();
    PopupRibbon(world, &root, "Lives", {0, 265, 0});
    auto* heart = Rect(world, &root, "Heart", {0, 120, 0}, 170, 170);
    popup->heart = Paint(heart, kWhite, Svg("heart"));
    popup->heartSprite = Svg("heart");
    popup->emptyHeartSprite = Svg("heart_empty");
    popup->lifeRemain = Label(world, &root, "LifeRemain", "Life: 5/5", {0, -10, 0}, 500, 64, 46, kInk, 0);
    popup->nextLife = Label(world, &root, "NextLife", "", {0, -62, 0}, 500, 40, 28, kPink, 0);

    auto* refill = ToyButton(world, &root, "RefillButton", "", {0, -190, 0}, 300, 110, kGreen, 44);
    Paint(Rect(world, refill->gameObject, "Coin", {-70, 5, 0}, 66, 66), kWhite, Svg("coin"));
    popup->recoveryCost = Label(world, refill->gameObject, "RecoveryCost", "0", {30, 5, 0}, 160, 70, 48, kWhite, 4);
    popup->recoveryButton = refill->gameObject;
    // Above the button and hidden with it.
    Label(world, refill->gameObject, "RefillTitle", "Refill every life now", {0, 86, 0}, 500, 40, 28, kViolet, 0)
        ->outline = 0;
    Ref<LifePopup> p = popup;
    refill->m_OnClick.push_back([p] {
        if (p) p->RefillButtonClick();
    });
    PopupCloseButton(world, root, {255, 275, 0});
}

// ---- the coin shop ----

void BuildShopPopup(SceneObject& root) {
    World& world = *root.world();
    PopupCard(root, 600, 860);
    auto* shop = root.AddComponent<UI_MapShop>();
    auto* bar = Rect(world, &root, "TopBar", {0, 430 - UI_MapShop::kRibbonInset, 0}, 520, 110);
    shop->topBar = Paint(bar, kWhite, Svg("ribbon"));
    shop->topBar->preserveAspect = false;
    Label(world, bar, "Title", "Coin Shop", {0, 8, 0}, 420, 80, 48, kWhite, 5);

    Ref<UI_MapShop> s = shop;
    const auto rows = CoinPackageRows(world, root, 250, [s](int package) {
        if (s) s->BuyButtonClick(package);
    });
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
    PopupCloseButton(world, root, {265, 400, 0});
}

}  // namespace

MapSpot LevelSpot(int level) {
    const float k = static_cast<float>(level - 1);
    // Narrow enough that no button reaches under the corner buttons.
    return {175.0f * std::sin(k * 0.5f) + 25.0f * std::sin(k * 0.17f), kFirstLevelY + k * kLevelGap};
}

void BuildMapScreen(World& world, SceneObject* parent) {
    const int maxLevel = Configuration::instance ? Configuration::instance->maxLevel : 200;
    Paint(parent, Color{0.45f, 0.75f, 0.42f, 1});  // under the scenery while its art is drawn

    auto* viewport = Stretched(world, parent, "ScrollViewport");
    viewport->AddComponent<Image>()->color = {0, 0, 0, 0};  // catches the presses that scroll
    auto* view = viewport->AddComponent<UIScrollViewport>();
    viewport->GetComponent<RectTransform>()->cullsOutside = true;  // 200 levels, a screen of them shown
    view->content = Content(world, viewport, maxLevel);

    // After the content, so the content has its size when the map starts.
    auto* mapObject = world.CreateObject("MapScene", parent);
    auto* map = mapObject->AddComponent<MapScene>();
    map->levels = view->content->FindChild("Levels");
    map->scrollContent = view->content;
    map->levelPopup = Opener(mapObject, kLevelPopup);
    map->lifePopup = Opener(mapObject, kLifePopup);
    map->shopPopup = Opener(mapObject, kShopPopup);
    view->map = map;
    Hud(world, parent, *map);
    // The map's own way back, for the back key alone: no picture, nothing a finger or Tab finds.
    auto* back = world.CreateObject("MapBackButton", parent);
    back->AddComponent<RectTransform>();
    back->AddComponent<BackButton>();
    Ref<MapScene> m = map;
    back->AddComponent<AnimatedButton>()->m_OnClick.push_back([m] {
        if (m) m->BackToTitle();
    });
    // The map's tutorial: its begin-booster steps, moved over the start popup when one is shown.
    world.CreateObject("Help", parent)->AddComponent<Help>()->onMap = true;
}

}  // namespace kit

// Ties each path to its builder. Opener looks popups up by the same constants, so both sides stay
// in step when a path changes.
void RegisterMapScreen() {
    Resources::RegisterTemplate(kit::kLevelPopup, kit::BuildLevelPopup);
    Resources::RegisterTemplate(kit::kLifePopup, kit::BuildLifePopup);
    Resources::RegisterTemplate(kit::kShopPopup, kit::BuildShopPopup);
}
