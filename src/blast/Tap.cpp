// From a touch to the hand-over: the board marks the touched piece, and the piece, in its own
// step, counts the move, measures its group and either sets itself off or starts the cascade.
// The vocabulary is a swap's (partner, start, complete); a tap's partner is the piece itself.
#include "audio/SFXManager.h"
#include "blast/BlastEffects.h"
#include "blast/BoardCursor.h"
#include "board/Node.h"
#include "board/itemGrid.h"
#include "model/Configuration.h"
#include "model/Item.h"
#include "platform/Camera.h"
#include "platform/EventSystem.h"
#include "platform/Physics2D.h"
#include "platform/SceneObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"
#include "ui/ComfortSettings.h"

namespace {

void SetSortingOrder(Item& piece, int order) {
    if (auto* sprite = piece.gameObject->GetComponent<SpriteRenderer>()) sprite->sortingOrder = order;
}

bool TouchesAreSwallowed() { return Configuration::instance && Configuration::instance->touchIsSwallowed; }

// The kind a tapped group of `size` leaves in the tapped cell; `current` when the size earns none.
ITEM_TYPE SpecialLeftBy(int size, ITEM_TYPE type, ITEM_TYPE current) {
    if (size == 5) return Item::GetColRowBreaker(type, Vec3::zero());
    if (size >= 7) return Item::GetXBreaker(type);
    if (size == 6) return Item::GetBombBreaker(type);
    return current;
}

// A tap that clears nothing, or comes while the board is busy, is answered: the piece shakes its
// head and a soft sound says "not that one" / "not yet", so the game never looks deaf.
constexpr float kShakeDegrees = 14.0f;
constexpr float kShakeSeconds = 0.3f;
const char* const kShakeName = "TapShake";

void ShakeHead(Item& piece) {
    World& world = piece.world();
    if (ComfortSettings::ReducedMotion()) {  // the sound alone says it
        BlastEffects::Play(&SFXManager::SwapBackAudio);
        return;
    }
    world.tweens().Stop(piece.gameObject, kShakeName);
    world.tweens().ShakeRotation(piece.gameObject, {0, 0, kShakeDegrees},
                                 TweenArgs{.name = kShakeName, .time = kShakeSeconds, .local = true});
    BlastEffects::Play(&SFXManager::SwapBackAudio);
}

}  // namespace

// ---- The board input step ----

Item* itemGrid::PieceUnderPointer() const {
    Camera* camera = Camera::main.get();
    if (!camera) return nullptr;
    const Vec3 at = camera->ScreenToWorldPoint(world().input().pointer.screenPosition);
    BoxCollider2D* collider = Physics2D::OverlapPoint({at.x, at.y, 0});
    return collider ? collider->gameObject->GetComponent<Item>() : nullptr;
}

// Enter on the keyboard frame is a press on its piece; the board takes it unless a focused button did.
Item* itemGrid::PieceUnderCursor() const {
    const auto& keys = world().input().keys;
    if (!keys.confirm || (EventSystem::current && EventSystem::current->confirmTaken())) return nullptr;
    const auto* cursor = gameObject->GetComponent<BoardCursor>();
    const Node* cell = cursor ? cursor->Cell() : nullptr;
    return cell ? cell->item.get() : nullptr;
}

void itemGrid::Update() {
    const auto& pointer = world().input().pointer;
    // A press on a popup or a button is the interface's, not the board's.
    const bool onInterface = pointer.pressed && EventSystem::current && EventSystem::current->IsPointerOverUI();
    Item* const keyed = PieceUnderCursor();
    const bool pressed = (pointer.pressed && !onInterface) || keyed;
    auto pressedPiece = [&]() -> Item* { return keyed ? keyed : PieceUnderPointer(); };
    if (state != GAME_STATE::WAITING_USER_SWAP || lockSwap || moveLeft < 1 || TouchesAreSwallowed()) {
        // Tapping while the last move still falls into place: refused, but not silently.
        if (pressed && lockSwap && state == GAME_STATE::WAITING_USER_SWAP && moveLeft >= 1 && !TouchesAreSwallowed() &&
            world().time() - lastRefusedTap_ >= kRefusedTapSpacing)
            if (Item* piece = pressedPiece()) {
                lastRefusedTap_ = world().time();
                ShakeHead(*piece);
            }
        return;
    }
    if (pointer.pressed && onInterface && !keyed) return;
    if (pressed)
        if (Item* piece = pressedPiece(); piece && !TutorialAllowsTap(*piece)) {
            // Not what the lesson asks for: refused, and no move is spent.
            if (world().time() - lastRefusedTap_ >= kRefusedTapSpacing) {
                lastRefusedTap_ = world().time();
                ShakeHead(*piece);
            }
            return;
        }
    if (booster != BOOSTER_TYPE::NONE) {
        if (!pressed) return;
        if (Item* piece = pressedPiece()) {
            DestroyBoosterItems(piece);
            if (lockSwap) TutorialTapTaken();  // it fired: a booster left armed did nothing yet
        }
        return;
    }
    if (pressed) {
        if (Item* piece = pressedPiece()) {
            TutorialTapTaken();
            piece->drag = true;
            piece->mousePostion = piece->GetMousePosition();
            piece->deltaPosition = Vec3::zero();
            generatingGingerbread = false;  // at most one gingerbread per player move
        }
    } else if (pointer.released) {
        if (Item* piece = PieceUnderPointer()) piece->drag = false;
    }
}

// ---- The piece step ----

void Item::Update() {
    if (drag) getNeighbor();
}

Vec3 Item::GetMousePosition() const {
    Camera* camera = Camera::main.get();
    return camera ? camera->ScreenToWorldPoint(world().input().pointer.screenPosition) : Vec3::zero();
}

namespace {
struct NeighbourSlot {
    int di, dj;
    Ref<Node> Item::*slot;
};
constexpr NeighbourSlot kNeighbours[] = {
    {0, -1, &Item::neighborNodeLeft},       {0, 1, &Item::neighborNodeRight},      {-1, 0, &Item::neighborNodeTop},
    {1, 0, &Item::neighborNodeBottom},      {-1, -1, &Item::neighborNodeTopLeft},  {-1, 1, &Item::neighborNodeTopRight},
    {1, -1, &Item::neighborNodeBottomLeft}, {1, 1, &Item::neighborNodeBottomRight}};
}  // namespace

// Re-reads all eight slots from the cells around this piece's cell. A slot keeps its last value
// when its cell is missing or empty.
void Item::checkNeighbor() {
    const Node* cell = node.get();
    const itemGrid* grid = cell ? cell->grid.get() : nullptr;
    if (!grid) return;
    for (const auto& n : kNeighbours) {
        Node* neighbour = grid->GetNode(cell->i + n.di, cell->j + n.dj);
        Ref<Node>& slot = this->*n.slot;
        if (neighbour && neighbour->item && slot.get() != neighbour) slot = neighbour;
    }
}

// The slots change only when a piece arrives in a cell, so they are kept then rather than
// polled every frame: the arriving piece reads its neighbours, and each neighbour points its
// slot towards the cell at it.
void Item::NeighborArrived() {
    checkNeighbor();
    Node* cell = node.get();
    const itemGrid* grid = cell ? cell->grid.get() : nullptr;
    if (!grid) return;
    for (const auto& n : kNeighbours) {
        const Node* around = grid->GetNode(cell->i - n.di, cell->j - n.dj);
        Item* other = around ? around->item.get() : nullptr;
        if (!other || other == this) continue;
        Ref<Node>& slot = other->*n.slot;
        if (slot.get() != cell) slot = cell;
    }
}

void Item::getNeighbor() {
    swapItem = this;
    if (itemGrid* grid = board.get()) {
        grid->touchedItem = this;
        grid->swappedItem = this;
    }
    OnStartSwap();
    OnCompleteSwap();
    Reset();
}

void Item::OnStartSwap() {
    SetSortingOrder(*this, 1);
    BlastEffects::Play(&SFXManager::SwapAudio);
    if (itemGrid* grid = board.get()) {
        grid->lockSwap = true;
        grid->dropTime = 1;
    }
}

void Item::OnCompleteSwap() {
    SetSortingOrder(*this, 0);
    itemGrid* grid = board.get();
    if (!grid) return;
    const int groupSize = node ? static_cast<int>(node->FindMatches(FIND_DIRECTION::NONE, 2).size()) : 0;
    const bool special = type == ITEM_TYPE::ITEM_COLORCONE || IsBreaker(type);

    // Every handled tap costs a move, also one that clears nothing.
    grid->moveLeft -= 1;
    grid->TopBarDecreaseMoves();

    if (special) {
        RainbowDestroy(this, this);
        TwoColRowBreakerDestroy(this, this);
        TwoBombBreakerDestroy(this, this);
        TwoXBreakerDestory(this, this);
        ColRowBreakerAndBombBreakerDestroy(this, this);
        ColRowBreakerAndXBreakerDestroy(this, this);
        BombBreakerAndXBreakerDestroy(this, this);
        simpleColumnBreaderDestroy(this, this);
        simpleRowBreakerDestroy(this, this);
        return;
    }
    if (groupSize < 2) ShakeHead(*this);  // the move is spent all the same
    next = SpecialLeftBy(groupSize, type, next);
    // Its first step blasts the tapped group while this piece still names itself as partner.
    grid->FindMatches();
}

void Item::Reset() {
    forced = true;
    drag = false;
    neighborNodeTop = nullptr;
    neighborNodeBottom = nullptr;
    neighborNodeLeft = nullptr;
    neighborNodeRight = nullptr;
    neighborNode = nullptr;
    swapItem = nullptr;
    checkNeighbor();  // the four sides fill again from the cells that hold pieces
}
