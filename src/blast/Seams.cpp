// Calls the cascade makes into work that comes later: level flow, targets and the top bar (to
// move to play/), obstacles, hints and the tutorial, boosters. Each does nothing yet, or the
// least the cascade needs, so the rules around them run and can be tested today.
#include "blast/BlastEffects.h"
#include "board/Cage.h"
#include "board/Node.h"
#include "board/itemGrid.h"
#include "map/PopupOpener.h"
#include "model/Item.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

// ---- Level flow, targets and the top bar ----

bool itemGrid::IsLevelCompleted() const {
    return target1Left == 0 && target2Left == 0 && target3Left == 0 && target4Left == 0;
}

void itemGrid::TopBarDecreaseMoves() {}
void itemGrid::TopBarUpdateScore() {}
void itemGrid::CollectItem(Item* /*item*/) {}
void itemGrid::CollectCollectible() {}
void itemGrid::SaveLevelInfo() {}

// The result popups as the board's openers give them; their content comes with the level flow.
void itemGrid::OpenWinPopup() {
    if (winPopup) winPopup->OpenPopup();
    BlastEffects::Play(&SFXManager::PopupWinAudio);
}

void itemGrid::OpenLosePopup() {
    if (losePopup) losePopup->OpenPopup();
    BlastEffects::Play(&SFXManager::PopupLoseAudio);
}
Routine itemGrid::PreWinAutoPlay() { co_return; }
void itemGrid::ShowInspiringPopup() {}

// ---- Obstacles ----

void itemGrid::DestroyNeighborItems(Item* /*item*/) {}
bool itemGrid::GenerateGingerbread() { return false; }
void Node::WaffleExplode() {}

// The cage goes and the piece stays; the piece may be destroyed again once the hit has passed.
// Still to come: its effect, its sound and counting it for a cage target.
void Node::CageExplode() {
    if (Cage* broken = cage.get()) world().Destroy(broken->gameObject);
    cage = nullptr;
    if (Item* piece = item.get()) piece->StartRoutine(piece->ResetDestroying());
}

void Item::GingerbreadExplosion() {}
void Item::MarshmallowExplosion() {}
void Item::ChocolateExplosion() {}
void Item::RockCandyExplosion() {}

// ---- Hints and the tutorial ----

void itemGrid::CheckHint() {}
bool itemGrid::TutorialActive() const { return false; }
void itemGrid::ShowTutorialStep() {}

// ---- Boosters ----

void itemGrid::DestroyBoosterItems(Item* /*item*/) {}
