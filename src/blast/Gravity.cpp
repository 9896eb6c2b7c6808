// Gravity and refill. A pass first settles the board logically (each piece is attached to its
// final cell at once: straight falls, new pieces from the top, diagonal slides) and only then
// animates every piece from where it is shown to where it now belongs.
#include <algorithm>

#include "blast/Falls.h"
#include "board/Node.h"
#include "board/TargetKind.h"
#include "board/Tile.h"
#include "board/itemGrid.h"
#include "level/StageLoader.h"
#include "model/Item.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"

namespace {

const Vec3 kOneCellUp{0, itemGrid::kNodeSize, 0};

// The piece keeps its place on screen; the fall animates it later. One still falling to the cell
// it leaves stops where it is and is sent on to the new one by the same pass.
void MoveLogically(Item& piece, Node& from, Node& to) {
    to.item = &piece;
    piece.gameObject->SetParent(to.gameObject, true);
    piece.node = &to;
    from.item = nullptr;
    StopFall(piece);
    piece.NeighborArrived();
}

bool HoldsMovable(const Node* cell) { return cell && cell->item && cell->item->Movable(); }
bool EmptyAndPassable(const Node* cell) { return cell && !cell->item && cell->CanGoThrough(); }

// Rows at the top of a column made of pass-through cells: new pieces enter below them.
int TopPassThroughCells(const itemGrid& grid, int column) {
    int k = 0;
    for (const Node* cell = grid.GetNode(0, column); cell && cell->tile && cell->tile->type == TILE_TYPE::PASS_THROUGH;
         cell = grid.GetNode(k, column))
        ++k;
    return k;
}

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Where a diagonal slide into a cell comes from, and the neighbour the route goes on through
// (none when the source is a neighbour itself). Routes only lead upwards, so a cell's answer
// depends on the cells above it alone; remembering each answer keeps a search linear in the
// board, where asking again would re-walk every route above for every cell below.
struct SourceStep {
    bool known = false;
    Node* source = nullptr;
    const Node* via = nullptr;
};

class SourceMemo {
public:
    explicit SourceMemo(size_t cells) : steps_(cells) {}
    SourceStep* Find(const Node& cell) {
        const int order = cell.OrderOnBoard();
        return order >= 0 && static_cast<size_t>(order) < steps_.size() ? &steps_[static_cast<size_t>(order)] : nullptr;
    }
    void Forget() { std::fill(steps_.begin(), steps_.end(), SourceStep{}); }

private:
    std::vector<SourceStep> steps_;
};

// Through empty passable cells straight up first, then up-left, then up-right. A piece straight
// above is never a source: the straight fall has already moved it.
SourceStep Resolve(const Node& cell, SourceMemo& memo) {
    SourceStep* known = memo.Find(cell);
    if (known && known->known) return *known;
    SourceStep step;
    step.known = true;
    if (const Node* up = cell.TopNeighbor(); EmptyAndPassable(up)) {
        if (Node* source = Resolve(*up, memo).source) step = {true, source, up};
    }
    if (!step.source) {
        for (Node* side : {cell.TopLeftNeighbor(), cell.TopRightNeighbor()}) {
            if (!side) continue;
            if (EmptyAndPassable(side)) {
                if (Node* source = Resolve(*side, memo).source) {
                    step = {true, source, side};
                    break;
                }
            } else if (HoldsMovable(side)) {
                step = {true, side, nullptr};
                break;
            }
        }
    }
    if (known) *known = step;
    return step;
}

// From the cell up to the cell next to the source, along the route Resolve took.
std::vector<Vec3> MovePath(const Node& cell, SourceMemo& memo) {
    std::vector<Vec3> path;
    for (const Node* at = &cell; at; at = Resolve(*at, memo).via)
        path.push_back(at->grid->NodeLocalPosition(at->i, at->j));
    return path;
}

}  // namespace

void itemGrid::Drop() {
    SetDropTargets();
    GenerateNewItems(true, Vec3::zero());
    Move();
    DropItems();
    dropTime = 0;
}

// Bottom-up, so the pieces below have settled when a piece is examined: each lands on the lowest
// free storable cell it can reach, crossing pass-through cells and resting on the first piece
// that cannot move or the first cell without a floor.
void itemGrid::SetDropTargets() {
    for (int c = 0; c < columns_; ++c) {
        for (int r = rows_ - 1; r >= 0; --r) {
            Node* from = GetNode(r, c);
            if (!HoldsMovable(from)) continue;
            Node* to = GetNode(r + 1, c);
            if (!to || !to->CanGoThrough()) continue;
            if (!to->item) {
                for (int s = r + 2; s < rows_; ++s) {
                    Node* cell = GetNode(s, c);
                    if (!cell) continue;
                    if (!cell->item && cell->CanStoreItem()) to = cell;
                    if (!cell->CanGoThrough() || (cell->item && !cell->item->Movable())) break;
                }
            }
            if (!to->item && to->CanStoreItem()) MoveLogically(*from->item, *from, *to);
        }
    }
}

void itemGrid::GenerateNewItems(bool /*IsDrop: every caller drops new pieces in from above*/, Vec3 pos) {
    const StageLoader* level = StageLoader::instance.get();
    bool marshmallowMade = false;  // at most one per call
    for (int c = 0; c < columns_; ++c) {
        int a = -1;  // the lowest new piece's row in this column
        const int k = pos == Vec3::zero() ? TopPassThroughCells(*this, c) : 0;
        for (int r = rows_ - 1; r >= 0; --r) {
            Node* cell = GetNode(r, c);
            if (!cell || cell->item || !cell->CanGenerateNewItem()) continue;

            const bool collectibleAllowed =
                r == 0 && level && !CheckGenerateCollectible().empty() &&
                (level->collectibleGenerateMarkers.empty() || Contains(level->collectibleGenerateMarkers, c));
            const bool marshmallowAllowed = CheckGenerateMarshmallow();

            // New pieces of a column enter stacked in their final order and fall together.
            Vec3 spawn;
            if (pos != Vec3::zero()) {
                spawn = pos + kOneCellUp;
            } else {
                a = std::max(a, r);
                spawn = NodeLocalPosition(r, c) + kOneCellUp * static_cast<float>(a - k + 1);
            }

            if (collectibleAllowed && Random::Range(0, 2) == 1) {
                const std::vector<ITEM_TYPE> needed = CheckGenerateCollectible();
                cell->GenerateItem(needed[Random::Range(0, static_cast<int>(needed.size()))]);
            } else if (marshmallowAllowed && Random::Range(0, 2) == 1 && !marshmallowMade) {
                cell->GenerateItem(ITEM_TYPE::BREAKABLE);
                marshmallowMade = true;
            } else {
                cell->GenerateItem(ITEM_TYPE::ITEM_RAMDOM);
            }
            if (cell->item) cell->item->gameObject->localPosition = spawn;
        }
    }
}

// Cells that nothing reaches from straight above take a piece sliding in from the side, and the
// column it left is settled and refilled at once.
void itemGrid::Move() {
    // What each cell resolved to holds until a fill changes the board.
    SourceMemo memo(nodes.size());
    for (int r = rows_ - 1; r >= 0; --r) {
        for (int c = 0; c < columns_; ++c) {
            Node* cell = GetNode(r, c);
            if (!cell || cell->item || !cell->CanStoreItem()) continue;
            Node* source = Resolve(*cell, memo).source;
            if (!source) continue;
            const Vec3 pos = ColumnFirstItemPosition(0, source->j);
            std::vector<Vec3> path = MovePath(*cell, memo);
            const Vec3 sourceCentre = NodeLocalPosition(source->i, source->j);
            // Cells hang at the board's origin, so the path normally gains the source's centre.
            if (source->gameObject->localPosition != sourceCentre) path.push_back(sourceCentre);
            Item& piece = *source->item;
            MoveLogically(piece, *source, *cell);
            if (path.size() >= 2) {
                std::reverse(path.begin(), path.end());
                piece.dropPath = std::move(path);
            }
            SetDropTargets();
            GenerateNewItems(true, pos);
            memo.Forget();
        }
    }
}

void itemGrid::DropItems() {
    for (int c = 0; c < columns_; ++c)
        for (int r = rows_ - 1; r >= 0; --r)
            if (Node* cell = GetNode(r, c); cell && cell->item) cell->item->Drop();
}

// ---- Where a diagonal slide comes from ----

Node* Node::GetSourceNode() const {
    SourceMemo memo(grid ? grid->nodes.size() : 0);
    return Resolve(*this, memo).source;
}

std::vector<Vec3> Node::GetMovePath() const {
    SourceMemo memo(grid ? grid->nodes.size() : 0);
    return MovePath(*this, memo);
}

// ---- Collectible and marshmallow supply ----

std::vector<ITEM_TYPE> itemGrid::CheckGenerateCollectible() const {
    const StageLoader* level = StageLoader::instance.get();
    if (!level || !HasTarget(*level, TARGET_TYPE::COLLECTIBLE)) return {};
    if (CollectibleOnBoard(0) >= level->collectibleMaxOnBoard) return {};
    std::vector<ITEM_TYPE> needed;
    const struct {
        TARGET_TYPE type;
        int left, color;
    } targets[] = {{level->target1Type, target1Left, level->target1Color},
                   {level->target2Type, target2Left, level->target2Color},
                   {level->target3Type, target3Left, level->target3Color},
                   {level->target4Type, target4Left, level->target4Color}};
    // Numbers that miss more pieces are drawn more often.
    for (const auto& t : targets) {
        if (t.type != TARGET_TYPE::COLLECTIBLE) continue;
        const int missing = t.left - CollectibleOnBoard(t.color);
        for (int n = 0; n < missing; ++n) needed.push_back(ColorToCollectible(t.color));
    }
    return needed;
}

bool itemGrid::CheckGenerateMarshmallow() const {
    const StageLoader* level = StageLoader::instance.get();
    if (!level || !HasTarget(*level, TARGET_TYPE::BREAKABLE)) return false;
    int stillNeeded = 0;
    const std::pair<TARGET_TYPE, int> targets[] = {{level->target1Type, target1Left},
                                                   {level->target2Type, target2Left},
                                                   {level->target3Type, target3Left},
                                                   {level->target4Type, target4Left}};
    for (const auto& [type, left] : targets)
        if (type == TARGET_TYPE::BREAKABLE) stillNeeded += left;
    return MarshmallowOnBoard() < stillNeeded + level->marshmallowMoreThanTarget;
}

int itemGrid::CollectibleOnBoard(int color) const {
    int count = 0;
    for (const auto& cell : nodes)
        if (const Item* piece = cell ? cell->item.get() : nullptr)
            if (piece->IsCollectible() && (color == 0 || piece->color == color)) ++count;
    return count;
}

ITEM_TYPE itemGrid::ColorToCollectible(int color) {
    if (color < 1 || color > 20) return ITEM_TYPE::NONE;
    return static_cast<ITEM_TYPE>(ToInt(ITEM_TYPE::COLLECTIBLE_1) + color - 1);
}

int itemGrid::MarshmallowOnBoard() const {
    int count = 0;
    for (const auto& cell : nodes)
        if (const Item* piece = cell ? cell->item.get() : nullptr; piece && piece->IsMarshmallow()) ++count;
    return count;
}
