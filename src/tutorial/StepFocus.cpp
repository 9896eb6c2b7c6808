/*
 * Finds what a step is about, measures it as a rectangle in canvas units and lays out the step's
 * mask, text and hand around it. FindCells chooses board cells, Measure turns them or a named
 * object into focus_, and Update repeats the measuring each frame and moves the parts through
 * Place. found_ carries the outcome to the layout and decides what is visible. Chosen cells are
 * kept while the list isn't empty, so the focus stays on the same cells even when their pieces
 * change.
 */
#include "tutorial/StepFocus.h"

#include <algorithm>
#include <queue>

#include "board/Node.h"
#include "board/itemGrid.h"
#include "model/Item.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "tutorial/HelpPopup.h"

namespace {

itemGrid* Board() {
    SceneObject* o = Find("Board");
    return o ? o->GetComponent<itemGrid>() : nullptr;
}

// Gives the piece of a cell only when it is a cookie outside a cage, so empty cells, caged pieces
// and other items neither start nor extend a group.
const Item* Plain(const itemGrid& b, int i, int j) {
    const Node* n = b.GetNode(i, j);
    const Item* piece = n ? n->item.get() : nullptr;
    return piece && piece->IsCookie() && !n->cage ? piece : nullptr;
}

// The touching pieces of one colour that hold (i, j).
std::vector<std::pair<int, int>> GroupAt(const itemGrid& b, int i, int j, std::vector<char>& seen) {
    std::vector<std::pair<int, int>> group;
    // (i, j) must hold a plain piece, as the colour is read without a check; FindCells tests that
    // before calling.
    const int colour = Plain(b, i, j)->color;
    std::queue<std::pair<int, int>> next;
    next.push({i, j});
    // Cells are marked when queued, not when taken out, so one with two neighbours in the group
    // enters it once. Cells of another colour stay unmarked and can still start a group of their
    // own.
    seen[i * b.Columns() + j] = 1;
    while (!next.empty()) {
        auto [r, c] = next.front();
        next.pop();
        group.push_back({r, c});
        for (auto [dr, dc] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int nr = r + dr, nc = c + dc;
            if (nr < 0 || nc < 0 || nr >= b.Rows() || nc >= b.Columns() || seen[nr * b.Columns() + nc]) continue;
            const Item* p = Plain(b, nr, nc);
            if (!p || p->color != colour) continue;
            seen[nr * b.Columns() + nc] = 1;
            next.push({nr, nc});
        }
    }
    return group;
}

}  // namespace

void StepFocus::Start() {
    FindCells();
    if (!replacesEarlier || !gameObject->parent()) return;
    SceneObject* parent = gameObject->parent();
    for (size_t k = 0; k < parent->childCount(); ++k) {
        SceneObject* earlier = parent->GetChild(k);
        // Only the siblings before this object are hidden, and of those only the ones with a
        // HelpPopup; other children of the parent stay as they are.
        if (earlier == gameObject) break;
        if (!earlier->GetComponent<HelpPopup>()) continue;
        HelpControl::LetGoUnder(earlier);
        earlier->SetActive(false);
    }
}

void StepFocus::FindCells() {
    cells_.clear();
    const itemGrid* b = Board();
    if (!b) return;
    if (on == On::Group) {
        // The biggest group, one of the asked colour first: small enough to read, big enough to see.
        std::vector<char> seen(static_cast<size_t>(b->Rows() * b->Columns()), 0);
        std::vector<std::pair<int, int>> best;
        bool bestColour = false;
        for (int i = 0; i < b->Rows(); ++i)
            for (int j = 0; j < b->Columns(); ++j) {
                // `seen` lasts for the whole scan, so each group is built once, from the first of
                // its cells that the scan meets.
                if (seen[i * b->Columns() + j] || !Plain(*b, i, j)) continue;
                const bool wanted = colour == 0 || Plain(*b, i, j)->color == colour;
                auto group = GroupAt(*b, i, j, seen);
                if (group.size() < 2) continue;
                // Colour comes before size. With colour 3 asked, a group of five in colour 1 is
                // taken first, a later pair in colour 3 replaces it, and a group of seven in
                // colour 1 after that is ignored. On equal size the earlier group stays; with
                // colour 0 size alone decides.
                if ((wanted && !bestColour) || (wanted == bestColour && group.size() > best.size())) {
                    best = std::move(group);
                    bestColour = wanted;
                }
            }
        cells_ = std::move(best);
    } else if (on == On::Pieces && piece) {
        // Both loops check the limit, so the search stops at `most` cells, taken row by row.
        for (int i = 0; i < b->Rows() && static_cast<int>(cells_.size()) < most; ++i)
            for (int j = 0; j < b->Columns() && static_cast<int>(cells_.size()) < most; ++j)
                if (const Node* n = b->GetNode(i, j); n && piece(*n)) cells_.push_back({i, j});
    }
}

// Returns false when there is nothing to measure, and focus_ then keeps its last value, so callers
// must go by the result.
bool StepFocus::Measure() {
    const Canvas* canvas = CanvasOf(gameObject);
    const Camera* camera = Camera::main.get();
    if (!canvas || !camera) return false;
    if (on == On::Object) {
        const SceneObject* o = Find(object);
        if (!o) return false;
        focus_ = CanvasRectOf(o);
        return true;
    }
    itemGrid* b = Board();
    if (!b || cells_.empty()) return false;
    // Starts inside out, so the first cell replaces all four edges.
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    const int w = camera->pixelWidth, h = camera->pixelHeight;
    for (auto [i, j] : cells_) {
        const Vec3 centre = b->gameObject->TransformPoint(b->NodeLocalPosition(i, j));
        const float half = b->NodeSize() * 0.5f;
        // Two opposite corners of the cell go from world to screen to canvas, because the focus
        // has to be in the units the step's own parts use.
        const Vec3 lo = canvas->ScreenToCanvas(camera->WorldToScreenPoint(centre + Vec3{-half, -half, 0}), w, h);
        const Vec3 hi = canvas->ScreenToCanvas(camera->WorldToScreenPoint(centre + Vec3{half, half, 0}), w, h);
        left = std::min(left, lo.x), right = std::max(right, hi.x);
        bottom = std::min(bottom, lo.y), top = std::max(top, hi.y);
    }
    // A Rect holds its centre and size: edges at -100 and 20 give centre -40 and width 120.
    focus_ = {(left + right) / 2, (bottom + top) / 2, right - left, top - bottom};
    return true;
}

void StepFocus::Place(SceneObject* o, float x, float y, float w, float h) {
    if (!o) return;
    // Positions come in relative to the canvas centre, while localPosition is relative to this
    // object, so its own centre is taken off.
    const Rect origin = CanvasRectOf(gameObject);
    o->localPosition = {x - origin.x, y - origin.y, 0};
    // The default width of -1 asks for a move without a change of size.
    if (w < 0) return;
    if (auto* rect = o->GetComponent<RectTransform>()) {
        rect->width = std::max(0.0f, w);
        rect->height = std::max(0.0f, h);
    }
}

void StepFocus::Update() {
    const Canvas* canvas = CanvasOf(gameObject);
    if (!canvas) return;
    // An empty list is searched again every frame, so a focus that appears later is still picked
    // up.
    if (on != On::Nothing && cells_.empty() && on != On::Object) FindCells();
    found_ = on != On::Nothing && Measure();
    const Vec3 size = canvas->Size();
    const float W = size.x, H = size.y;
    Rect hole = focus_;
    hole.width += 2 * margin;
    hole.height += 2 * margin;
    const float top = hole.y + hole.height / 2, bottom = hole.y - hole.height / 2;
    const float left = hole.x - hole.width / 2, right = hole.x + hole.width / 2;
    // Nothing to light (the piece has gone): no dimming, so the board is never shut away.
    for (auto& piece : mask)
        if (SceneObject* o = piece.get(); o && o->activeSelf() != found_) o->SetActive(found_);
    if (found_) {
        // Top and bottom pieces span the whole width and the side ones only the hole's height, so
        // the four meet without overlapping. On a canvas 1000 high with the hole's top at 100, the
        // top piece is 400 high and centred at 300.
        Place(mask[0].get(), 0, (top + H / 2) / 2, W, H / 2 - top);
        Place(mask[1].get(), 0, (bottom - H / 2) / 2, W, bottom + H / 2);
        Place(mask[2].get(), (left - W / 2) / 2, hole.y, left + W / 2, hole.height);
        Place(mask[3].get(), (right + W / 2) / 2, hole.y, W / 2 - right, hole.height);
    }
    // A step about a control that has gone (its popup closed) waits unseen until it is back.
    if (SceneObject* p = panel.get(); p && on == On::Object && p->activeSelf() != found_) p->SetActive(found_);
    if (SceneObject* p = panel.get()) {
        const auto* rect = p->GetComponent<RectTransform>();
        const float ph = rect ? rect->height : 200, pw = rect ? rect->width : 600;
        float y = 0;
        if (!mask[0]) {
            // A step that stays while the level is played keeps to the foot of the screen, off the
            // board and the targets; the bar's buttons under it still take presses.
            y = -H / 2 + ph / 2 + 12;
        } else if (found_) {
            // Beside the focus, on the side with more room, and never past the screen's edges.
            const bool below = hole.y > 0;
            // With the hole's bottom at 150 and a panel 200 high, the panel is centred at 10. The
            // gap above is 150 instead of 40, which leaves room for the hand at 60 over the hole.
            // A masked step that finds nothing keeps y at 0.
            y = below ? bottom - 40 - ph / 2 : top + 150 + ph / 2;
            y = std::clamp(y, -H / 2 + ph / 2 + 10, H / 2 - ph / 2 - 10);
        }
        (void)pw;
        Place(p, 0, y);
    }
    if (SceneObject* hd = hand.get()) {
        hd->SetActive(found_);
        // Stands a little right of the middle: 30 units, or a quarter of a narrow hole, so 20 for
        // a width of 80.
        if (found_) Place(hd, hole.x + std::min(30.0f, hole.width / 4), top + 60);
    }
}
