// One piece on the board, and the questions every rule of play asks about piece kinds:
// can it fall, does it join groups, which breaker of its colour family is it.
#pragma once

#include <cstdint>
#include <vector>

#include "model/Types.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Vec3.h"

class Node;
class Item;
class itemGrid;

// What a piece holds, in one value, so a copy of a settled board takes it whole.
struct PieceState {
    Ref<itemGrid> board;
    Ref<Node> node;
    std::int32_t color = 0;
    ITEM_TYPE type = ITEM_TYPE::NONE;
    ITEM_TYPE next = ITEM_TYPE::NONE;  // created in this cell once the piece is gone
    BREAKER_EFFECT effect = BREAKER_EFFECT::NORMAL;
    bool drag = false;
    bool nextSound = true;
    bool destroying = false;
    bool dropping = false;
    bool changing = false;
    Vec3 mousePostion;
    Vec3 deltaPosition;
    Vec3 swapDirection;
    // Kept as pieces arrive in cells (NeighborArrived); a slot keeps its last value when its cell
    // is empty or missing.
    Ref<Node> neighborNodeLeft;
    Ref<Node> neighborNodeRight;
    Ref<Node> neighborNodeTop;
    Ref<Node> neighborNodeBottom;
    Ref<Node> neighborNodeTopLeft;
    Ref<Node> neighborNodeTopRight;
    Ref<Node> neighborNodeBottomLeft;
    Ref<Node> neighborNodeBottomRight;
    Ref<Node> neighborNode;  // kept for the exchange partner of a swap; taps never set it
    Ref<Item> swapItem;
    std::vector<Vec3> dropPath;
    bool forced = false;
};

class Item : public Component, public PieceState {
public:
    // About this piece.
    bool Movable() const;  // defined with the cell (board/): a caged piece stays
    bool Matchable() const;
    bool Destroyable() const;
    bool IsCookie() const;
    bool IsCollectible() const;
    bool IsGingerbread() const;
    bool IsMarshmallow() const;
    bool IsChocolate() const;
    bool IsRockCandy() const;

    // About a kind; any value, in range or not, is a valid question.
    static bool IsColumnBreaker(ITEM_TYPE check);
    static bool IsRowBreaker(ITEM_TYPE check);
    static bool IsBombBreaker(ITEM_TYPE check);
    static bool IsXBreaker(ITEM_TYPE check);
    static bool IsBreaker(ITEM_TYPE check);

    // The member of `check`'s colour family in the asked role; NONE outside the six families.
    static ITEM_TYPE GetCookie(ITEM_TYPE check);
    static ITEM_TYPE GetColumnBreaker(ITEM_TYPE check);
    static ITEM_TYPE GetRowBreaker(ITEM_TYPE check);
    static ITEM_TYPE GetBombBreaker(ITEM_TYPE check);
    static ITEM_TYPE GetXBreaker(ITEM_TYPE check);
    // A mostly sideways direction gives the row breaker; anything else the column breaker.
    static ITEM_TYPE GetColRowBreaker(ITEM_TYPE check, Vec3 direction);

    // The colour a new piece of this kind gets; 0 for colourless kinds and placeholders.
    static int ColorOfKind(ITEM_TYPE kind);

    // ---- Tap handling (blast/) ----
    void Update() override;  // the piece step: a pending tap
    Vec3 GetMousePosition() const;
    void checkNeighbor();
    void NeighborArrived();  // this piece has just been placed in `node`
    void getNeighbor();
    void OnStartSwap();
    void OnCompleteSwap();
    void Reset();

    // ---- Kind changes in place (blast/) ----
    void ChangeToBombBreaker();
    void ChangeToRainbow();
    void ChangeSpriteAndType(int itemColor);
    void SetRandomNextType();

    // ---- Destruction (blast/) ----
    void Destroy(bool forced);
    void OnStartDestroy();
    void OnCompleteDestroy();
    Routine ResetDestroying();
    void CookieExplosion();
    void BombBreakerExplosion();
    void XBreakerExplosion();
    void RainbowExplosion();
    void ColumnBreakerExplosion();
    void RowBreakerExplosion();
    void BigColumnBreakerExplosion();
    void BigRowBreakerExplosion();
    void CrossBreakerExplosion();
    void BombXBreakerExplosion();
    void CrossXBreakerExplosion();
    void col_BreakerExplosion();
    void row_BreakerExplosion();
    void CollectibleExplosion();
    // Obstacles (blast/): their sounds and effects, and gingerbread taking a piece's place.
    void ChangeToGingerbread(ITEM_TYPE type);
    void GingerbreadExplosion();
    void MarshmallowExplosion();
    void ChocolateExplosion();
    void RockCandyExplosion();
    // Areas cleared by explosions.
    void BombBreakerDestroy();
    void XBreakerDestroy();
    void ColumnDestroy(int col);  // -1: this piece's column
    void RowDestroy(int row);     // -1: this piece's row
    void DestroyItemsSameColor(int color);

    // ---- A tap on a special piece: the tap pairs the piece with itself (blast/) ----
    void RainbowDestroy(Item* thisItem, Item* otherItem);
    void TwoColRowBreakerDestroy(Item* thisItem, Item* otherItem);
    void TwoBombBreakerDestroy(Item* thisItem, Item* otherItem);
    void TwoXBreakerDestory(Item* thisItem, Item* otherItem);
    void ColRowBreakerAndBombBreakerDestroy(Item* thisItem, Item* otherItem);
    void ColRowBreakerAndXBreakerDestroy(Item* thisItem, Item* otherItem);
    void BombBreakerAndXBreakerDestroy(Item* thisItem, Item* otherItem);
    void simpleColumnBreaderDestroy(Item* thisItem, Item* otherItem);
    void simpleRowBreakerDestroy(Item* thisItem, Item* otherItem);

    // ---- Falls (blast/) ----
    void Drop();
    void OnStartDrop();
    void OnCompleteDrop();
};
