/*
 * Drives the in-level booster buttons. A press is taken only while the board waits for a tap; it
 * arms the booster, disarms it if it was armed, or opens the purchase popup when the stock is
 * empty. The armed type lives in the board's `booster`, and Arm keeps the marker and the other
 * buttons in step with it. Stock is spent in BoosterComplete, not on the press, so disarming costs
 * nothing. Each kind's row holds member pointers to its button, marker, amount and opener, so the
 * same methods serve them all.
 */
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

// An in-level booster's row; null for the begin boosters and NONE.
const BoosterKind* InLevel(BOOSTER_TYPE type) {
    const BoosterKind* kind = FindBooster(type);
    return kind && kind->inLevel() ? kind : nullptr;
}

// Without a StageLoader the level counts as 0.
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

// The first Booster to wake becomes the shared instance; a later one destroys its own scene
// object.
void Booster::Awake() {
    if (!instance)
        instance = this;
    else if (instance.get() != this)
        world().Destroy(gameObject);
}

void Booster::Start() {
    const int level = CurrentLevel();
    BoosterTutorial::GiveLesson(level);
    for (const BoosterKind& kind : InLevelBoosters()) {
        SceneObject* button = (this->*kind.button).get();
        if (!button) continue;
        // A locked booster's button is hidden, and its amount text is left as it was. Markers
        // start hidden either way, since nothing is armed yet.
        const bool shown = kind.UnlockedAt(level);
        button->SetActive(shown);
        if (SceneObject* marker = (this->*kind.marker).get()) marker->SetActive(false);
        if (shown)
            if (Text* amount = (this->*kind.amount).get()) amount->text = std::to_string(std::max(0, kind.Stock()));
    }
}

SceneObject* Booster::Button(BOOSTER_TYPE type) const {
    const BoosterKind* kind = InLevel(type);
    return kind ? (this->*kind->button).get() : nullptr;
}
SceneObject* Booster::Marker(BOOSTER_TYPE type) const {
    const BoosterKind* kind = InLevel(type);
    return kind ? (this->*kind->marker).get() : nullptr;
}
Text* Booster::Amount(BOOSTER_TYPE type) const {
    const BoosterKind* kind = InLevel(type);
    return kind ? (this->*kind->amount).get() : nullptr;
}
PopupOpener* Booster::Opener(BOOSTER_TYPE type) const {
    const BoosterKind* kind = InLevel(type);
    return kind ? (this->*kind->opener).get() : nullptr;
}

void Booster::Click(BOOSTER_TYPE type) {
    itemGrid* grid = board.get();
    const BoosterKind* kind = InLevel(type);
    // `lockSwap` is tested besides the state because a tap may still be resolving, and arming then
    // would change `booster` in the middle of that move.
    if (!grid || !kind || grid->state != GAME_STATE::WAITING_USER_SWAP || grid->lockSwap) return;
    BlastEffects::Play(&SFXManager::ButtonClickAudio);
    grid->dropTime = kind->dropTime;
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

// Arming disables every button but this one, and disarming enables them again. That keeps two
// boosters from being armed by presses.
void Booster::Arm(BOOSTER_TYPE type, bool armed) {
    if (SceneObject* marker = Marker(type)) marker->SetActive(armed);
    for (const BoosterKind& kind : InLevelBoosters())
        if (kind.type != type) SetInteractable((this->*kind.button).get(), !armed);
}

// Arms without looking at the stock or the board's state, unlike Click.
void Booster::ActiveBooster(BOOSTER_TYPE type) {
    if (!InLevel(type)) return;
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
    // The type is copied first because CancelBooster resets `booster` to NONE. Disarming comes
    // before the stock check, so the marker and buttons are restored even when there is nothing to
    // deduct.
    const BOOSTER_TYPE type = grid->booster;
    CancelBooster(type);
    const BoosterKind* kind = FindBooster(type);
    if (!kind || kind->Stock() < 1) return;
    kind->SaveStock(kind->Stock() - 1);
    if (Text* amount = Amount(type)) amount->text = std::to_string(std::max(0, kind->Stock()));
}

void Booster::ShowPopup(BOOSTER_TYPE type) {
    if (!InLevel(type)) return;
    OpenPurchase(type);
}

void Booster::OpenPurchase(BOOSTER_TYPE type) {
    itemGrid* grid = board.get();
    // The state leaves WAITING_USER_SWAP before the popup opens, so Click refuses further presses
    // meanwhile.
    if (grid) grid->state = GAME_STATE::OPENING_POPUP;
    PopupOpener* opener = Opener(type);
    // With no popup to hand the board back, the board must not wait for one.
    if (!(opener && opener->OpenPopup()) && grid) grid->state = GAME_STATE::WAITING_USER_SWAP;
}
