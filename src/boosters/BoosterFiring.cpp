// The board's side of the boosters: a touch while one is armed fires it on the touched piece. Each
// booster ends in the cascade routine, which settles the board and hands it back to the player.
#include <array>
#include <string>
#include <vector>

#include "blast/BlastEffects.h"
#include "board/Node.h"
#include "board/itemGrid.h"
#include "boosters/Booster.h"
#include "boosters/BoosterKinds.h"
#include "boosters/BoosterTutorial.h"
#include "level/StageLoader.h"
#include "model/Configuration.h"
#include "model/Item.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace {

constexpr double kLineStep = 0.1;  // seconds per cell of a row or column walk
constexpr double kOvenSettle = 0.1;

int CurrentLevel() { return StageLoader::instance ? StageLoader::instance->Stage : 0; }
float SwapTime() { return Configuration::instance ? Configuration::instance->swapTime : 0.0f; }

// The rainbow piece takes a random colour of the level with it before it goes.
void DestroyWithColour(Item& piece) {
    if (piece.type == ITEM_TYPE::ITEM_COLORCONE && StageLoader::instance)
        piece.DestroyItemsSameColor(StageLoader::instance->RandomColor());
    piece.Destroy(false);
}

void FiredSound(BOOSTER_TYPE type) {
    if (const BoosterKind* kind = FindBooster(type)) BlastEffects::Play(kind->firedSound);
}

void Sparkle(const Item& piece) {
    BlastEffects::Spawn(Configuration::RainbowExplosion(), piece.gameObject->position());
}

// Disarms the fired booster and takes it from the stock; a bare board has no bar to do it.
void Complete(itemGrid& grid) {
    if (Booster* bar = Booster::instance.get(); bar && bar->board.get() == &grid)
        bar->BoosterComplete();
    else
        grid.booster = BOOSTER_TYPE::NONE;
}

using Effects = std::array<std::string (*)(), 6>;  // by colour 1..6

// The touched piece's colour for the effects; gold (yellow) for colourless pieces.
int EffectColour(const Item& piece) { return piece.color >= 1 && piece.color <= 6 ? piece.color : 6; }

// A flash on the touched piece and the colour's beam down the column (0 degrees) or across the
// row (90), so the walk that follows reads as one sweep.
void Beam(const Item& touched, float degrees) {
    static const Effects beams = {&Configuration::ColumnBreakerAnimation1, &Configuration::ColumnBreakerAnimation2,
                                  &Configuration::ColumnBreakerAnimation3, &Configuration::ColumnBreakerAnimation4,
                                  &Configuration::ColumnBreakerAnimation5, &Configuration::ColumnBreakerAnimation6};
    static const Effects flashes = {&Configuration::ColRowBreaker1, &Configuration::ColRowBreaker2,
                                    &Configuration::ColRowBreaker3, &Configuration::ColRowBreaker4,
                                    &Configuration::ColRowBreaker5, &Configuration::ColRowBreaker6};
    const int colour = EffectColour(touched);
    BlastEffects::Spawn(flashes[colour - 1](), touched.gameObject->position());
    BlastEffects::Stripe(beams[colour - 1](), touched.gameObject->position(), degrees);
}

// The mallet's knock: a burst in the piece's colour under the sparkle.
void Knock(const Item& piece) {
    static const Effects bursts = {&Configuration::BreakerExplosion1, &Configuration::BreakerExplosion2,
                                   &Configuration::BreakerExplosion3, &Configuration::BreakerExplosion4,
                                   &Configuration::BreakerExplosion5, &Configuration::BreakerExplosion6};
    BlastEffects::Spawn(bursts[EffectColour(piece) - 1](), piece.gameObject->position());
    Sparkle(piece);
}

}  // namespace

// ---- Firing ----

void itemGrid::DestroyBoosterItems(Item* item) {
    const BoosterKind* kind = FindBooster(booster);
    if (!item || !kind || !kind->fire || !kind->takes(*item)) return;
    if (kind->picks > 1) {
        // The exchange picks its pieces one touch at a time and completes itself.
        (this->*kind->fire)(item);
        return;
    }
    lockSwap = true;
    (this->*kind->fire)(item);
    Complete(*this);
    BoosterTutorial::LineOrPieceFired(CurrentLevel());
}

void itemGrid::DestroySingleBooster(Item* item) {
    HideHint();
    FiredSound(BOOSTER_TYPE::SINGLE_BREAKER);
    Knock(*item);
    DestroyWithColour(*item);
    FindMatches();
}

void itemGrid::DestroyRowBooster(Item* item) { StartRoutine(LineBoosterSteps(item, true)); }
void itemGrid::DestroyColumnBooster(Item* item) { StartRoutine(LineBoosterSteps(item, false)); }

Routine itemGrid::LineBoosterSteps(Ref<Item> touched, bool row) {
    boosterRoutinesRunning += 1;
    HideHint();
    FiredSound(row ? BOOSTER_TYPE::ROW_BREAKER : BOOSTER_TYPE::COLUMN_BREAKER);
    std::vector<Ref<Item>> line;
    if (Node* cell = touched ? touched->node.get() : nullptr) {
        Beam(*touched, row ? 90.0f : 0.0f);
        for (Item* piece : row ? RowItems(cell->i) : ColumnItems(cell->j)) line.emplace_back(piece);
    }
    // Every cell takes its step, an empty one too: the walk's pace is the line's length.
    for (const Ref<Item>& entry : line) {
        if (Item* piece = entry.get()) {
            Sparkle(*piece);
            DestroyWithColour(*piece);
        }
        co_await WaitSeconds(kLineStep);
    }
    boosterRoutinesRunning -= 1;
    FindMatches();
}

void itemGrid::DestroyRainbowBooster(Item* item) { StartRoutine(RainbowBoosterSteps(item)); }

Routine itemGrid::RainbowBoosterSteps(Ref<Item> touched) {
    HideHint();
    FiredSound(BOOSTER_TYPE::RAINBOW_BREAKER);
    if (touched) touched->DestroyItemsSameColor(touched->color);
    co_await FixedStep();
}

void itemGrid::DestroyOvenBooster(Item* item) { StartRoutine(OvenBoosterSteps(item)); }

Routine itemGrid::OvenBoosterSteps(Ref<Item> touched) {
    HideHint();
    Item* second = touched.get();
    Node* secondCell = second ? second->node.get() : nullptr;
    if (!secondCell) co_return;
    Item* first = ovenTouchItem.get();
    Node* firstCell = first ? first->node.get() : nullptr;
    if (!firstCell) {
        // A first pick that has left the board since counts as none; its marker goes with it.
        for (const Ref<Node>& cell : nodes)
            if (cell && cell->ovenActive) cell->RemoveOvenBoosterActive();
        ovenTouchItem = second;
        secondCell->AddOvenBoosterActive();
        BlastEffects::Play(&SFXManager::ButtonClickAudio);
        co_await FixedStep();
        co_return;
    }
    if (firstCell->OrderOnBoard() == secondCell->OrderOnBoard()) {
        firstCell->RemoveOvenBoosterActive();
        ovenTouchItem = nullptr;
        BlastEffects::Play(&SFXManager::ButtonClickAudio);
        co_await FixedStep();
        co_return;
    }

    boosterRoutinesRunning += 1;
    lockSwap = true;
    BoosterTutorial::OvenExchanged(CurrentLevel());
    secondCell->AddOvenBoosterActive();
    FiredSound(BOOSTER_TYPE::OVEN_BREAKER);
    BlastEffects::Play(&SFXManager::ButtonClickAudio);
    Ref<Item> a = first, b = second;
    Ref<Node> cellA = firstCell, cellB = secondCell;
    const float seconds = SwapTime();
    // While they slide the two pieces count as moving, as a falling piece does: the board's idle
    // re-check would otherwise drop each back towards the cell it is leaving, and whatever waits
    // for falls waits for the exchange too.
    for (Item* piece : {first, second}) {
        piece->dropping = true;
        droppingItems += 1;
    }
    world().tweens().MoveTo(first->gameObject, second->gameObject->position(), {.time = seconds, .ease = Ease::Linear});
    world().tweens().MoveTo(second->gameObject, first->gameObject->position(), {.time = seconds, .ease = Ease::Linear});
    co_await WaitSeconds(seconds);
    // A piece destroyed on the way has already given its count back.
    for (const Ref<Item>& piece : {a, b})
        if (piece && piece->dropping) {
            piece->dropping = false;
            droppingItems -= 1;
        }

    if (cellA) cellA->RemoveOvenBoosterActive();
    if (cellB) cellB->RemoveOvenBoosterActive();
    if (a && b && cellA && cellB && cellA->item.get() == a.get() && cellB->item.get() == b.get()) {
        cellA->item = b;
        cellB->item = a;
        a->node = cellB;
        b->node = cellA;
        a->gameObject->SetParent(cellB->gameObject, true);
        b->gameObject->SetParent(cellA->gameObject, true);
        Sparkle(*a);
        Sparkle(*b);
    }
    co_await EndOfFrame();
    ovenTouchItem = nullptr;
    Complete(*this);
    co_await WaitSeconds(kOvenSettle);
    boosterRoutinesRunning -= 1;
    FindMatches();
    co_await FixedStep();
}

// ---- The oven booster's marker ----

void Node::AddOvenBoosterActive() {
    if (ovenActive) return;
    const ObjectTemplate* marker = Resources::Template(Configuration::BoosterActive());
    itemGrid* board = grid.get();
    if (!marker || !board) return;
    SceneObject* obj = world().Instantiate(*marker, gameObject);
    if (!obj) return;
    obj->localPosition = board->NodeLocalPosition(i, j);
    ovenActive = obj;
}

void Node::RemoveOvenBoosterActive() {
    if (SceneObject* marker = ovenActive.get()) world().Destroy(marker);
    ovenActive = nullptr;
}
