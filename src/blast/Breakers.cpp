// Setting off a tapped special piece, and the two delayed clears: the colour clear (one piece
// every 0.1 s) and the whole-board clear (one column every 0.2 s).
#include "blast/BlastEffects.h"
#include "board/Node.h"
#include "board/itemGrid.h"
#include "model/Configuration.h"
#include "model/Item.h"
#include "platform/SceneObject.h"

namespace {

constexpr double kColorClearStep = 0.1;
constexpr double kColumnClearStep = 0.2;

bool IsLineBreaker(const Item* p) { return Item::IsColumnBreaker(p->type) || Item::IsRowBreaker(p->type); }
bool IsCone(const Item* p) { return p->type == ITEM_TYPE::ITEM_COLORCONE; }

// One of the pair satisfies `first` and the other `second`; sets `a` to the first and `b` to the
// second.
template <class P, class Q>
bool Pairs(Item* x, Item* y, P first, Q second, Item*& a, Item*& b) {
    if (first(x) && second(y)) {
        a = x;
        b = y;
        return true;
    }
    if (first(y) && second(x)) {
        a = y;
        b = x;
        return true;
    }
    return false;
}

void DestroyPair(Item* a, Item* b) {
    a->Destroy(false);
    if (b != a) b->Destroy(false);
}

void StartCascade(Item* p) {
    if (p->board) p->board->FindMatches();
}

}  // namespace

// ---- A tap on a special piece ----
// The tap hands the piece over as both members of the pair, so a rule for two different pieces
// (a line breaker and a bomb, say) never applies to a tap; those rules set both pieces off with
// the combined explosion their effect names.

void Item::RainbowDestroy(Item* thisItem, Item* otherItem) {
    if (!IsCone(thisItem) || !IsCone(otherItem)) return;
    if (board) board->DoubleRainbowDestroy();
    DestroyPair(thisItem, otherItem);
}

void Item::TwoColRowBreakerDestroy(Item* thisItem, Item* otherItem) {
    if (!IsLineBreaker(thisItem) || !IsLineBreaker(otherItem)) return;
    if (thisItem != otherItem) thisItem->effect = BREAKER_EFFECT::CROSS;
    otherItem->effect = BREAKER_EFFECT::NONE;
    DestroyPair(thisItem, otherItem);
    StartCascade(thisItem);
}

void Item::TwoBombBreakerDestroy(Item* thisItem, Item* otherItem) {
    if (!IsBombBreaker(thisItem->type) || !IsBombBreaker(otherItem->type)) return;
    DestroyPair(thisItem, otherItem);
    StartCascade(thisItem);
}

void Item::TwoXBreakerDestory(Item* thisItem, Item* otherItem) {
    if (!IsXBreaker(thisItem->type) || !IsXBreaker(otherItem->type)) return;
    DestroyPair(thisItem, otherItem);
    StartCascade(thisItem);
}

void Item::ColRowBreakerAndBombBreakerDestroy(Item* thisItem, Item* otherItem) {
    Item *line = nullptr, *bomb = nullptr;
    if (!Pairs(
            thisItem, otherItem, IsLineBreaker, [](const Item* p) { return IsBombBreaker(p->type); }, line, bomb))
        return;
    bomb->effect = IsColumnBreaker(line->type) ? BREAKER_EFFECT::BIG_COLUMN_BREAKER : BREAKER_EFFECT::BIG_ROW_BREAKER;
    line->effect = BREAKER_EFFECT::NONE;
    DestroyPair(bomb, line);
    StartCascade(bomb);
}

void Item::ColRowBreakerAndXBreakerDestroy(Item* thisItem, Item* otherItem) {
    Item *line = nullptr, *cross = nullptr;
    if (!Pairs(
            thisItem, otherItem, IsLineBreaker, [](const Item* p) { return IsXBreaker(p->type); }, line, cross))
        return;
    cross->effect = BREAKER_EFFECT::CROSS_X_BREAKER;
    line->effect = BREAKER_EFFECT::NONE;
    DestroyPair(cross, line);
    StartCascade(cross);
}

void Item::BombBreakerAndXBreakerDestroy(Item* thisItem, Item* otherItem) {
    Item *bomb = nullptr, *cross = nullptr;
    auto isBomb = [](const Item* p) { return IsBombBreaker(p->type); };
    auto isCross = [](const Item* p) { return IsXBreaker(p->type); };
    if (!Pairs(thisItem, otherItem, isBomb, isCross, bomb, cross)) return;
    bomb->effect = BREAKER_EFFECT::BOMB_X_BREAKER;
    cross->effect = BREAKER_EFFECT::NONE;
    DestroyPair(bomb, cross);
    StartCascade(bomb);
}

// A lone line breaker: the effect in force when its shrink starts decides what it clears.
void Item::simpleColumnBreaderDestroy(Item* thisItem, Item* otherItem) {
    if (thisItem != otherItem || !IsColumnBreaker(thisItem->type)) return;
    thisItem->effect = BREAKER_EFFECT::COLUMN_EFFECT;
    StartCascade(thisItem);
}

void Item::simpleRowBreakerDestroy(Item* thisItem, Item* otherItem) {
    if (thisItem != otherItem || !IsRowBreaker(thisItem->type)) return;
    thisItem->effect = BREAKER_EFFECT::ROW_EFFECT;
    StartCascade(thisItem);
}

// ---- The whole-board clear ----

void itemGrid::DoubleRainbowDestroy() { StartRoutine(DestroyWholeBoard()); }

// Column by column from the left; collectibles stay, cones go without a colour clear. The state
// is left alone.
Routine itemGrid::DestroyWholeBoard() {
    wholeBoardClearsRunning += 1;
    for (int c = 0; c < columns_; ++c) {
        for (Item* piece : ColumnItems(c)) {
            if (!piece || !piece->Destroyable()) continue;
            BlastEffects::Spawn(Configuration::RainbowExplosion(), piece->gameObject->position());
            piece->Destroy(false);
        }
        co_await WaitSeconds(kColumnClearStep);
    }
    wholeBoardClearsRunning -= 1;
    FindMatches();
}

// ---- The colour clear ----

void Item::DestroyItemsSameColor(int color) {
    itemGrid* grid = board.get();
    if (!grid) return;
    // By number: gingerbread, rock candy and collectibles of that number are queued too.
    for (Item* piece : grid->GetListItems())
        if (piece && piece->color == color) grid->sameColorList.emplace_back(piece);
    grid->DestroySameColorList();
}

void itemGrid::DestroySameColorList() { StartRoutine(StartDestroySameColorList()); }

// Input is refused while it runs. The queue is shared and read afresh at every step, so pieces
// queued by a second clear are taken by whichever walk reaches them first.
Routine itemGrid::StartDestroySameColorList() {
    EnterColorClear();
    co_await WaitSeconds(kColorClearStep);
    for (size_t index = NextToClear(0); index < sameColorList.size(); index = NextToClear(index + 1)) {
        Item* piece = sameColorList[index].get();
        BlastEffects::Spawn(Configuration::RainbowExplosion(), piece->gameObject->position());
        piece->Destroy(false);
        co_await WaitSeconds(kColorClearStep);
    }
    sameColorList.clear();
    LeaveColorClear();
    FindMatches();
}

size_t itemGrid::NextToClear(size_t index) const {
    while (index < sameColorList.size() && (!sameColorList[index] || sameColorList[index]->destroying)) ++index;
    return index;
}

// Overlapping clears share one remembered state: the one held before the first of them began,
// given back when the last of them ends.
void itemGrid::EnterColorClear() {
    if (colorClearsRunning++ == 0) stateBeforeColorClears = state;
    state = GAME_STATE::DESTROYING_ITEMS;
}

void itemGrid::LeaveColorClear() {
    if (colorClearsRunning > 0 && --colorClearsRunning == 0) state = stateBeforeColorClears;
}
