// The level screen: the board between the top bar and the target panel, the popups the level
// opens (its goal, banners, the result), all wired to the board controller.
#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "blast/BlastEffects.h"
#include "blast/BoardCursor.h"
#include "blast/GroupOutline.h"
#include "board/TargetKind.h"
#include "board/itemGrid.h"
#include "content/BoosterContent.h"
#include "content/Content.h"
#include "content/SceneKit.h"
#include "level/StageLoader.h"
#include "map/UISettings.h"
#include "platform/Advertising.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/ParticlePool.h"
#include "platform/RectTransform.h"
#include "platform/Resources.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "play/LeaveLevel.h"
#include "play/UITarget.h"
#include "play/UITop.h"
#include "tutorial/Help.h"
#include "ui/AnimatedButton.h"
#include "ui/BackKey.h"
#include "ui/Popup.h"
#include "ui/PopupOpener.h"
#include "ui/SceneTransition.h"

using namespace kit;

namespace {
using kit::Rect;  // the builder, not the rectangle type of the same name

// The popups' templates; a clone is named after the last part, "Target(Clone)" and so on.
const char* const kTargetPopup = "Prefabs/Popups/Target";
const char* const kCompletedPopup = "Prefabs/Popups/CompletedPopup";
const char* const kPlus5MovesPopup = "Prefabs/Popups/Plus5MovesPopup";
const char* const kAmazingPopup = "Prefabs/Popups/AmazingPopup";
const char* const kExcellentPopup = "Prefabs/Popups/ExcellentPopup";
const char* const kGreatPopup = "Prefabs/Popups/GreatPopup";
const char* const kNoMatchesPopup = "Prefabs/Popups/NoMatchesdPopup";
// The win and lose popups' templates come from ResultPopups.cpp.
const char* const kWinPopup = "Prefabs/Popups/WinPopup";
const char* const kLosePopup = "Prefabs/Popups/LosePopup";
const char* const kSettingsPopup = "Prefabs/Popups/SettingsPopup";
const char* const kLeaveLevelPopup = "Prefabs/Popups/LeaveLevelPopup";

// Where the results lead.
const char* const kMapScene = "Map";
const char* const kLevelScene = "Level";

// The camera shows the 9-column board with a margin on any portrait screen, and leaves room above
// it for the top bar and the target panel, below it for the boosters.
constexpr float kCameraSize = 7.0f;
constexpr float kBoardWidthShown = 7.5f;

constexpr Color kBannerDim{10.0f / 255.0f, 10.0f / 255.0f, 10.0f / 255.0f, 0.25f};

std::string Svg(const char* name) { return std::string("sprites/") + name + ".svg"; }

// Fits the board, once it is built, to the room between the target panel and the strip kept for
// the boosters, centred there: a small board grows up to a largest cell size, a tall one shrinks.
class BoardFit : public Component {
public:
    Ref<itemGrid> board;
    // The room in reference pixels (720 x 1280, from the top).
    static constexpr float kRoomTop = 378, kRoomBottom = 1072, kRoomSide = 24;
    static constexpr float kLargestCell = 100;  // reference pixels
    static constexpr float kFrame = 0.3f;       // world units round the cells for the frame
    static constexpr float kBelow = 0.3f;       // and below them for the collection boxes

    void Update() override {
        if (fitted_ || !board || board->Rows() <= 0 || board->Columns() <= 0) return;
        fitted_ = true;
        auto* camera = gameObject->GetComponent<Camera>();
        if (!camera) return;
        const float pitch = 0.75f;
        const float w = board->Columns() * pitch + 2 * kFrame, h = board->Rows() * pitch + 2 * kFrame + kBelow;
        const float roomW = 720 - 2 * kRoomSide, roomH = kRoomBottom - kRoomTop;
        const float ppu = std::min({kLargestCell / pitch, roomW / w, roomH / h});
        camera->minVisibleWidth = 0;
        camera->orthographicSize = 1280.0f / (2 * ppu);
        const Vec3 first = board->gameObject->TransformPoint(board->NodeLocalPosition(0, 0));
        const Vec3 last =
            board->gameObject->TransformPoint(board->NodeLocalPosition(board->Rows() - 1, board->Columns() - 1));
        const float centreX = (first.x + last.x) / 2, centreY = (first.y + last.y) / 2 - kBelow / 2;
        // The room's centre lies this far below the screen's, in reference pixels.
        const float below = (kRoomTop + kRoomBottom) / 2 - 640;
        gameObject->localPosition = {centreX, centreY + below / ppu, gameObject->localPosition.z};
    }

private:
    bool fitted_ = false;
};

// ---- the screen ------------------------------------------------------------------------------

// Behind the board: a canvas on the sprites' back layer.
void Backdrop(World& world) {
    auto* back = world.CreateObject("Backdrop");
    auto* canvas = back->AddComponent<Canvas>();
    canvas->overlay = false;
    canvas->sortingLayerName = "Background";
    canvas->coverWindow = true;  // the sky goes on beside the game in a wide window
    Paint(Stretched(world, back, "Sky"), kWhite, Svg("level_background"))->preserveAspect = false;
}

UITop* TopBar(World& world, SceneObject* canvas) {
    auto* bar = Rect(world, canvas, "TopBar", {0, -112 - Ads::Current().BannerHeight(), 0}, 700, 200, {0.5f, 1, 0});
    Paint(bar, kWhite, Svg("top_bar"))->preserveAspect = false;
    auto* top = bar->AddComponent<UITop>();

    auto* badge = Rect(world, bar, "Moves", {-262, -2, 0}, 150, 150);
    Paint(badge, kWhite, Svg("moves_badge"));
    Label(world, badge, "MovesTitle", "Moves", {0, 36, 0}, 140, 36, 26, kWhite, 2);
    top->movesText = Label(world, badge, "MovesText", "0", {0, -14, 0}, 140, 80, 66, kWhite, 5);

    top->levelText = Label(world, bar, "LevelText", "Level", {30, 58, 0}, 400, 44, 32, kInk);
    top->scoreText = Label(world, bar, "ScoreText", "0", {30, 10, 0}, 400, 60, 52, kOrange, 4);

    auto* track = Rect(world, bar, "ProgressBar", {30, -52, 0}, 400, 40);
    Paint(track, kWhite, Svg("progress_track"))->preserveAspect = false;
    auto* fill = Rect(world, track, "Progress", {0, 0, 0}, 400, 40);
    Image* fillImage = Paint(fill, kWhite, Svg("progress_fill"));
    fillImage->preserveAspect = false;
    fillImage->fillMethod = Image::FillMethod::Horizontal;
    top->progess = fillImage;
    const std::array<Ref<Image> UITop::*, 3> marks = {&UITop::progressStar1, &UITop::progressStar2,
                                                      &UITop::progressStar3};
    const std::array<float, 3> at = {top->progress1, top->progress2, top->progress3};
    for (size_t k = 0; k < marks.size(); ++k) {
        auto* mark =
            Rect(world, track, "ProgressStar" + std::to_string(k + 1), {-200 + 400 * at[k] - 14, 4, 0}, 58, 58);
        top->*marks[k] = Paint(mark, kWhite, Svg("star_empty"));
    }

    auto* doll = Rect(world, bar, "Doll", {290, 6, 0}, 84, 84);
    top->doll = Paint(doll, kWhite, Svg("toy_12"));
    doll->localRotation.z = -10;
    Bob(world, doll, 8, 1.3f);
    return top;
}

UITarget* TargetPanel(World& world, SceneObject* canvas) {
    auto* panel =
        Rect(world, canvas, "TargetPanel", {0, -290 - Ads::Current().BannerHeight(), 0}, 560, 140, {0.5f, 1, 0});
    Paint(panel, kWhite, Svg("target_panel"))->preserveAspect = false;
    auto* targets = panel->AddComponent<UITarget>();
    auto* row = Rect(world, panel, "Slots", {0, 0, 0}, 520, 120);
    row->AddComponent<LineLayout>();
    struct Fields {
        Ref<Image> UITarget::*icon;
        Ref<Text> UITarget::*amount;
        Ref<Image> UITarget::*tick;
    };
    const std::array<Fields, 4> slots{{{&UITarget::target1, &UITarget::target1Amount, &UITarget::target1Tick},
                                       {&UITarget::target2, &UITarget::target2Amount, &UITarget::target2Tick},
                                       {&UITarget::target3, &UITarget::target3Amount, &UITarget::target3Tick},
                                       {&UITarget::target4, &UITarget::target4Amount, &UITarget::target4Tick}}};
    for (size_t k = 0; k < slots.size(); ++k) {
        auto* slot = Rect(world, row, "Target" + std::to_string(k + 1), {0, 0, 0}, 120, 120);
        auto* icon = Rect(world, slot, "Icon", {0, 16, 0}, 76, 76);
        targets->*slots[k].icon = Paint(icon, kWhite, Svg("star_gold"));
        targets->*slots[k].amount = Label(world, slot, "Amount", "0", {0, -36, 0}, 120, 44, 38, kWhite, 4);
        targets->*slots[k].tick = Paint(Rect(world, slot, "Tick", {0, -34, 0}, 46, 46), kWhite, Svg("tick"));
    }
    return targets;
}

// The way out of a level: the settings, with "Replay" and "Go to map"; the back key presses it.
void SettingsButton(World& world, SceneObject* canvas) {
    auto* button = IconButton(world, canvas, "SettingsButton", "settings", {318, -290, 0}, 72, kViolet, {0.5f, 1, 0});
    button->gameObject->AddComponent<BackButton>();
    auto* opener = button->gameObject->AddComponent<PopupOpener>();
    opener->popupPrefab = Resources::Template(kSettingsPopup);
    auto* settings = button->gameObject->AddComponent<UISettings>();
    settings->settingsPopup = opener;
    Ref<UISettings> s = settings;
    button->m_OnClick.push_back([s] {
        if (s) s->SettingsClick();
    });
}

PopupOpener* Opener(SceneObject* holder, const char* path) {
    auto* opener = holder->AddComponent<PopupOpener>();
    opener->popupPrefab = Resources::Template(path);
    return opener;
}

void BuildLevel(World& world) {
    CreateEventSystem(world);
    CreateProcessObjects(world);
    auto* camera = world.CreateObject("Main Camera")->AddComponent<Camera>();
    camera->orthographicSize = kCameraSize;
    camera->minVisibleWidth = kBoardWidthShown;
    world.CreateObject("ParticlePool")->AddComponent<ParticlePool>();
    Backdrop(world);

    auto* board = world.CreateObject("Board")->AddComponent<itemGrid>();
    board->mapScene = kMapScene;
    camera->gameObject->AddComponent<BoardFit>()->board = board;
    board->gameObject->AddComponent<BoardCursor>();
    board->gameObject->AddComponent<GroupOutline>();

    auto* canvasObject = CreateMainCanvas(world);
    // Among the sprites rather than over them, so the collected pieces fly above the interface.
    canvasObject->GetComponent<Canvas>()->overlay = false;
    UITop* top = TopBar(world, canvasObject);
    UITarget* targets = TargetPanel(world, canvasObject);
    board->UITop = top;
    board->UITarget = targets;
    board->target1 = targets->target1->gameObject;
    board->target2 = targets->target2->gameObject;
    board->target3 = targets->target3->gameObject;
    board->target4 = targets->target4->gameObject;
    BuildBoosterBar(world, canvasObject, board);
    SettingsButton(world, canvasObject);
    // The tutorial's steps draw above the board and the bars, under the level's popups.
    world.CreateObject("Help", canvasObject)->AddComponent<Help>();

    auto* popups = world.CreateObject("Popups", canvasObject);
    board->targetPopup = Opener(popups, kTargetPopup);
    board->completedPopup = Opener(popups, kCompletedPopup);
    board->winPopup = Opener(popups, kWinPopup);
    board->losePopup = Opener(popups, kLosePopup);
    board->noMatchesPopup = Opener(popups, kNoMatchesPopup);
    board->plus5MovesPopup = Opener(popups, kPlus5MovesPopup);
    board->amazingPopup = Opener(popups, kAmazingPopup);
    board->excellentPopup = Opener(popups, kExcellentPopup);
    board->greatPopup = Opener(popups, kGreatPopup);
    popups->AddComponent<LeaveLevel>()->question = Opener(popups, kLeaveLevelPopup);
}

// ---- the popups ------------------------------------------------------------------------------

SceneObject& Card(SceneObject& root, float w, float h) { return PopupCard(root, w, h); }
void Ribbon(World& world, SceneObject* parent, const std::string& text, Vec3 pos) {
    PopupRibbon(world, parent, text, pos);
}

std::string LevelTitle() { return ::LevelTitle(StageLoader::instance.get()); }

// What the level asks for, one icon and amount per target, read when the popup opens.
void GoalRow(World& world, SceneObject* parent, Vec3 pos) {
    const StageLoader* level = StageLoader::instance.get();
    if (!level) return;
    auto* row = Rect(world, parent, "Goals", pos, 500, 130);
    row->AddComponent<LineLayout>()->pitch = 140;
    const std::array<std::array<int, 3>, 4> slots = {
        {{static_cast<int>(level->target1Type), level->target1Amount, level->target1Color},
         {static_cast<int>(level->target2Type), level->target2Amount, level->target2Color},
         {static_cast<int>(level->target3Type), level->target3Amount, level->target3Color},
         {static_cast<int>(level->target4Type), level->target4Amount, level->target4Color}}};
    for (const auto& [type, amount, colour] : slots) {
        const auto kind = static_cast<TARGET_TYPE>(type);
        if (amount <= 0 || (kind != TARGET_TYPE::SCORE && !FindTargetKind(kind))) continue;
        auto* goal = Rect(world, row, "Goal", {0, 0, 0}, 130, 130);
        auto* icon = Rect(world, goal, "Icon", {0, 18, 0}, 84, 84);
        Image* picture = Paint(icon, kWhite, Svg("star_gold"));
        if (const TargetKind* look = FindTargetKind(kind)) {
            const Sprite sprite = BlastEffects::TemplateSprite(look->PicturePath(colour));
            if (!sprite.empty()) picture->sprite = sprite;
        }
        Label(world, goal, "Amount", std::to_string(amount), {0, -44, 0}, 130, 44, 38, kInk);
    }
}

void BuildTargetPopup(SceneObject& root) {
    World& world = *root.world();
    Card(root, 600, 480);
    Ribbon(world, &root, LevelTitle(), {0, 225, 0});
    const StageLoader* level = StageLoader::instance.get();
    Label(world, &root, "Goal", level ? level->targetlbl : std::string(), {0, 90, 0}, 500, 130, 38, kInk);
    GoalRow(world, &root, {0, -90, 0});
}

// A ribbon with a cheer on it; play goes on underneath, so the dimmer is light.
// A long text takes a smaller font: the label wraps at the ribbon's width, and a second line
// would spill out of the ribbon.
std::function<void(SceneObject&)> Banner(const char* text, float scale, float fontSize = 52) {
    return [text, scale, fontSize](SceneObject& root) {
        World& world = *root.world();
        auto* rect = root.AddComponent<RectTransform>();
        rect->width = 520 * scale;
        rect->height = 120 * scale;
        auto* popup = root.AddComponent<Popup>();
        popup->backgroundColor = kBannerDim;
        popup->dimBlocksPresses = false;
        AddPopupClips(root);
        auto* ribbon = Rect(world, &root, "Ribbon", {0, 0, 0}, 520, 120);
        ribbon->localScale = {scale, scale, 1};
        Paint(ribbon, kWhite, Svg("ribbon"));
        Label(world, ribbon, "Cheer", text, {0, 10, 0}, 420, 84, fontSize, kWhite, 5);
    };
}

// Asked before a level in play is left: the life its start took is not given back.
void BuildLeaveLevelPopup(SceneObject& root) {
    World& world = *root.world();
    const float w = 560, h = 440;
    PopupCard(root, w, h);
    Ref<Popup> p = root.GetComponent<Popup>();
    PopupRibbon(world, &root, "Leave level?", {0, h / 2 - 10, 0});
    Paint(Rect(world, &root, "Heart", {0, 70, 0}, 110, 110), kWhite, Svg("heart"));
    Label(world, &root, "Question", "You will lose a life", {0, -20, 0}, 480, 64, 42, kInk);
    StayButton(world, root, {-125, -130, 0});
    auto* leave = ToyButton(world, &root, "LeaveButton", "Leave", {125, -130, 0}, 220, 104, kRed, 44);
    leave->m_OnClick.push_back(ClickSound);  // what leaving does is bound when the question is asked
}

}  // namespace

void RegisterLevelScene() {
    Resources::RegisterTemplate(kLeaveLevelPopup, BuildLeaveLevelPopup);
    Resources::RegisterTemplate(kTargetPopup, BuildTargetPopup);
    Resources::RegisterTemplate(kCompletedPopup, Banner("Level complete!", 1.2f, 40));
    Resources::RegisterTemplate(kPlus5MovesPopup, Banner("+5 moves", 1.0f));
    Resources::RegisterTemplate(kAmazingPopup, Banner("Amazing!", 1.1f));
    Resources::RegisterTemplate(kExcellentPopup, Banner("Excellent!", 1.1f));
    Resources::RegisterTemplate(kGreatPopup, Banner("Great!", 1.1f));
    Resources::RegisterTemplate(kNoMatchesPopup, Banner("No more matches", 1.1f, 40));
    World::RegisterScene(kLevelScene, BuildLevel);
}
