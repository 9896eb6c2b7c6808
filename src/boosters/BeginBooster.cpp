// The begin boosters ticked in the level start popup, spent on the new board before play: five
// more moves, then a rainbow piece, then a bomb breaker, each on a plain piece that can move.
#include <string>
#include <vector>

#include "board/itemGrid.h"
#include "boosters/BoosterKinds.h"
#include "model/Configuration.h"
#include "model/Item.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "progress/CoreData.h"

namespace {
std::vector<Item*> PlainMovablePieces(const itemGrid& board) {
    std::vector<Item*> pieces;
    for (Item* item : board.GetListItems())
        if (item && item->IsCookie() && item->Movable()) pieces.push_back(item);
    return pieces;
}

// A board without a plain piece that can move has nowhere to put the piece: the booster is kept.
Item* PickPlainPiece(const itemGrid& board) {
    const std::vector<Item*> pieces = PlainMovablePieces(board);
    if (pieces.empty()) return nullptr;
    return pieces[static_cast<size_t>(Random::Range(0, static_cast<int>(pieces.size())))];
}
}  // namespace

void itemGrid::BeginBooster() {
    Configuration* config = Configuration::instance.get();
    if (!config || !CoreData::instance) return;
    // A tick with nothing in stock (the start popup never makes one, a driver might) gives nothing
    // and never takes the stock below 0.
    for (const BoosterKind& kind : BeginBoosters())
        if (kind.Ticked() && kind.Stock() < 1) kind.Tick(false);
    // In slot order, so a later piece is picked after an earlier one was placed and the two never
    // share a piece.
    for (const BoosterKind& kind : BeginBoosters()) {
        if (!kind.Ticked()) continue;
        if (!kind.startPiece) {
            // The tick stays: the extra-moves banner shows the bonus and clears it.
            kind.SaveStock(kind.Stock() - 1);
            moveLeft += config->plusMoves;
            continue;
        }
        kind.Tick(false);
        if (Item* piece = PickPlainPiece(*this)) {
            kind.SaveStock(kind.Stock() - 1);
            (piece->*kind.startPiece)();
        } else {
            Log::Debug(std::string("no plain piece for the begin ") + kind.word + "; it is kept");
        }
    }
}
