// Groups: the edge-connected pieces of one colour around a cell, the board-wide listing, and the
// marks that standing groups of six and of ten or more leave on one of their members.
#include "blast/BlastEffects.h"
#include "board/CountedNodes.h"
#include "board/Node.h"
#include "board/itemGrid.h"
#include "model/Configuration.h"
#include "model/Item.h"
#include "platform/SceneObject.h"
#include "platform/SpriteRenderer.h"

namespace {

// The member standing in the lowest cell order, the first such in list order.
Item* TopLeftMember(const itemGrid::Group& group) {
    Item* q = nullptr;
    for (Item* m : group)
        if (!q || m->node->OrderOnBoard() < q->node->OrderOnBoard()) q = m;
    return q;
}

bool AnyMarked(const itemGrid::Group& group) {
    for (const Item* m : group)
        if (m->next != ITEM_TYPE::NONE) return true;
    return false;
}

bool StandsIn(const Item* member, const Node* cell) { return cell && member->node.get() == cell; }

using Accessor = std::string (*)();
constexpr Accessor kBombTemplates[] = {&Configuration::Item1Bomb, &Configuration::Item2Bomb, &Configuration::Item3Bomb,
                                       &Configuration::Item4Bomb, &Configuration::Item5Bomb, &Configuration::Item6Bomb};

}  // namespace

// ---- The group around one cell ----

std::vector<Item*> Node::FindMatches(FIND_DIRECTION direction, int matches) const {
    const Item* piece = item.get();
    if (!piece || !piece->Matchable() || !grid) return {};
    CountedNodes& counted = grid->countedScratch();
    counted.Clear();
    // Both orders find the whole group; a group kept by the first is found again, adding nothing.
    if (direction != FIND_DIRECTION::COLUMN) {
        FindMoreMatches(piece->color, counted, FIND_DIRECTION::ROW);
        if (static_cast<int>(counted.size()) < matches) counted.Clear();
    }
    if (direction != FIND_DIRECTION::ROW) {
        FindMoreMatches(piece->color, counted, FIND_DIRECTION::COLUMN);
        if (static_cast<int>(counted.size()) < matches) counted.Clear();
    }
    std::vector<Item*> group = counted.items();
    counted.Clear();
    return group;
}

// Depth first; the order only decides the sequence of the list.
CountedNodes& Node::FindMoreMatches(int color, CountedNodes& countedNodes, FIND_DIRECTION direction) const {
    Item* piece = item.get();
    if (!piece || piece->destroying || piece->color != color || countedNodes.Contains(OrderOnBoard()) ||
        !piece->Matchable() || !piece->node)
        return countedNodes;
    countedNodes.Add(OrderOnBoard(), piece);
    auto visit = [&](const Node* cell, FIND_DIRECTION order) {
        if (cell) cell->FindMoreMatches(color, countedNodes, order);
    };
    if (direction == FIND_DIRECTION::COLUMN) {
        visit(TopNeighbor(), FIND_DIRECTION::COLUMN);
        visit(BottomNeighbor(), FIND_DIRECTION::COLUMN);
        visit(LeftNeighbor(), FIND_DIRECTION::ROW);
        visit(RightNeighbor(), FIND_DIRECTION::ROW);
    } else {
        visit(LeftNeighbor(), FIND_DIRECTION::ROW);
        visit(RightNeighbor(), FIND_DIRECTION::ROW);
        visit(TopNeighbor(), FIND_DIRECTION::COLUMN);
        visit(BottomNeighbor(), FIND_DIRECTION::COLUMN);
    }
    return countedNodes;
}

// ---- Every group on the board ----

// A group of n is listed n times, once from each member; the first copy starts at its top-left member.
std::vector<itemGrid::Group> itemGrid::GetMatches(FIND_DIRECTION direction, int matches) {
    std::vector<Group> groups;
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < columns_; ++c)
            if (const Node* cell = GetNode(r, c)) {
                Group group = cell->FindMatches(direction, matches);
                if (!group.empty() && static_cast<int>(group.size()) >= matches) groups.push_back(std::move(group));
            }
    return groups;
}

// ---- Marks on standing groups ----

// The top-left member becomes a column breaker when the cell to its right is in the group,
// otherwise a row breaker.
void itemGrid::SetColRowBreakerCombine(const Group& combine) {
    if (combine.empty() || AnyMarked(combine)) return;
    Item* q = TopLeftMember(combine);
    const Node* right = q->node->RightNeighbor();
    const Node* below = q->node->BottomNeighbor();
    for (const Item* m : combine) {
        if (StandsIn(m, right)) {
            q->next = Item::GetColumnBreaker(q->type);
            return;
        }
        if (StandsIn(m, below)) {
            q->next = Item::GetRowBreaker(q->type);
            return;
        }
    }
}

void itemGrid::SetRainbowCombine(const Group& combine) {
    if (combine.empty() || AnyMarked(combine)) return;
    Item* q = TopLeftMember(combine);
    const Node* right = q->node->RightNeighbor();
    const Node* below = q->node->BottomNeighbor();
    for (const Item* m : combine) {
        if (StandsIn(m, right)) {
            if (combine.size() > 2) combine[2]->next = ITEM_TYPE::ITEM_COLORCONE;
            return;
        }
        if (StandsIn(m, below)) {
            q->next = ITEM_TYPE::ITEM_COLORCONE;
            return;
        }
    }
}

// ---- Kind changes in place ----

void Item::ChangeToBombBreaker() {
    if (!IsCookie()) return;
    type = GetBombBreaker(type);
    BlastEffects::TakePicture(*gameObject, kBombTemplates[color - 1]());
}

void Item::ChangeToRainbow() {
    type = ITEM_TYPE::ITEM_COLORCONE;
    color = 0;
    BlastEffects::TakePicture(*gameObject, Configuration::ItemColorCone());
}
