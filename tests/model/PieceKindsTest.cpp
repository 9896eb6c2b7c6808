// The piece table is where a new kind starts: a kind without a row, or a row whose part in play
// disagrees with what the kind is, would be loaded, blasted or forecast wrongly.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "model/Item.h"
#include "model/PieceKinds.h"

TEST(PieceKinds, EveryKindHasOneRowAndOneName) {
    std::set<std::string> names;
    for (int v = 1; v < kItemTypeCount; ++v) {
        const PieceKind* kind = FindPieceKind(static_cast<ITEM_TYPE>(v));
        ASSERT_NE(kind, nullptr) << v;
        EXPECT_EQ(ToInt(kind->type), v);
        EXPECT_TRUE(names.insert(kind->tileName).second) << kind->tileName;
        // Only the placeholders the loader draws for have neither template nor picture.
        EXPECT_EQ(kind->path == nullptr, kind->part == PiecePart::Placeholder) << kind->tileName;
        EXPECT_EQ(kind->picture == nullptr, kind->part == PiecePart::Placeholder) << kind->tileName;
    }
    EXPECT_EQ(FindPieceKind(ITEM_TYPE::NONE), nullptr);
    EXPECT_EQ(FindPieceKind(static_cast<ITEM_TYPE>(kItemTypeCount)), nullptr);
    EXPECT_EQ(PieceKinds().size(), names.size());
}

// Each row's part is what the kind is, so the waffle, neighbour and forecast rules that read the
// part treat it as the rest of the game does.
TEST(PieceKinds, EachPartMatchesTheKind) {
    for (const PieceKind& kind : PieceKinds()) {
        Item piece;
        piece.type = kind.type;
        SCOPED_TRACE(kind.tileName);
        const bool plays = piece.IsCookie() || Item::IsBreaker(kind.type) || kind.type == ITEM_TYPE::ITEM_COLORCONE;
        const bool obstacle = piece.IsMarshmallow() || piece.IsChocolate() || piece.IsRockCandy();
        if (kind.part == PiecePart::Placeholder) continue;
        EXPECT_EQ(kind.part == PiecePart::Play, plays);
        EXPECT_EQ(kind.part == PiecePart::Obstacle, obstacle);
        EXPECT_EQ(kind.obstacle != Obstacle::None, obstacle);
        EXPECT_EQ(kind.part == PiecePart::Toy, piece.IsCollectible());
        EXPECT_EQ(kind.part == PiecePart::Gingerbread, piece.IsGingerbread());
    }
}
