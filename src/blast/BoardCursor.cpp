/*
 * Keeps a selected cell and draws a frame over it. Each update first picks a starting cell if
 * there is none, then lets the pointer hide the frame and the arrows show or move it, and last
 * puts the frame on the cell. Cell() hands out the selection only while the frame is shown.
 */
#include "blast/BoardCursor.h"

#include <algorithm>

#include "board/Node.h"
#include "board/itemGrid.h"
#include "platform/SceneObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"

namespace {
constexpr float kFrameSize = 0.82f;  // world units: a cell and a little of its neighbours' gap
}  // namespace

Node* BoardCursor::Cell() const {
    const auto* grid = gameObject->GetComponent<itemGrid>();
    return shown && grid ? grid->GetNode(row, column) : nullptr;
}

void BoardCursor::Show() {
    if (!frame_) {
        SceneObject* frame = world().CreateObject("BoardCursor", gameObject);
        auto* sprite = frame->AddComponent<SpriteRenderer>();
        sprite->sprite = {"sprites/cursor.svg", kFrameSize, kFrameSize};
        sprite->sortingLayerName = "Effects";
        sprite->sortingOrder = 50;
        frame_ = frame;
    }
    shown = true;
}

void BoardCursor::Update() {
    auto* grid = gameObject->GetComponent<itemGrid>();
    // The starting cell needs the board's size, so nothing happens until there are rows and
    // columns; 9 rows then give row 4.
    if (!grid || grid->Rows() <= 0 || grid->Columns() <= 0) return;
    if (!placed_) {
        row = grid->Rows() / 2;
        column = grid->Columns() / 2;
        placed_ = true;
    }
    const auto& in = world().input();
    // Handled before the keys: an arrow pressed in the same update shows the frame again without
    // moving it.
    if (in.pointer.pressed) shown = false;
    if (in.keys.moveX || in.keys.moveY) {
        // The first arrow shows where the frame is; later ones move it, skipping holes in the board.
        if (shown) {
            // Walks on copies, so a walk that leaves the board without finding a usable cell keeps
            // the old selection. From column 2 with holes at 3 and 4, a move right lands on 5.
            int r = row, c = column;
            for (int step = 0; step < std::max(grid->Rows(), grid->Columns()); ++step) {
                r += in.keys.moveY;
                c += in.keys.moveX;
                if (r < 0 || c < 0 || r >= grid->Rows() || c >= grid->Columns()) break;
                if (Node* n = grid->GetNode(r, c); n && n->CanStoreItem()) {
                    row = r;
                    column = c;
                    break;
                }
            }
        }
        Show();
    }
    if (frame_) {
        frame_->SetActive(shown);
        frame_->localPosition = grid->NodeLocalPosition(row, column);
    }
}
