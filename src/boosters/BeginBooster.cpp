// The begin boosters ticked in the level start popup, spent on the new board before play: five
// more moves, then a rainbow piece, then a bomb breaker, each on a plain piece that can move.
#include <vector>

#include "board/itemGrid.h"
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
    CoreData* data = CoreData::instance.get();
    if (!config || !data) return;
    // A tick with nothing in stock (the start popup never makes one, a driver might) gives nothing
    // and never takes the stock below 0.
    if (config->beginFiveMoves && data->GetBeginFiveMoves() < 1) config->beginFiveMoves = false;
    if (config->beginRainbow && data->GetBeginRainbow() < 1) config->beginRainbow = false;
    if (config->beginBombBreaker && data->GetBeginBombBreaker() < 1) config->beginBombBreaker = false;
    if (config->beginFiveMoves) {
        // The flag stays: the extra-moves banner shows the bonus and clears it.
        data->SaveBeginFiveMoves(data->GetBeginFiveMoves() - 1);
        moveLeft += config->plusMoves;
    }
    if (config->beginRainbow) {
        config->beginRainbow = false;
        if (Item* piece = PickPlainPiece(*this)) {
            data->SaveBeginRainbow(data->GetBeginRainbow() - 1);
            piece->ChangeToRainbow();
        } else {
            Log::Debug("no plain piece for the begin rainbow; it is kept");
        }
    }
    if (config->beginBombBreaker) {
        config->beginBombBreaker = false;
        // Collected after the rainbow piece was placed, so the two never share a piece.
        if (Item* piece = PickPlainPiece(*this)) {
            data->SaveBeginBombBreaker(data->GetBeginBombBreaker() - 1);
            piece->ChangeToBombBreaker();
        } else {
            Log::Debug("no plain piece for the begin bomb breaker; it is kept");
        }
    }
}
