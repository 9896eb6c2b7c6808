/*
 * Fills the level start popup, lets the player tick begin boosters and starts the level for a
 * life. Start calls Show, which draws each slot and records whether it may be tapped;
 * BeginBoosterClick relies on that record. A slot is gathered afresh by SlotOf whenever it is
 * needed, so its stock is current. A purchase made elsewhere comes back through BoosterBought,
 * which ends in the same click path as a tap.
 */
#include "map/UI_Level.h"

#include <algorithm>
#include <string>

#include "audio/SFXManager.h"
#include "boosters/BoosterKinds.h"
#include "boosters/UI_Booster.h"
#include "level/StageLoader.h"
#include "map/MapScene.h"
#include "model/Configuration.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "progress/CoreData.h"
#include "progress/Life.h"
#include "tutorial/Help.h"
#include "ui/PopupOpener.h"
#include "ui/SceneTransition.h"

// SlotOf fills the first eight fields by position, so their order matters: swapping tick and add
// would still compile and exchange the two images.
struct UI_Level::Slot {
    Ref<Image> tick, add, booster;
    Ref<Text> number, lockedText;
    Ref<SceneObject> locked;
    Ref<PopupOpener> purchase;
    bool* available = nullptr;
    const BoosterKind* kind = nullptr;  // the slot's booster: its tick, unlock level and stock
    int unlockLevel = 0;
    int stock = 0;
};

namespace {
int CurrentLevel() { return StageLoader::instance ? StageLoader::instance->Stage : 0; }
void SetShown(const Ref<Image>& image, bool shown) {
    if (image) image->gameObject->SetActive(shown);
}
void SetShown(const Ref<Text>& text, bool shown) {
    if (text) text->gameObject->SetActive(shown);
}
}  // namespace

UI_Level::Slot UI_Level::SlotOf(int booster) {
    Slot s;
    switch (booster) {
        case 1:
            s = {tick1, add1, booster1, number1, lockedText1, locked1, beginBooster1Popup, &avaialbe1};
            break;
        case 2:
            s = {tick2, add2, booster2, number2, lockedText2, locked2, beginBooster2Popup, &avaialbe2};
            break;
        case 3:
            s = {tick3, add3, booster3, number3, lockedText3, locked3, beginBooster3Popup, &avaialbe3};
            break;
        default:
            // Here available stays null, so callers that dereference it must pass 1 to 3.
            return s;
    }
    if (const BoosterKind* kind = BeginBoosterInSlot(booster)) {
        s.kind = kind;
        s.unlockLevel = kind->FirstLevel();
        s.stock = kind->Stock();
    }
    return s;
}

void UI_Level::Awake() {
    UI_Booster::beginBoosterBought.Listen(*this, [this](BOOSTER_TYPE kind, int stock) { BoosterBought(kind, stock); });
}

// The open popup shows the new stock and ticks the slot, which now has some.
void UI_Level::BoosterBought(BOOSTER_TYPE kind, int stock) {
    if (!gameObject->activeInHierarchy()) return;
    const BoosterKind* bought = FindBooster(kind);
    const int slot = bought ? BeginSlotOf(*bought) : 0;
    if (slot < 1) return;
    Slot s = SlotOf(slot);
    if (s.number) s.number->text = std::to_string(stock);
    SetShown(s.add, false);
    // Acts as a tap, which rereads the stock: the purchase must already be counted when this event
    // fires, or the shop would open again.
    BeginBoosterClick(slot);
}

void UI_Level::Start() {
    // Ticks live with the booster kinds, not in this popup, so an earlier choice would otherwise
    // stay ticked while Show hides its mark.
    for (const BoosterKind& kind : BeginBoosters()) kind.Tick(false);
    Show(CurrentLevel());
    if (targetText && StageLoader::instance) targetText->text = StageLoader::instance->targetlbl;
}

void UI_Level::Preview() {
    if (CoreData::instance) Show(CoreData::instance->GetOpendedLevel());
}

void UI_Level::Show(int level) {
    if (levelText) levelText->text = "Level " + std::to_string(level);
    const int stars = CoreData::instance ? CoreData::instance->GetLevelStar(level) : 0;
    const bool known = stars >= 1 && stars <= 3;
    SetShown(star1, known && stars >= 1);
    SetShown(star2, known && stars >= 2);
    SetShown(star3, known && stars == 3);

    for (int k = 1; k <= 3; ++k) {
        Slot s = SlotOf(k);
        // The unlock level itself counts: a slot with unlock level 10 is open at 10 and locked at
        // 9.
        const bool unlocked = s.unlockLevel <= level;
        *s.available = unlocked;
        if (unlocked) {
            if (s.number) s.number->text = s.stock < 1 ? "0" : std::to_string(s.stock);
            SetShown(s.add, s.stock < 1);
            SetShown(s.tick, false);
            if (s.locked) s.locked->SetActive(false);
        } else {
            if (s.number) {
                s.number->text = "0";
                // Hiding the parent takes whatever surrounds the number away with it.
                if (SceneObject* holder = s.number->gameObject->parent()) holder->SetActive(false);
            }
            SetShown(s.add, false);
            SetShown(s.tick, false);
            SetShown(s.booster, false);
            if (s.locked) s.locked->SetActive(true);
            if (s.lockedText) s.lockedText->text = "Unlocks at\nlevel " + std::to_string(s.unlockLevel);
        }
    }
}

void UI_Level::BeginBoosterClick(int booster) {
    if (booster < 1 || booster > 3) return;
    Slot s = SlotOf(booster);
    if (!*s.available) return;
    if (Help* help = Help::instance.get()) {
        const int level = Help::Level();
        const auto begin = BeginBoosters();
        const bool teaches = std::any_of(begin.begin(), begin.end(),
                                         [level](const BoosterKind& kind) { return kind.tutorialLevel == level; });
        // A tap on any open slot ends the lesson, not just the taught one, and it does so before
        // the stock check, so also when the shop opens.
        if (teaches && help->step == 1) help->SelfDisactive();
    }
    ButtonClickAudio();
    if (s.stock < 1) {
        // The booster shop's popup sells the slot's booster; the slot ticks itself once bought.
        if (!s.purchase || !s.purchase->OpenPopup())
            Log::Debug("begin booster " + std::to_string(booster) + " has no stock and no shop yet");
        return;
    }
    if (!s.kind || !Configuration::instance) return;
    const bool chosen = !s.kind->Ticked();
    s.kind->Tick(chosen);
    // The tick takes the number's place, and a second tap brings the number back.
    SetShown(s.tick, chosen);
    SetShown(s.number, !chosen);
}

void UI_Level::PlayButtonClick() {
    ButtonClickAudio();
    Configuration* config = Configuration::instance.get();
    if (!config || started_) return;
    // Returning before started_ is set lets the player press play again once lives are back.
    if (config->life < 1) {
        if (MapScene* map = MapScene::Current()) map->LifeButtonClick();
        return;
    }
    // Set before the life is taken, so a second press during the scene change costs nothing more.
    started_ = true;
    if (StageLoader::instance) StageLoader::instance->preloaded = false;  // a level file played before is done with
    SceneObject* bar = world().Find("LifeBar");
    // Without a life bar in the scene the count is lowered directly; a last life goes from 1 to 0
    // and the level still starts.
    if (Life* life = bar ? bar->GetComponent<Life>() : nullptr)
        life->ReduceLife();
    else
        config->life -= 1;
    if (transition) transition->PerformTransition();
}

void UI_Level::ButtonClickAudio() {
    if (SFXManager::instance) SFXManager::instance->ButtonClickAudio();
}
