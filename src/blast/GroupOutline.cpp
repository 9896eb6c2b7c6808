/*
 * Frames the group of pieces that the keyboard cursor or the hovering mouse points at. Update gets
 * the cell from Aimed and searches for its group only when the aimed piece changes or a few frames
 * have passed. The sorted cells are compared with those last drawn, and Outline runs only if they
 * differ. It reuses its bars and hides the surplus, so an empty group removes the frame.
 */
#include "blast/GroupOutline.h"

#include <algorithm>

#include "blast/BoardCursor.h"
#include "board/Node.h"
#include "board/itemGrid.h"
#include "model/Item.h"
#include "platform/Camera.h"
#include "platform/Physics2D.h"
#include "platform/SceneObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"

namespace {
constexpr int kLookEveryFrames = 6;  // the board under a still mouse changes as pieces fall
// One thickness longer than a cell, so each bar reaches half a thickness past both ends and bars
// meeting at a corner leave no notch.
constexpr float kEdgeLength = itemGrid::kNodeSize + GroupOutline::kThickness;
}  // namespace

Node* GroupOutline::Aimed() const {
    const auto* grid = gameObject->GetComponent<itemGrid>();
    // A shown cursor wins over the mouse, even when it yields no cell.
    if (const auto* cursor = gameObject->GetComponent<BoardCursor>(); cursor && cursor->shown) return cursor->Cell();
    const auto& pointer = world().input().pointer;
    Camera* camera = Camera::main.get();
    if (!grid || !camera || !pointer.hovering || pointer.held) return nullptr;
    const Vec3 at = camera->ScreenToWorldPoint(pointer.hoverPosition);
    BoxCollider2D* collider = Physics2D::OverlapPoint({at.x, at.y, 0});
    const Item* piece = collider ? collider->gameObject->GetComponent<Item>() : nullptr;
    return piece ? piece->node.get() : nullptr;
}

void GroupOutline::Update() {
    auto* grid = gameObject->GetComponent<itemGrid>();
    Node* aimed =
        grid && grid->state == GAME_STATE::WAITING_USER_SWAP && !grid->lockSwap && grid->booster == BOOSTER_TYPE::NONE
            ? Aimed()
            : nullptr;
    Item* piece = aimed ? aimed->item.get() : nullptr;
    // With the same piece, five frames return here and the sixth looks again. The last condition
    // handles a piece that is gone while its frame is still drawn: that is cleared without
    // waiting.
    if (piece == aimedPiece_.get() && ++framesSinceLook_ < kLookEveryFrames && (piece || cells_.empty())) return;
    framesSinceLook_ = 0;
    aimedPiece_ = piece;
    std::vector<const Node*> cells;
    if (piece) {
        for (Item* p : aimed->FindMatches(FIND_DIRECTION::NONE, 2))
            if (p && p->node) cells.push_back(p->node.get());
        // A special piece goes off alone.
        if (cells.empty() && (Item::IsBreaker(piece->type) || piece->type == ITEM_TYPE::ITEM_COLORCONE))
            cells.push_back(aimed);
    }
    // The search may list one group in a different order depending on the aimed piece; sorting
    // makes equal groups compare equal.
    std::sort(cells.begin(), cells.end(),
              [](const Node* a, const Node* b) { return a->i != b->i ? a->i < b->i : a->j < b->j; });
    if (cells != cells_) Outline(cells);
}

// One bar along every side of the group that no cell of the group shares.
void GroupOutline::Outline(const std::vector<const Node*>& cells) {
    cells_ = cells;
    // Used below without a null test: Update passes a non-empty group only when the grid exists.
    auto* grid = gameObject->GetComponent<itemGrid>();
    const auto inGroup = [&](int i, int j) {
        return std::any_of(cells.begin(), cells.end(), [&](const Node* n) { return n->i == i && n->j == j; });
    };
    struct Side {
        int di, dj;
        float x, y;  // from the cell's centre, in cells
        bool across;
    };
    // Rows count downwards while y grows upwards, so the side towards row i - 1 lies at +0.5.
    constexpr Side kSides[] = {
        {-1, 0, 0, 0.5f, true}, {1, 0, 0, -0.5f, true}, {0, -1, -0.5f, 0, false}, {0, 1, 0.5f, 0, false}};
    size_t used = 0;
    for (const Node* n : cells)
        for (const Side& s : kSides) {
            // Two cells side by side have eight sides and share one, counted from both, which
            // leaves six bars.
            if (inGroup(n->i + s.di, n->j + s.dj)) continue;
            if (used == edges_.size()) {
                SceneObject* edge = world().CreateObject("GroupEdge", gameObject);
                auto* sprite = edge->AddComponent<SpriteRenderer>();
                sprite->sprite = {"sprites/group_edge.svg", kEdgeLength, kThickness};
                sprite->sortingLayerName = "Effects";
                sprite->sortingOrder = 45;  // under the keyboard's frame
                edges_.emplace_back(edge);
            }
            SceneObject* edge = edges_[used++].get();
            const Vec3 centre = grid->NodeLocalPosition(n->i, n->j);
            edge->localPosition = centre + Vec3{s.x * itemGrid::kNodeSize, s.y * itemGrid::kNodeSize, 0};
            edge->localRotation.z = s.across ? 0.0f : 90.0f;
            edge->SetActive(true);
        }
    // Bars left over from a larger group are hidden and kept for later use.
    for (size_t k = used; k < edges_.size(); ++k)
        if (edges_[k]) edges_[k]->SetActive(false);
}
