// Obstacles: what a neighbour's destruction hits, the layers of toy mines and waffles, cages that
// take a hit for their piece, gingerbread appearing at the bottom of the board, and the sounds and
// effects of obstacles going.
#include <array>
#include <string>
#include <vector>

#include "blast/BlastEffects.h"
#include "board/Cage.h"
#include "board/Node.h"
#include "board/TargetKind.h"
#include "board/Tile.h"
#include "board/Waffle.h"
#include "board/itemGrid.h"
#include "level/StageLoader.h"
#include "model/Configuration.h"
#include "model/Item.h"
#include "model/PieceKinds.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"

namespace {

using Accessor = std::string (*)();
using C = Configuration;
using Colours = std::array<Accessor, 6>;  // by colour 1..6

constexpr Colours kGingerbreadPicture = {&C::Rocket1, &C::Rocket2, &C::Rocket3, &C::Rocket4, &C::Rocket5, &C::Rocket6};

void SpawnColour(int colour, const Item& piece) {
    BlastEffects::SpawnColourExplosion(colour, piece.gameObject->position());
}

// The bonus play's conversions leave obstacles alone.
bool HitsNeighbours(const itemGrid& grid, const Item& destroyed) {
    return HitsObstaclesBeside(destroyed) && grid.state != GAME_STATE::PRE_WIN_AUTO_PLAYING;
}

// The obstacles of one kind around the destroyed piece, above, right, below, left, that take its
// hit; collected first and destroyed afterwards in that order.
void HitNeighbours(const itemGrid& grid, Item* destroyed, Obstacle obstacle) {
    if (!destroyed || !HitsNeighbours(grid, *destroyed)) return;
    const Node* cell = destroyed->node.get();
    if (!cell) return;
    std::vector<Item*> hits;
    for (const Node* n : {cell->TopNeighbor(), cell->RightNeighbor(), cell->BottomNeighbor(), cell->LeftNeighbor()})
        if (Item* piece = n ? n->item.get() : nullptr;
            piece && ObstacleOf(*piece) == obstacle && TakesHitFrom(*piece, *destroyed))
            hits.push_back(piece);
    for (Item* piece : hits) piece->Destroy(false);
}

}  // namespace

// ---- Neighbour hits ----

void itemGrid::DestroyNeighborItems(Item* item) {
    for (Obstacle obstacle : ObstaclesInHitOrder()) HitNeighbours(*this, item, obstacle);
}

void itemGrid::DestroyMarshmallow(Item* item) { HitNeighbours(*this, item, Obstacle::Marshmallow); }
void itemGrid::DestroyChocolate(Item* item) { HitNeighbours(*this, item, Obstacle::Chocolate); }
void itemGrid::DestroyRockCandy(Item* item) { HitNeighbours(*this, item, Obstacle::RockCandy); }

// ---- Waffles and cages ----

// Only the pieces that belong to play peel a layer; obstacles, gingerbread and toys leave it.
void Node::WaffleExplode() {
    Waffle* layer = waffle.get();
    const Item* piece = item.get();
    if (!layer || !piece) return;
    if (!PeelsWaffle(*piece)) return;
    BlastEffects::Play(&SFXManager::WaffleExplodeAudio);
    if (grid) grid->CollectWaffle(layer);
    switch (layer->type) {
        case WAFFLE_TYPE::WAFFLE_3:
            layer->type = WAFFLE_TYPE::WAFFLE_2;
            BlastEffects::TakePicture(*layer->gameObject, Configuration::Waffle2());
            break;
        case WAFFLE_TYPE::WAFFLE_2:
            layer->type = WAFFLE_TYPE::WAFFLE_1;
            BlastEffects::TakePicture(*layer->gameObject, Configuration::Waffle1());
            break;
        default:
            world().Destroy(layer->gameObject);
            waffle = nullptr;
            break;
    }
}

// The cage goes and the piece stays, free to move; it may be destroyed again once the hit has
// passed. The piece is not counted, hits no neighbour and leaves the waffle under it.
void Node::CageExplode() {
    Item* piece = item.get();
    if (piece) SpawnColour(Item::ColorOfKind(Item::GetCookie(piece->type)), *piece);
    if (Cage* broken = cage.get()) {
        if (grid) grid->CollectCage(broken);
        BlastEffects::Play(&SFXManager::CageExplodeAudio);
        world().Destroy(broken->gameObject);
    }
    cage = nullptr;
    if (piece) piece->StartRoutine(piece->ResetDestroying());
}

// ---- Gingerbread ----

bool itemGrid::IsGingerbreadTarget() const {
    const StageLoader* level = StageLoader::instance.get();
    return level && HasTarget(*level, TARGET_TYPE::ROCKET);
}

std::vector<Item*> itemGrid::GingerbreadOnBoard() const {
    std::vector<Item*> found;
    for (Item* piece : GetListItems())
        if (piece && piece->IsGingerbread()) found.push_back(piece);
    return found;
}

int itemGrid::GingerbreadLeftToCollect() const {
    const StageLoader* level = StageLoader::instance.get();
    if (!level) return 0;
    int left = 0;
    if (level->target1Type == TARGET_TYPE::ROCKET) left += target1Left;
    if (level->target2Type == TARGET_TYPE::ROCKET) left += target2Left;
    if (level->target3Type == TARGET_TYPE::ROCKET) left += target3Left;
    if (level->target4Type == TARGET_TYPE::ROCKET) left += target4Left;
    return left;
}

// At most one per player move (the next tap clears `generatingGingerbread`); a coin toss may skip
// it, but never more than twice in a row.
bool itemGrid::GenerateGingerbread() {
    const StageLoader* level = StageLoader::instance.get();
    if (!level || !IsGingerbreadTarget() || GingerbreadLeftToCollect() < 1) return false;
    if (static_cast<int>(GingerbreadOnBoard().size()) >= level->maxRockettoys || generatingGingerbread) return false;
    if (Random::Range(0, 2) == 0 && skipGingerbreadCount <= 1) {
        skipGingerbreadCount += 1;
        return false;
    }
    generatingGingerbread = true;
    skipGingerbreadCount = 0;
    // An aim at an empty cell still uses up this move's gingerbread.
    if (level->rocketToysMarkers.empty()) return false;
    const int column = level->rocketToysMarkers[static_cast<size_t>(
        Random::Range(0, static_cast<int>(level->rocketToysMarkers.size())))];
    const Node* bottom = GetNode(level->row - 1, column);
    Item* piece = bottom ? bottom->item.get() : nullptr;
    if (!piece) return false;
    piece->ChangeToGingerbread(level->RandomRockets());
    return true;
}

// Up the column from `node`, past cells without a floor to stand on, to the first real one: its
// piece when that can move, else the piece of the cell just below it.
Item* itemGrid::GetUpperItem(Node* node) const {
    if (!node) return nullptr;
    const Node* below = node;
    for (int r = node->i - 1; r >= 0; --r) {
        const Node* cell = GetNode(r, node->j);
        // Missing cells and cells without a floor to stand on are passed over.
        if (!cell || !cell->CanStoreItem()) {
            below = cell;
            continue;
        }
        Item* piece = cell->item.get();
        if (piece && piece->Movable()) return piece;
        return below ? below->item.get() : nullptr;
    }
    return nullptr;
}

// Whatever stood in the cell becomes gingerbread in place, but never directly under another.
void Item::ChangeToGingerbread(ITEM_TYPE type) {
    const int k = ToInt(type) - ToInt(ITEM_TYPE::ROCKET_1) + 1;
    if (k < 1 || k > 6) return;
    Node* cell = node.get();
    if (!cell) return;
    if (const Item* here = cell->item.get(); here && here->IsGingerbread()) return;
    if (const itemGrid* grid = board.get())
        if (const Item* upper = grid->GetUpperItem(cell); upper && upper->IsGingerbread()) return;
    BlastEffects::Play(&SFXManager::GingerbreadAudio);
    if (IsCookie()) SpawnColour(ColorOfKind(this->type), *this);
    color = k;
    this->type = type;
    effect = BREAKER_EFFECT::NORMAL;
    BlastEffects::TakePicture(*gameObject, kGingerbreadPicture[k - 1]());
}

// ---- Obstacles going: a sound and an effect ----

void Item::GingerbreadExplosion() {
    BlastEffects::Play(&SFXManager::GingerbreadExplodeAudio);
    SpawnColour(ToInt(type) - ToInt(ITEM_TYPE::ROCKET_1) + 1, *this);
}

void Item::MarshmallowExplosion() {
    BlastEffects::Play(&SFXManager::MarshmallowExplodeAudio);
    BlastEffects::Spawn(Configuration::BreakableExplosion(), gameObject->position());
}

void Item::ChocolateExplosion() {
    BlastEffects::Play(&SFXManager::ChocolateExplodeAudio);
    BlastEffects::Spawn(Configuration::MineExplosion(), gameObject->position());
}

void Item::RockCandyExplosion() {
    BlastEffects::Play(&SFXManager::RockCandyExplodeAudio);
    SpawnColour(ToInt(type) - ToInt(ITEM_TYPE::ROCK_CANDY_1) + 1, *this);
}
