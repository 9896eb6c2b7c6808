#include "boosters/Booster.h"

#include <algorithm>
#include <string>

#include "blast/BlastEffects.h"
#include "board/Node.h"
#include "board/itemGrid.h"
#include "boosters/BoosterKinds.h"
#include "boosters/BoosterTutorial.h"
#include "level/StageLoader.h"
#include "model/Item.h"
#include "platform/Image.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "ui/AnimatedButton.h"
#include "ui/PopupOpener.h"

namespace {

struct Slot {
    BOOSTER_TYPE type;
    Ref<SceneObject> Booster::*button;
    Ref<SceneObject> Booster::*active;
    Ref<Text> Booster::*amount;
    Ref<PopupOpener> Booster::*popup;
};

// In the bar's order.
constexpr std::array<Slot, 5> kSlots = {{
    {BOOSTER_TYPE::SINGLE_BREAKER, &Booster::singleBooster, &Booster::singleActive, &Booster::singleAmount,
     &Booster::singleBoosterPopup},
    {BOOSTER_TYPE::ROW_BREAKER, &Booster::rowBooster, &Booster::rowActive, &Booster::rowAmount,
     &Booster::rowBoosterPopup},
    {BOOSTER_TYPE::COLUMN_BREAKER, &Booster::columnBooster, &Booster::columnActive, &Booster::columnAmount,
     &Booster::columnBoosterPopup},
    {BOOSTER_TYPE::RAINBOW_BREAKER, &Booster::rainbowBooster, &Booster::rainbowActive, &Booster::rainbowAmount,
     &Booster::rainbowBoosterPopup},
    {BOOSTER_TYPE::OVEN_BREAKER, &Booster::ovenBooster, &Booster::ovenActive, &Booster::ovenAmount,
     &Booster::ovenBoosterPopup},
}};

const Slot* SlotOf(BOOSTER_TYPE type) {
    for (const Slot& slot : kSlots)
        if (slot.type == type) return &slot;
    return nullptr;
}

int CurrentLevel() { return StageLoader::instance ? StageLoader::instance->Stage : 0; }

// A button that cannot be pressed is drawn greyed, so the player sees why it does nothing.
constexpr Color kUsable{1, 1, 1, 1};
constexpr Color kGreyed{0.45f, 0.45f, 0.5f, 1};

void SetInteractable(SceneObject* button, bool interactable) {
    if (!button) return;
    if (auto* press = button->GetComponent<AnimatedButton>()) press->interactable = interactable;
    if (auto* face = button->GetComponent<Image>()) face->color = interactable ? kUsable : kGreyed;
}

}  // namespace

void Booster::Awake() {
    if (!instance)
        instance = this;
    else if (instance.get() != this)
        world().Destroy(gameObject);
}

void Booster::Start() {
    const int level = CurrentLevel();
    BoosterTutorial::GiveLesson(level);
    for (const Slot& slot : kSlots) {
        SceneObject* button = (this->*slot.button).get();
        if (!button) continue;
        const BoosterKind* kind = FindBooster(slot.type);
        const bool shown = kind && kind->UnlockedAt(level);
        button->SetActive(shown);
        if (SceneObject* marker = (this->*slot.active).get()) marker->SetActive(false);
        if (shown)
            if (Text* amount = (this->*slot.amount).get()) amount->text = std::to_string(std::max(0, kind->Stock()));
    }
}

SceneObject* Booster::Button(BOOSTER_TYPE type) const {
    const Slot* slot = SlotOf(type);
    return slot ? (this->*slot->button).get() : nullptr;
}
SceneObject* Booster::Marker(BOOSTER_TYPE type) const {
    const Slot* slot = SlotOf(type);
    return slot ? (this->*slot->active).get() : nullptr;
}
Text* Booster::Amount(BOOSTER_TYPE type) const {
    const Slot* slot = SlotOf(type);
    return slot ? (this->*slot->amount).get() : nullptr;
}
PopupOpener* Booster::Opener(BOOSTER_TYPE type) const {
    const Slot* slot = SlotOf(type);
    return slot ? (this->*slot->popup).get() : nullptr;
}

void Booster::Click(BOOSTER_TYPE type) {
    itemGrid* grid = board.get();
    const BoosterKind* kind = FindBooster(type);
    if (!grid || !kind || grid->state != GAME_STATE::WAITING_USER_SWAP || grid->lockSwap) return;
    BlastEffects::Play(&SFXManager::ButtonClickAudio);
    grid->dropTime = type == BOOSTER_TYPE::OVEN_BREAKER ? 0 : 1;
    BoosterTutorial::ButtonPressed(*kind, CurrentLevel());
    if (kind->Stock() >= 1) {
        if (grid->booster != BOOSTER_TYPE::NONE) {
            // Only the armed booster's own button can be pressed now: this disarms it.
            CancelBooster(type);
        } else {
            grid->booster = type;
            Arm(type, true);
        }
        return;
    }
    OpenPurchase(type);
}

void Booster::Arm(BOOSTER_TYPE type, bool armed) {
    if (SceneObject* marker = Marker(type)) marker->SetActive(armed);
    for (const Slot& slot : kSlots)
        if (slot.type != type) SetInteractable((this->*slot.button).get(), !armed);
}

void Booster::ActiveBooster(BOOSTER_TYPE type) {
    if (!SlotOf(type)) return;
    if (itemGrid* grid = board.get()) grid->booster = type;
    Arm(type, true);
}

void Booster::CancelBooster(BOOSTER_TYPE type) {
    if (itemGrid* grid = board.get()) {
        grid->booster = BOOSTER_TYPE::NONE;
        // An oven disarmed with a piece picked lets the piece go, or its marker would stay on the
        // board and the next oven would take the old pick as its first piece.
        if (Item* picked = grid->ovenTouchItem.get())
            if (Node* cell = picked->node.get()) cell->RemoveOvenBoosterActive();
        grid->ovenTouchItem = nullptr;
    }
    Arm(type, false);
}

void Booster::BoosterComplete() {
    itemGrid* grid = board.get();
    if (!grid || grid->booster == BOOSTER_TYPE::NONE) return;
    const BOOSTER_TYPE type = grid->booster;
    CancelBooster(type);
    const BoosterKind* kind = FindBooster(type);
    if (!kind || kind->Stock() < 1) return;
    kind->SaveStock(kind->Stock() - 1);
    if (Text* amount = Amount(type)) amount->text = std::to_string(std::max(0, kind->Stock()));
}

void Booster::ShowPopup(BOOSTER_TYPE type) {
    if (!SlotOf(type)) return;
    OpenPurchase(type);
}

void Booster::OpenPurchase(BOOSTER_TYPE type) {
    itemGrid* grid = board.get();
    if (grid) grid->state = GAME_STATE::OPENING_POPUP;
    PopupOpener* opener = Opener(type);
    // With no popup to hand the board back, the board must not wait for one.
    if (!(opener && opener->OpenPopup()) && grid) grid->state = GAME_STATE::WAITING_USER_SWAP;
}
