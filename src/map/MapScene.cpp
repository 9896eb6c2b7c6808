/*
 * Runs the level map: it scrolls to a level, shows coins and stars, opens popups and loads the
 * level a player chooses. Start measures the canvas before placing the content, because the scroll
 * limit comes from that size, and Update measures again on each call. ChooseLevel fills the shared
 * StageLoader, whose Stage later tells Start which button to centre and TeachOverPopup whether its
 * level is still the chosen one. Lessons run on the shared Help object, which is put back to step
 * 0 when the start popup goes.
 */
#include "map/MapScene.h"

#include <algorithm>
#include <exception>
#include <string>

#include "audio/SFXManager.h"
#include "boosters/BoosterKinds.h"
#include "level/PlayableLevel.h"
#include "level/StageLoader.h"
#include "map/MenuController.h"
#include "map/UIScrollViewport.h"
#include "model/Configuration.h"
#include "monetisation/AdSetting.h"
#include "platform/Canvas.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "progress/CoreData.h"
#include "tutorial/Help.h"
#include "tutorial/StepTable.h"
#include "ui/Popup.h"
#include "ui/PopupOpener.h"
#include "ui/Transition.h"

namespace {
constexpr float kMessageSeconds = 2.5f;

// A popup that is already closing counts as not open, so its button can open it again at once. An
// object without a Popup component counts as open for as long as it is found.
bool IsOpen(const char* name) {
    SceneObject* o = Find(name);
    const Popup* popup = o ? o->GetComponent<Popup>() : nullptr;
    return o && !(popup && popup->closing());
}

Configuration* Config() { return Configuration::instance.get(); }
}  // namespace

MapScene* MapScene::Current() {
    World* world = World::Current();
    SceneObject* o = world ? world->Find("MapScene") : nullptr;
    return o ? o->GetComponent<MapScene>() : nullptr;
}

void MapScene::Awake() {
    AdSetting::HideBannerNow();
    // Follows later changes of the coins; Start writes the first value.
    CoreData::coinsChanged.Listen(*this, [this] { UpdateCoinAmountLabel(); });
}

void MapScene::Measure() {
    // The height the canvas shows in its own units, on whatever window shape.
    if (const Canvas* canvas = CanvasOf(gameObject)) canvasHeight = canvas->Size().y;
    // The lowest y the content may take, never above 0: a canvas of 1000 over content of 5000
    // gives -4000, and content shorter than the canvas gives 0, which leaves no room to scroll.
    if (const auto* rect = scrollContent ? scrollContent->GetComponent<RectTransform>() : nullptr)
        lowestContentY = std::min(0.0f, canvasHeight - rect->height);
}

void MapScene::Start() {
    Measure();
    AdSetting::ShowDueInterstitial();
    UpdateCoinAmountLabel();
    const Configuration* config = Config();
    if (config && config->autoPopup > 0 && config->autoPopup <= config->maxLevel) StartRoutine(OpenLevelPopup());

    const CoreData* data = CoreData::instance.get();
    const int opened = OpenedLevel();
    int earned = 0;
    // Clamping each level to 0..3 keeps the sum within opened * 3, so 12 opened levels show at
    // most 36/36.
    for (int level = 1; data && level <= opened; ++level) earned += std::clamp(data->GetLevelStar(level), 0, 3);
    if (starText) starText->text = std::to_string(earned) + "/" + std::to_string(opened * 3);

    const int stage = StageLoader::instance ? StageLoader::instance->Stage : 0;
    Vec3 at = TargetPosition();
    // The level last loaded is centred when it has a button; otherwise, as with Stage 0, the
    // current level is.
    if (SceneObject* played = LevelButton(stage)) at = played->localPosition;
    if (scrollContent) {
        // With a canvas of 1000, a button at 1800 gives 500 - 1800 = -1300, while one at 200 gives
        // 300 and is held at 0. std::clamp needs its lower bound at or below 0, which Measure
        // keeps.
        const float y = std::clamp(canvasHeight * 0.5f - at.y, lowestContentY, 0.0f);
        scrollContent->localPosition = {0, y, 0};
    }
}

void MapScene::Update() {
    Measure();
    // A window made taller can leave the content past its top: keep it on the map.
    if (scrollContent && scrollContent->localPosition.y < lowestContentY)
        scrollContent->localPosition.y = lowestContentY;
    LessonLeavesWithItsPopup();
}

void MapScene::UpdateCoinAmountLabel() {
    if (coinText && CoreData::instance) coinText->text = std::to_string(CoreData::instance->GetPlayerCoin());
}

void MapScene::LifeButtonClick() {
    if (IsOpen("LifePopup(Clone)") || IsOpen("ShopPopupMap(Clone)")) return;
    if (lifePopup) lifePopup->OpenPopup();
}

// Only an open shop stops this, not an open lives popup, because that popup calls it when the
// coins fall short of a refill.
void MapScene::CoinButtonClick() {
    if (IsOpen("ShopPopupMap(Clone)")) return;
    if (shopPopup) shopPopup->OpenPopup();
}

void MapScene::FoundTargetButtonClick() {
    ButtonClickAudio();
    // A second press must end the first scroll, or two routines would write the content's position
    // in turn.
    StopScrolling();
    scrolling_ = StartRoutine(ScrollContent({0, canvasHeight * 0.5f - TargetPosition().y, 0}));
}

void MapScene::StopScrolling() {
    if (scrolling_.running()) StopRoutine(scrolling_);
    scrolling_ = {};
}

void MapScene::ButtonClickAudio() {
    if (SFXManager::instance) SFXManager::instance->ButtonClickAudio();
}

void MapScene::Quit_App() { world().Quit(); }

void MapScene::BackToTitle() {
    if (Transition::m_canvas) return;  // on its way somewhere already
    if (MenuController* menu = MenuController::Current()) {
        menu->ShowTitle();
        return;
    }
    // Set before the change of scene; being static, it outlasts this map.
    MenuController::titleAsked = true;
    Transition::LoadLevel("Title", 1.0f, Color{0, 0, 0, 1});
}

int MapScene::OpenedLevel() {
    const int last = Configuration::instance ? Configuration::instance->maxLevel : 200;
    const int opened = CoreData::instance ? CoreData::instance->GetOpendedLevel() : 1;
    // The inner max keeps the bounds in order when maxLevel is below 1. A save at 201 with 200
    // levels gives 200.
    return std::clamp(opened, 1, std::max(1, last));
}

SceneObject* MapScene::LevelButton(int level) const {
    const int last = Configuration::instance ? Configuration::instance->maxLevel : 200;
    // A button's child index is its level number and child 0 is not a level, so level 200 needs at
    // least 201 children.
    if (!levels || level < 1 || level > last || static_cast<size_t>(level) >= levels->childCount()) return nullptr;
    return levels->GetChild(static_cast<size_t>(level));
}

Vec3 MapScene::TargetPosition() const {
    // The current level's button; a save past the last level has none.
    SceneObject* current = LevelButton(OpenedLevel());
    return current ? current->localPosition : Vec3::zero();
}

Routine MapScene::OpenLevelPopup() {
    co_await WaitSeconds(0.5);
    Configuration* config = Config();
    const int level = config ? config->autoPopup : 0;
    // Cleared before the level is chosen, so the popup opens by itself once and not on each later
    // Start.
    if (config) config->autoPopup = 0;
    ChooseLevel(level);
}

// Gives the Help object only when a map lesson can begin for this level: active, still at step 0,
// and with a first step that is shown on the map. It changes nothing itself.
Help* MapScene::MapLesson(int level) {
    Help* help = Help::instance.get();
    if (!help || !help->onMap || !help->gameObject->activeSelf() || help->step != 0 || Help::LevelPassed())
        return nullptr;
    return FindTutorialStep(level, 0, StepShownBy::ShowOnMap) ? help : nullptr;
}

Routine MapScene::TeachOverPopup(int level) {
    co_await WaitSeconds(0.5);
    SceneObject* popup = world().Find("LevelPopup(Clone)");
    const Popup* p = popup ? popup->GetComponent<Popup>() : nullptr;
    // During the wait the player may have closed the popup or chosen another level, so both are
    // looked up now and not before it.
    if (!popup || (p && p->closing()) || !StageLoader::instance || StageLoader::instance->Stage != level) co_return;
    ShowMapTutorial();
}

void MapScene::LessonLeavesWithItsPopup() {
    Help* help = Help::instance.get();
    SceneObject* shown = help && help->onMap ? help->current.get() : nullptr;
    if (!shown || !shown->activeSelf() || IsOpen("LevelPopup(Clone)")) return;
    // Not done, only put away: the lesson comes back when the popup opens again.
    shown->SetActive(false);
    // MapLesson accepts only step 0, so without this the lesson could not start again.
    help->step = 0;
}

void MapScene::ShowMapTutorial() {
    Help* help = Help::instance.get();
    if (!help || !help->onMap) return;
    // Over the start popup, whose slot the step lights.
    if (SceneObject* popup = world().Find("LevelPopup(Clone)"); popup && popup->parent()) {
        help->gameObject->SetParent(popup->parent(), false);
        help->gameObject->SetAsLastSibling();
    }
    help->help = true;
    help->ShowOnMap();
}

Routine MapScene::ScrollContent(Vec3 target) {
    if (target.y > 0) target.y = 0;
    // Never past the top of the content either, so the last levels never show empty sky below.
    target.y = std::max(target.y, std::min(0.0f, lowestContentY));
    if (!scrollContent) co_return;
    const Vec3 from = scrollContent->localPosition;
    const float step = static_cast<float>(World::kFixedDeltaTime);
    float t = 0;
    while (true) {
        // One fixed step is added per pass, so a scroll takes about one second whatever the
        // distance.
        t += step;
        if (scrollContent) scrollContent->localPosition = Vec3::Lerp(from, target, std::min(t, 1.0f));
        co_await FixedStep();
        if (t > 1) break;
    }
    if (scrollContent) scrollContent->localPosition = target;
    scrolling_ = {};
}

bool MapScene::LevelExists(int level) { return level >= 1 && Resources::HasText("Levels/" + std::to_string(level)); }

// Returns true once the level is loaded, found playable and handed to the popup. The Stage number
// is set only after both checks pass.
bool MapScene::ChooseLevel(int level) {
    StageLoader* loader = StageLoader::instance.get();
    const Configuration* config = Config();
    if (!loader || level < 1 || (config && level > config->maxLevel)) return false;
    const std::string name = "Level " + std::to_string(level);
    auto text = Resources::Text("Levels/" + std::to_string(level));
    if (!text) {
        Log::Debug("Can not load level data");
        ShowMessage(name + " is coming soon");
        return false;
    }
    std::string problem;
    try {
        loader->LoadLevelText(*text);
        // A level that parses but cannot be played ends in the same string as a thrown error, so
        // both share one path: the detail goes to the log and the player sees the short message.
        if (auto reason = UnplayableReason(*loader)) problem = *reason;
    } catch (const std::exception& e) {
        problem = e.what();
    }
    if (!problem.empty()) {
        Log::Error(name + " cannot be loaded: " + problem);
        ShowMessage(name + " cannot be loaded");
        return false;
    }
    loader->Stage = level;
    // The lesson's begin booster, lent to a player who has none, or the lesson would open the shop.
    const bool teaches = MapLesson(level) != nullptr;
    // Raises an empty stock to 1 and leaves any other alone, so choosing the level again with the
    // booster unused adds nothing. It runs before OpenPopup, so the popup finds the stock in
    // place.
    if (teaches)
        for (const BoosterKind& kind : BeginBoosters())
            if (kind.tutorialLevel == level && kind.Stock() < 1) kind.SaveStock(1);
    if (levelPopup) levelPopup->OpenPopup();
    // However the popup was opened, its lesson is shown over it the first time.
    if (teaches) StartRoutine(TeachOverPopup(level));
    return true;
}

void MapScene::ShowMessage(const std::string& text) {
    if (!messageText) return;
    messageText->text = text;
    messageText->gameObject->parent()->SetActive(true);
    StartRoutine(HideMessageLater(++messagesShown_));
}

Routine MapScene::HideMessageLater(int shown) {
    co_await WaitSeconds(kMessageSeconds);
    // Only the newest message may hide the label. If a second message comes 1 second after the
    // first, the first routine wakes at 2.5 seconds, finds the count at 2 and leaves it; the
    // second hides it at 3.5.
    if (shown == messagesShown_ && messageText) messageText->gameObject->parent()->SetActive(false);
}
