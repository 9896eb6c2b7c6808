#include "app/Bots.h"

#include <algorithm>

#include "board/Node.h"
#include "board/itemGrid.h"
#include "model/Configuration.h"
#include "model/Item.h"
#include "play/TargetKind.h"

namespace {

bool IsSpecial(const Item& piece) { return piece.type == ITEM_TYPE::ITEM_COLORCONE || Item::IsBreaker(piece.type); }

// Obstacles, toys and gingerbread hit nothing around them when they go.
bool HitsNeighbours(const Item& piece) {
    return !(piece.IsMarshmallow() || piece.IsCollectible() || piece.IsGingerbread() || piece.IsChocolate() ||
             piece.IsRockCandy());
}

bool PeelsWaffle(const Item& piece) {
    return piece.IsCookie() || Item::IsBreaker(piece.type) || piece.type == ITEM_TYPE::ITEM_COLORCONE;
}

// The destruction a tap sets off, worked out on paper: each piece once, a cage taking the hit for
// its piece, obstacles next to a cleared piece hit, breakers clearing their areas in turn.
class PaperBlast {
public:
    explicit PaperBlast(const itemGrid& board)
        : board_(board), seen_(static_cast<size_t>(board.Rows() * board.Columns()), false) {}

    void Destroy(Item* piece) {
        Node* cell = piece ? piece->node.get() : nullptr;
        if (!cell || piece->IsCollectible()) return;
        const auto order = static_cast<size_t>(cell->i * board_.Columns() + cell->j);
        if (order >= seen_.size() || seen_[order]) return;
        seen_[order] = true;
        if (cell->cage) {
            cages += 1;
            return;
        }
        cleared.push_back(piece);
        if (cell->waffle && PeelsWaffle(*piece)) waffles += 1;
        if (HitsNeighbours(*piece)) {
            for (const Node* n :
                 {cell->TopNeighbor(), cell->RightNeighbor(), cell->BottomNeighbor(), cell->LeftNeighbor()}) {
                Item* near = n ? n->item.get() : nullptr;
                if (near && (near->IsMarshmallow() || near->IsChocolate() ||
                             (near->IsRockCandy() && near->color == piece->color)))
                    Destroy(near);
            }
        }
        if (Item::IsBreaker(piece->type))
            for (Item* reached : Area(*piece, *cell)) Destroy(reached);
    }

    // A cone tapped on its own clears the whole board.
    void ClearBoard() {
        for (Item* piece : board_.GetListItems())
            if (piece && piece->Destroyable()) Destroy(piece);
    }

    std::vector<Item*> cleared;
    int waffles = 0;
    int cages = 0;

private:
    std::vector<Item*> Area(const Item& breaker, Node& cell) const {
        if (Item::IsColumnBreaker(breaker.type)) return board_.ColumnItems(cell.j);
        if (Item::IsRowBreaker(breaker.type)) return board_.RowItems(cell.i);
        if (Item::IsBombBreaker(breaker.type)) return board_.ItemAround(&cell);
        return board_.XCrossItems(&cell);
    }

    const itemGrid& board_;
    std::vector<bool> seen_;
};

// What the cleared pieces would take off one target.
int Gain(const PaperBlast& blast, const TargetSlot& slot) {
    switch (slot.type) {
        case TARGET_TYPE::SCORE: {
            const int points = Configuration::instance ? Configuration::instance->scoreItem : 0;
            return static_cast<int>(blast.cleared.size()) * points;
        }
        case TARGET_TYPE::WAFFLE:
            return blast.waffles;
        case TARGET_TYPE::LOCK:
            return blast.cages;
        default:
            break;
    }
    const TargetKind* kind = FindTargetKind(slot.type);
    if (!kind) return 0;
    return static_cast<int>(std::count_if(blast.cleared.begin(), blast.cleared.end(), [&](const Item* piece) {
        return CountedAs(*piece) == slot.type && (!kind->byColour || piece->color == slot.colour);
    }));
}

}  // namespace

std::optional<BotKind> BotByName(std::string_view name) {
    if (name == "random") return BotKind::Random;
    if (name == "greedy") return BotKind::Greedy;
    return std::nullopt;
}

std::vector<BotCell> PlayableCells(const itemGrid& board) {
    std::vector<BotCell> cells;
    for (int r = 0; r < board.Rows(); ++r)
        for (int c = 0; c < board.Columns(); ++c) {
            const Node* cell = board.GetNode(r, c);
            const Item* piece = cell ? cell->item.get() : nullptr;
            if (!piece || piece->destroying) continue;
            if (IsSpecial(*piece) || cell->FindMatches(FIND_DIRECTION::NONE, 2).size() >= 2) cells.push_back({r, c});
        }
    return cells;
}

TapForecast Forecast(const itemGrid& board, BotCell at) {
    TapForecast forecast;
    Node* cell = board.GetNode(at.row, at.column);
    Item* piece = cell ? cell->item.get() : nullptr;
    if (!piece) return forecast;
    PaperBlast blast(board);
    if (piece->type == ITEM_TYPE::ITEM_COLORCONE) {
        blast.ClearBoard();
        forecast.groupSize = static_cast<int>(blast.cleared.size());
    } else if (Item::IsBreaker(piece->type)) {
        blast.Destroy(piece);
        forecast.groupSize = static_cast<int>(blast.cleared.size());
    } else {
        const std::vector<Item*> group = cell->FindMatches(FIND_DIRECTION::NONE, 2);
        if (group.size() < 2) return forecast;
        for (Item* member : group) blast.Destroy(member);
        forecast.groupSize = static_cast<int>(group.size());
    }
    for (const TargetSlot& slot : TargetSlots(board)) {
        if (slot.type == TARGET_TYPE::NONE || slot.left <= 0) continue;
        forecast.targetShare +=
            static_cast<double>(std::min(slot.left, Gain(blast, slot))) / static_cast<double>(std::max(1, slot.amount));
    }
    return forecast;
}

Bot::Bot(BotKind kind, std::uint64_t seed) : kind_(kind), draws_(seed ^ 0x9e3779b97f4a7c15ull) {}

std::optional<BotCell> Bot::Choose(const itemGrid& board) {
    if (kind_ == BotKind::Greedy) return ChooseGreedy(board);
    const std::vector<BotCell> cells = PlayableCells(board);
    if (cells.empty()) return std::nullopt;
    return cells[static_cast<size_t>(draws_() % cells.size())];
}

// Every member of a group forecasts the same, so each group is weighed once, at its first cell in
// cell order, which is also the tie-break's choice.
std::optional<BotCell> Bot::ChooseGreedy(const itemGrid& board) const {
    std::vector<bool> weighed(static_cast<size_t>(board.Rows() * board.Columns()), false);
    std::optional<BotCell> best;
    TapForecast bestForecast;
    constexpr double kSameShare = 1e-9;
    for (const BotCell& cell : PlayableCells(board)) {
        const auto order = static_cast<size_t>(cell.row * board.Columns() + cell.column);
        if (weighed[order]) continue;
        const Node* node = board.GetNode(cell.row, cell.column);
        if (!IsSpecial(*node->item))
            for (const Item* member : node->FindMatches(FIND_DIRECTION::NONE, 2))
                if (const Node* at = member->node.get())
                    weighed[static_cast<size_t>(at->i * board.Columns() + at->j)] = true;
        const TapForecast forecast = Forecast(board, cell);
        const bool better = !best || forecast.targetShare > bestForecast.targetShare + kSameShare ||
                            (forecast.targetShare > bestForecast.targetShare - kSameShare &&
                             forecast.groupSize > bestForecast.groupSize);
        if (better) {
            best = cell;
            bestForecast = forecast;
        }
    }
    return best;
}
