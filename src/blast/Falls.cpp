// A piece's fall to the cell it was given, and the kind changes that gravity's callers use.
#include "blast/Falls.h"

#include <cmath>

#include "blast/BlastEffects.h"
#include "board/Node.h"
#include "board/itemGrid.h"
#include "model/Configuration.h"
#include "model/Item.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"

namespace {

constexpr float kPitch = itemGrid::kNodeSize;
constexpr float kArrived = 0.1f;  // closer than this in x and y counts as being there
constexpr const char* kFall = "Fall";

float SecondsPerCell() { return Configuration::instance ? Configuration::instance->dropTime : 0.0f; }

TweenArgs FallArgs(Item& piece, float seconds) {
    return {.name = kFall,
            .time = seconds,
            .ease = Ease::Linear,
            .local = true,  // board positions: cells hang at the board's origin
            .onStart =
                [self = Ref<Item>(&piece)] {
                    if (self) self->OnStartDrop();
                },
            .onComplete =
                [self = Ref<Item>(&piece)] {
                    if (self) self->OnCompleteDrop();
                }};
}

using Accessor = std::string (*)();
constexpr Accessor kPlainTemplates[] = {&Configuration::Item1, &Configuration::Item2, &Configuration::Item3,
                                        &Configuration::Item4, &Configuration::Item5, &Configuration::Item6};
constexpr ITEM_TYPE kPlainKinds[] = {ITEM_TYPE::BlueBox,   ITEM_TYPE::GreenBox, ITEM_TYPE::ORANGEBOX,
                                     ITEM_TYPE::PURPLEBOX, ITEM_TYPE::REDBOX,   ITEM_TYPE::YELLOWBOX};

}  // namespace

// Falls last their height in cells times the configured time per cell.
void Item::Drop() {
    if (dropping) return;
    dropping = true;
    itemGrid* grid = board.get();
    if (!grid || !node) {
        dropping = false;
        return;
    }
    const Vec3 at = gameObject->localPosition;
    if (dropPath.size() < 2) {
        const Vec3 target = grid->NodeLocalPosition(node->i, node->j);
        if (std::abs(at.x - target.x) <= kArrived && std::abs(at.y - target.y) <= kArrived) {
            dropping = false;
            return;
        }
        grid->droppingItems += 1;
        const float seconds = (at.y - target.y) / kPitch * SecondsPerCell();
        world().tweens().MoveTo(gameObject, target, FallArgs(*this, seconds));
        return;
    }
    grid->droppingItems += 1;
    // The path begins at the piece's height: cells above its first point are added in front.
    while (at.y - dropPath.front().y > kArrived)
        dropPath.insert(dropPath.begin(), dropPath.front() + Vec3{0, kPitch, 0});
    // A piece re-aimed in mid-fall is between cells: the path begins where it is, not above it.
    if (std::abs(at.x - dropPath.front().x) > kArrived || std::abs(at.y - dropPath.front().y) > kArrived)
        dropPath.front() = at;
    const float seconds = (at.y - dropPath.back().y) / kPitch * SecondsPerCell();
    world().tweens().MovePath(gameObject, dropPath, FallArgs(*this, seconds));
}

void StopFall(Item& piece) {
    if (!piece.dropping) return;
    piece.world().tweens().Stop(piece.gameObject, kFall);
    piece.dropPath.clear();
    piece.dropping = false;
    if (piece.board) piece.board->droppingItems -= 1;
}

void Item::OnStartDrop() {}

void Item::OnCompleteDrop() {
    if (!dropping) return;
    BlastEffects::Play(&SFXManager::DropAudio);
    dropPath.clear();
    if (board) board->droppingItems -= 1;
    dropping = false;
}

// The caller sets the colour.
void Item::ChangeSpriteAndType(int itemColor) {
    if (itemColor < 1 || itemColor > 6) return;
    type = kPlainKinds[itemColor - 1];
    BlastEffects::TakePicture(*gameObject, kPlainTemplates[itemColor - 1]());
}

void Item::SetRandomNextType() {
    const bool row = Random::Range(0, 2) == 1;
    if (!IsCookie()) return;
    next = row ? GetRowBreaker(type) : GetColumnBreaker(type);
}
