#include "tutorial/StepFocus.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <queue>

#include "board/Node.h"
#include "board/itemGrid.h"
#include "model/Item.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "tutorial/HelpPopup.h"

namespace {

// Edges closer than this, in canvas units, are one edge: neighbouring cells share theirs.
constexpr float kSameEdge = 0.5f;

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
StepFocus::Cells GroupAt(const itemGrid& b, int i, int j, std::vector<char>& seen) {
    StepFocus::Cells group;
    const int colour = Plain(b, i, j)->color;
    std::queue<std::pair<int, int>> next;
    next.push({i, j});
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

const Item* LineOrAreaBreaker(const itemGrid& b, int i, int j) {
    const Node* n = b.GetNode(i, j);
    const Item* p = n ? n->item.get() : nullptr;
    if (!p) return nullptr;
    const ITEM_TYPE t = p->type;
    return Item::IsColumnBreaker(t) || Item::IsRowBreaker(t) || Item::IsBombBreaker(t) || Item::IsXBreaker(t) ? p
                                                                                                              : nullptr;
}

// Sorted, overlapping or touching spans made one.
std::vector<std::pair<float, float>> Merged(std::vector<std::pair<float, float>> spans) {
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<float, float>> out;
    for (auto s : spans)
        if (!out.empty() && s.first <= out.back().second + kSameEdge)
            out.back().second = std::max(out.back().second, s.second);
        else
            out.push_back(s);
    return out;
}

}  // namespace

bool StepFocus::Reaches(const itemGrid& b, int i, int j, int ti, int tj) {
    const Item* p = LineOrAreaBreaker(b, i, j);
    if (!p || (i == ti && j == tj)) return false;
    const ITEM_TYPE t = p->type;
    if (Item::IsRowBreaker(t)) return ti == i;
    if (Item::IsColumnBreaker(t)) return tj == j;
    if (Item::IsBombBreaker(t)) return std::abs(ti - i) <= 1 && std::abs(tj - j) <= 1;
    return std::abs(ti - i) == std::abs(tj - j);  // both diagonals
}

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
        Cells best;
        bool bestColour = false;
        for (int i = 0; i < b->Rows(); ++i)
            for (int j = 0; j < b->Columns(); ++j) {
                if (seen[i * b->Columns() + j] || !Plain(*b, i, j)) continue;
                const bool wanted = colour == 0 || Plain(*b, i, j)->color == colour;
                auto group = GroupAt(*b, i, j, seen);
                if (group.size() < 2) continue;
                if ((wanted && !bestColour) || (wanted == bestColour && group.size() > best.size())) {
                    best = std::move(group);
                    bestColour = wanted;
                }
            }
        cells_ = std::move(best);
    } else if (on == On::Pieces && piece) {
        for (int i = 0; i < b->Rows() && static_cast<int>(cells_.size()) < most; ++i)
            for (int j = 0; j < b->Columns() && static_cast<int>(cells_.size()) < most; ++j)
                if (const Node* n = b->GetNode(i, j); n && piece(*n)) cells_.push_back({i, j});
    } else if (on == On::Chain) {
        // The breaker whose own blast sets off the most others: the one tap that shows the rule.
        int bestCount = 0;
        for (int i = 0; i < b->Rows(); ++i)
            for (int j = 0; j < b->Columns(); ++j) {
                if (!LineOrAreaBreaker(*b, i, j)) continue;
                int count = 0;
                for (int ti = 0; ti < b->Rows(); ++ti)
                    for (int tj = 0; tj < b->Columns(); ++tj)
                        if (LineOrAreaBreaker(*b, ti, tj) && Reaches(*b, i, j, ti, tj)) ++count;
                if (count > bestCount) bestCount = count, cells_ = {{i, j}};
            }
    }
}

bool StepFocus::Accepts(int i, int j, bool armed) const {
    if (!WaitsForTap() || !found_) return true;
    if (needsArmed && !armed) return false;
    return std::find(cells_.begin(), cells_.end(), std::pair{i, j}) != cells_.end();
}

bool StepFocus::Measure() {
    holes_.clear();
    const Canvas* canvas = CanvasOf(gameObject);
    const Camera* camera = Camera::main.get();
    if (!canvas || !camera) return false;
    if (on == On::Object) {
        const SceneObject* o = Find(object);
        if (!o) return false;
        focus_ = CanvasRectOf(o);
        holes_.push_back({focus_.x, focus_.y, focus_.width + 2 * margin, focus_.height + 2 * margin});
        aim_ = {focus_.x, focus_.y + holes_.back().height / 2, 0};
        return true;
    }
    itemGrid* b = Board();
    if (!b || cells_.empty()) return false;
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    const int w = camera->pixelWidth, h = camera->pixelHeight;
    Rect aimed;
    for (auto [i, j] : cells_) {
        const Vec3 centre = b->gameObject->TransformPoint(b->NodeLocalPosition(i, j));
        const float half = b->NodeSize() * 0.5f;
        const Vec3 lo = canvas->ScreenToCanvas(camera->WorldToScreenPoint(centre + Vec3{-half, -half, 0}), w, h);
        const Vec3 hi = canvas->ScreenToCanvas(camera->WorldToScreenPoint(centre + Vec3{half, half, 0}), w, h);
        const Rect cell{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, hi.x - lo.x, hi.y - lo.y};
        // The hand points at the top-most lit cell, the left-most of those.
        if (holes_.empty() || cell.y > aimed.y + kSameEdge ||
            (std::abs(cell.y - aimed.y) <= kSameEdge && cell.x < aimed.x))
            aimed = cell;
        holes_.push_back(cell);
        left = std::min(left, lo.x), right = std::max(right, hi.x);
        bottom = std::min(bottom, lo.y), top = std::max(top, hi.y);
    }
    aim_ = {aimed.x, aimed.y + aimed.height / 2, 0};
    focus_ = {(left + right) / 2, (bottom + top) / 2, right - left, top - bottom};
    return true;
}

std::vector<Rect> StepFocus::dimPieces() const {
    std::vector<Rect> out;
    for (const auto& piece : mask_)
        if (const SceneObject* o = piece.get(); o && o->activeSelf()) out.push_back(CanvasRectOf(o));
    return out;
}

SceneObject* StepFocus::MaskPiece(size_t k) {
    while (mask_.size() <= k) {
        SceneObject* dim = world().CreateObject("Mask", gameObject);
        dim->SetSiblingIndex(static_cast<int>(mask_.size()));  // under the hand and the sentence
        dim->AddComponent<RectTransform>();
        auto* shade = dim->AddComponent<Image>();
        shade->color = dimColour;
        shade->raycastTarget = true;  // a press on the dim is the mask's, not the board's
        dim->AddComponent<HelpControl>()->kind = HelpControl::Kind::Mask;
        mask_.push_back(dim);
    }
    return mask_[k].get();
}

// The screen less the holes, as bands between the holes' edges: each band dims what no hole
// covers in it. Neighbouring pieces share their edges exactly, so the dim has no seam.
void StepFocus::LayMask(float W, float H) {
    std::vector<float> edges{-H / 2, H / 2};
    for (const Rect& h : holes_)
        for (float e : {h.y - h.height / 2, h.y + h.height / 2}) edges.push_back(std::clamp(e, -H / 2, H / 2));
    std::sort(edges.begin(), edges.end());
    std::vector<float> ys;
    for (float e : edges)
        if (ys.empty() || e > ys.back() + kSameEdge)
            ys.push_back(e);
        else
            ys.back() = std::max(ys.back(), e);
    size_t used = 0;
    for (size_t k = 0; k + 1 < ys.size(); ++k) {
        const float y0 = ys[k], y1 = ys[k + 1], mid = (y0 + y1) / 2;
        std::vector<std::pair<float, float>> lit;
        for (const Rect& h : holes_)
            if (mid > h.y - h.height / 2 && mid < h.y + h.height / 2)
                lit.push_back({h.x - h.width / 2, h.x + h.width / 2});
        float x = -W / 2;
        auto dim = [&](float to) {
            if (to > x + kSameEdge) Place(MaskPiece(used++), (x + to) / 2, mid, to - x, y1 - y0);
        };
        for (auto [a, b] : Merged(lit)) {
            dim(a);
            x = std::max(x, b);
        }
        dim(W / 2);
    }
    for (size_t k = 0; k < mask_.size(); ++k)
        if (SceneObject* o = mask_[k].get(); o && o->activeSelf() != (k < used)) o->SetActive(k < used);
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
    if (on != On::Nothing && cells_.empty() && on != On::Object) FindCells();
    found_ = on != On::Nothing && Measure();
    const Vec3 size = canvas->Size();
    // A little past the canvas, so a window of another shape shows no undimmed rim.
    const float W = size.x + 4, H = size.y + 4;
    const float top = found_ ? focus_.y + focus_.height / 2 + (on == On::Object ? margin : 0) : 0;
    const float bottom = found_ ? focus_.y - focus_.height / 2 - (on == On::Object ? margin : 0) : 0;
    // Nothing to light (the piece has gone): no dimming, so the board is never shut away.
    if (dims && found_)
        LayMask(W, H);
    else
        for (auto& piece : mask_)
            if (SceneObject* o = piece.get(); o && o->activeSelf()) o->SetActive(false);
    // A step about a control that has gone (its popup closed) waits unseen until it is back.
    if (SceneObject* p = panel.get(); p && on == On::Object && p->activeSelf() != found_) p->SetActive(found_);
    if (SceneObject* p = panel.get()) {
        const auto* rect = p->GetComponent<RectTransform>();
        const float ph = rect ? rect->height : 200;
        float y = 0;
        if (!dims) {
            // A step that stays while the level is played keeps to the foot of the screen, off the
            // board and the targets; the bar's buttons under it still take presses.
            y = -size.y / 2 + ph / 2 + 12;
        } else if (found_) {
            // Beside the focus, on the side with more room, and never past the screen's edges.
            const bool below = focus_.y > 0;
            y = below ? bottom - 40 - ph / 2 : top + 150 + ph / 2;
            y = std::clamp(y, -size.y / 2 + ph / 2 + 10, size.y / 2 - ph / 2 - 10);
        }
        Place(p, 0, y);
    }
    if (SceneObject* hd = hand.get()) {
        hd->SetActive(found_);
        if (found_) Place(hd, aim_.x, aim_.y + 60);
    }
}
