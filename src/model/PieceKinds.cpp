/*
 * Holds the table of piece kinds and answers from it what a piece counts as, what part it plays
 * and how it behaves as an obstacle. FindPieceKind is the way in by type, through an index built
 * from the rows on first use, and the questions about a piece start there. Those about taking hits
 * and standing still go one step further, from the row's obstacle to its rule in kObstacles. A
 * type without a row gets a neutral answer instead of an error. The tables do not change once
 * built, so the pointers and spans handed out stay valid for the whole run.
 */
#include "model/PieceKinds.h"

#include <array>

#include "model/Configuration.h"
#include "model/Item.h"

namespace {
using C = Configuration;
using E = Explosion;
using O = Obstacle;
using P = PiecePart;
using T = ITEM_TYPE;
using TT = TARGET_TYPE;

// clang-format off
const std::array<PieceKind, kItemTypeCount - 1> kPieces{{
    {T::ITEM_RAMDOM, "random_item", nullptr, nullptr,
     P::Placeholder, O::None, E::None, TT::NONE},
    {T::ITEM_COLORCONE, "colorcone", &C::ItemColorCone, "colorcone",
     P::Play, O::None, E::Rainbow, TT::COLORCONE},
    {T::BlueBox, "bluebox", &C::Item1, "bluebox",
     P::Play, O::None, E::Cookie, TT::ITEM},
    {T::BlueBox_BOMB, "blue_bomb", &C::Item1Bomb, "blue_bomb",
     P::Play, O::None, E::BombBreaker, TT::BOMB_BREAKER},
    {T::BlueBox_COLUMN, "blue_column", &C::Item1Column, "blue_column",
     P::Play, O::None, E::ColumnBreaker, TT::COLUMN_ROW_BREAKER},
    {T::BlueBox_ROW, "blue_row", &C::Item1Row, "blue_row",
     P::Play, O::None, E::RowBreaker, TT::COLUMN_ROW_BREAKER},
    {T::BlueBox_Cross, "blue_cross", &C::Item1Cross, "blue_cross",
     P::Play, O::None, E::XBreaker, TT::X_BREAKER},
    {T::GreenBox, "greenbox", &C::Item2, "greenbox",
     P::Play, O::None, E::Cookie, TT::ITEM},
    {T::GreenBox_BOMB, "green_bomb", &C::Item2Bomb, "green_bomb",
     P::Play, O::None, E::BombBreaker, TT::BOMB_BREAKER},
    {T::GreenBox_COLUMN, "green_column", &C::Item2Column, "green_column",
     P::Play, O::None, E::ColumnBreaker, TT::COLUMN_ROW_BREAKER},
    {T::GreenBox_ROW, "green_row", &C::Item2Row, "green_row",
     P::Play, O::None, E::RowBreaker, TT::COLUMN_ROW_BREAKER},
    {T::GreenBox_Cross, "green_cross", &C::Item2Cross, "green_cross",
     P::Play, O::None, E::XBreaker, TT::X_BREAKER},
    {T::ORANGEBOX, "orangebox", &C::Item3, "orangebox",
     P::Play, O::None, E::Cookie, TT::ITEM},
    {T::ORANGEBOX_BOMB, "orange_bomb", &C::Item3Bomb, "orange_bomb",
     P::Play, O::None, E::BombBreaker, TT::BOMB_BREAKER},
    {T::ORANGEBOX_COLUMN, "orange_column", &C::Item3Column, "orange_column",
     P::Play, O::None, E::ColumnBreaker, TT::COLUMN_ROW_BREAKER},
    {T::ORANGEBOX_ROW, "orange_row", &C::Item3Row, "orange_row",
     P::Play, O::None, E::RowBreaker, TT::COLUMN_ROW_BREAKER},
    {T::ORANGEBOX_Cross, "orange_cross", &C::Item3Cross, "orange_cross",
     P::Play, O::None, E::XBreaker, TT::X_BREAKER},
    {T::PURPLEBOX, "purplebox", &C::Item4, "purplebox",
     P::Play, O::None, E::Cookie, TT::ITEM},
    {T::PURPLEBOX_BOMB, "purple_bomb", &C::Item4Bomb, "purple_bomb",
     P::Play, O::None, E::BombBreaker, TT::BOMB_BREAKER},
    {T::PURPLEBOX_COLUMN, "purple_column", &C::Item4Column, "purple_column",
     P::Play, O::None, E::ColumnBreaker, TT::COLUMN_ROW_BREAKER},
    {T::PURPLEBOX_ROW, "purple_row", &C::Item4Row, "purple_row",
     P::Play, O::None, E::RowBreaker, TT::COLUMN_ROW_BREAKER},
    {T::PURPLEBOX_Cross, "purple_cross", &C::Item4Cross, "purple_cross",
     P::Play, O::None, E::XBreaker, TT::X_BREAKER},
    {T::REDBOX, "redbox", &C::Item5, "redbox",
     P::Play, O::None, E::Cookie, TT::ITEM},
    {T::REDBOX_BOMB, "red_bomb", &C::Item5Bomb, "red_bomb",
     P::Play, O::None, E::BombBreaker, TT::BOMB_BREAKER},
    {T::REDBOX_COLUMN, "red_column", &C::Item5Column, "red_column",
     P::Play, O::None, E::ColumnBreaker, TT::COLUMN_ROW_BREAKER},
    {T::REDBOX_ROW, "red_row", &C::Item5Row, "red_row",
     P::Play, O::None, E::RowBreaker, TT::COLUMN_ROW_BREAKER},
    {T::REDBOX_Cross, "red_cross", &C::Item5Cross, "red_cross",
     P::Play, O::None, E::XBreaker, TT::X_BREAKER},
    {T::YELLOWBOX, "yellowbox", &C::Item6, "yellowbox",
     P::Play, O::None, E::Cookie, TT::ITEM},
    {T::YELLOWBOX_BOMB, "yellow_bomb", &C::Item6Bomb, "yellow_bomb",
     P::Play, O::None, E::BombBreaker, TT::BOMB_BREAKER},
    {T::YELLOWBOX_COLUMN, "yellow_column", &C::Item6Column, "yellow_column",
     P::Play, O::None, E::ColumnBreaker, TT::COLUMN_ROW_BREAKER},
    {T::YELLOWBOX_ROW, "yellow_row", &C::Item6Row, "yellow_row",
     P::Play, O::None, E::RowBreaker, TT::COLUMN_ROW_BREAKER},
    {T::YELLOWBOX_Cross, "yellow_cross", &C::Item6Cross, "yellow_cross",
     P::Play, O::None, E::XBreaker, TT::X_BREAKER},
    {T::BREAKABLE, "breakable", &C::Breakable, "breakable",
     P::Obstacle, O::Marshmallow, E::Marshmallow, TT::BREAKABLE},
    {T::ROCKET_RANDOM, "generic_CollectableToy", nullptr, nullptr,
     P::Placeholder, O::None, E::None, TT::NONE},
    {T::ROCKET_1, "blue_CollectableToy", &C::Rocket1, "rocket_1",
     P::Gingerbread, O::None, E::Gingerbread, TT::ROCKET},
    {T::ROCKET_2, "green_CollectableToy", &C::Rocket2, "rocket_2",
     P::Gingerbread, O::None, E::Gingerbread, TT::ROCKET},
    {T::ROCKET_3, "orange_CollectableToy", &C::Rocket3, "rocket_3",
     P::Gingerbread, O::None, E::Gingerbread, TT::ROCKET},
    {T::ROCKET_4, "purple_CollectableToy", &C::Rocket4, "rocket_4",
     P::Gingerbread, O::None, E::Gingerbread, TT::ROCKET},
    {T::ROCKET_5, "red_CollectableToy", &C::Rocket5, "rocket_5",
     P::Gingerbread, O::None, E::Gingerbread, TT::ROCKET},
    {T::ROCKET_6, "yellow_CollectableToy", &C::Rocket6, "rocket_6",
     P::Gingerbread, O::None, E::Gingerbread, TT::ROCKET},
    {T::MINE_1_LAYER, "toymine_1", &C::ToyMine1, "toymine_1",
     P::Obstacle, O::Chocolate, E::Chocolate, TT::TOYMINE},
    {T::MINE_2_LAYER, "toymine_2", &C::ToyMine2, "toymine_2",
     P::Obstacle, O::Chocolate, E::Chocolate, TT::TOYMINE},
    {T::MINE_3_LAYER, "toymine_3", &C::ToyMine3, "toymine_3",
     P::Obstacle, O::Chocolate, E::Chocolate, TT::TOYMINE},
    {T::MINE_4_LAYER, "toymine_4", &C::ToyMine4, "toymine_4",
     P::Obstacle, O::Chocolate, E::Chocolate, TT::TOYMINE},
    {T::MINE_5_LAYER, "toymine_5", &C::ToyMine5, "toymine_5",
     P::Obstacle, O::Chocolate, E::Chocolate, TT::TOYMINE},
    {T::MINE_6_LAYER, "toymine_6", &C::ToyMine6, "toymine_6",
     P::Obstacle, O::Chocolate, E::Chocolate, TT::TOYMINE},
    {T::ROCK_CANDY_RANDOM, "generic_lego_box", nullptr, nullptr,
     P::Placeholder, O::None, E::None, TT::NONE},
    {T::ROCK_CANDY_1, "blue_lego_box", &C::LegoBox1, "lego_box_1",
     P::Obstacle, O::RockCandy, E::RockCandy, TT::ROCK_CANDY},
    {T::ROCK_CANDY_2, "green_lego_box", &C::LegoBox2, "lego_box_2",
     P::Obstacle, O::RockCandy, E::RockCandy, TT::ROCK_CANDY},
    {T::ROCK_CANDY_3, "orange_lego_box", &C::LegoBox3, "lego_box_3",
     P::Obstacle, O::RockCandy, E::RockCandy, TT::ROCK_CANDY},
    {T::ROCK_CANDY_4, "purple_lego_box", &C::LegoBox4, "lego_box_4",
     P::Obstacle, O::RockCandy, E::RockCandy, TT::ROCK_CANDY},
    {T::ROCK_CANDY_5, "red_lego_box", &C::LegoBox5, "lego_box_5",
     P::Obstacle, O::RockCandy, E::RockCandy, TT::ROCK_CANDY},
    {T::ROCK_CANDY_6, "yellow_lego_box", &C::LegoBox6, "lego_box_6",
     P::Obstacle, O::RockCandy, E::RockCandy, TT::ROCK_CANDY},
    {T::COLLECTIBLE_1, "collectible_1", &C::Collectible1, "toy_1",
     P::Toy, O::None, E::Collectible, TT::NONE},
    {T::COLLECTIBLE_2, "collectible_2", &C::Collectible2, "toy_2",
     P::Toy, O::None, E::Collectible, TT::NONE},
    {T::COLLECTIBLE_3, "collectible_3", &C::Collectible3, "toy_3",
     P::Toy, O::None, E::Collectible, TT::NONE},
    {T::COLLECTIBLE_4, "collectible_4", &C::Collectible4, "toy_4",
     P::Toy, O::None, E::Collectible, TT::NONE},
    {T::COLLECTIBLE_5, "collectible_5", &C::Collectible5, "toy_5",
     P::Toy, O::None, E::Collectible, TT::NONE},
    {T::COLLECTIBLE_6, "collectible_6", &C::Collectible6, "toy_6",
     P::Toy, O::None, E::Collectible, TT::NONE},
    {T::COLLECTIBLE_7, "collectible_7", &C::Collectible7, "toy_7",
     P::Toy, O::None, E::Collectible, TT::NONE},
    {T::COLLECTIBLE_8, "collectible_8", &C::Collectible8, "toy_8",
     P::Toy, O::None, E::Collectible, TT::NONE},
    {T::COLLECTIBLE_9, "collectible_9", &C::Collectible9, "toy_9",
     P::Toy, O::None, E::Collectible, TT::NONE},
    {T::COLLECTIBLE_10, "collectible_10", &C::Collectible10, "toy_10",
     P::Toy, O::None, E::Collectible, TT::NONE},
    {T::COLLECTIBLE_11, "collectible_11", &C::Collectible11, "toy_11",
     P::Toy, O::None, E::Collectible, TT::NONE},
    {T::COLLECTIBLE_12, "collectible_12", &C::Collectible12, "toy_12",
     P::Toy, O::None, E::Collectible, TT::NONE},
    {T::COLLECTIBLE_13, "collectible_13", &C::Collectible13, "toy_13",
     P::Toy, O::None, E::Collectible, TT::NONE},
    {T::COLLECTIBLE_14, "collectible_14", &C::Collectible14, "toy_14",
     P::Toy, O::None, E::Collectible, TT::NONE},
    {T::COLLECTIBLE_15, "collectible_15", &C::Collectible15, "toy_15",
     P::Toy, O::None, E::Collectible, TT::NONE},
    {T::COLLECTIBLE_16, "collectible_16", &C::Collectible16, "toy_16",
     P::Toy, O::None, E::Collectible, TT::NONE},
    {T::COLLECTIBLE_17, "collectible_17", &C::Collectible17, "toy_17",
     P::Toy, O::None, E::Collectible, TT::NONE},
    {T::COLLECTIBLE_18, "collectible_18", &C::Collectible18, "toy_18",
     P::Toy, O::None, E::Collectible, TT::NONE},
    {T::COLLECTIBLE_19, "collectible_19", &C::Collectible19, "toy_19",
     P::Toy, O::None, E::Collectible, TT::NONE},
    {T::COLLECTIBLE_20, "collectible_20", &C::Collectible20, "toy_20",
     P::Toy, O::None, E::Collectible, TT::NONE},
}};
// clang-format on

// What each way of being an obstacle means: only a piece of its own colour hits it, it never
// falls or moves. In the order a blast hits them.
struct ObstacleRule {
    // The key RuleOf searches by. The first match wins, so a second entry for the same obstacle
    // would have no effect.
    Obstacle obstacle;
    // True makes TakesHitFrom compare the colours of the two pieces; false lets a piece of any
    // colour hit the obstacle.
    bool ownColourOnly;
    // Marshmallow is the one obstacle with false here, so StandsStill does not hold it in place.
    bool standsStill;
};
// Row order matters, because kHitOrder copies it. Obstacle::None has no row, and that absence is
// what marks a piece as no obstacle in the rule lookups below. A new obstacle needs a row here, a
// larger array size and an entry in kHitOrder.
constexpr std::array<ObstacleRule, 3> kObstacles = {{
    {O::Marshmallow, false, false},
    {O::Chocolate, false, true},
    {O::RockCandy, true, true},
}};
// Taken from the rules above, so the two orders cannot differ. The entries are picked by index,
// though, so a fourth rule would be missing from the blast order until it is added here as well.
constexpr std::array<Obstacle, 3> kHitOrder = {kObstacles[0].obstacle, kObstacles[1].obstacle, kObstacles[2].obstacle};

// Gives null for Obstacle::None, so callers must test the pointer before they read the rule.
const ObstacleRule* RuleOf(Obstacle obstacle) {
    for (const ObstacleRule& rule : kObstacles)
        if (rule.obstacle == obstacle) return &rule;
    return nullptr;
}

// Indexed by the kind's number, for the lookups the board makes per piece.
const std::array<const PieceKind*, kItemTypeCount>& ByType() {
    // Built once, on the first call, and then kept, so a later lookup costs one array access
    // instead of a search through the rows.
    static const auto table = [] {
        // The braces start every slot at null, so a kind that no row names, such as NONE, stays
        // null.
        std::array<const PieceKind*, kItemTypeCount> t{};
        // The slot comes from the row's own type and not from its position, so lookups do not
        // depend on row order. With two rows for one type the later would win. The loop must go by
        // reference: the table stores addresses of rows in kPieces, and the address of a loop copy
        // would dangle.
        for (const PieceKind& kind : kPieces) t[static_cast<size_t>(ToInt(kind.type))] = &kind;
        return t;
    }();
    return table;
}
}  // namespace

// A view of the rows as they are written, without a copy. Moving a row leaves FindPieceKind's
// answers alone but changes the order seen here, which the loader's numbering follows. The table
// has room for one row per kind except NONE: a row too many does not compile, while a row too few
// leaves a zeroed entry at the end.
std::span<const PieceKind> PieceKinds() { return kPieces; }

const PieceKind* FindPieceKind(ITEM_TYPE type) {
    const int v = ToInt(type);
    // The range test has to come before the index: cast to size_t, a value of -1 would become a
    // huge number and read far outside the table.
    return v >= 0 && v < kItemTypeCount ? ByType()[static_cast<size_t>(v)] : nullptr;
}

std::span<const Obstacle> ObstaclesInHitOrder() { return kHitOrder; }

// A type without a row counts as Placeholder. The two blast questions below treat that
// differently: PeelsWaffle says no, HitsObstaclesBeside says yes.
PiecePart PartOf(const Item& piece) {
    const PieceKind* kind = FindPieceKind(piece.type);
    return kind ? kind->part : P::Placeholder;
}

// None covers both a kind whose row says so, like a cookie or a toy, and a type without a row.
// Item::Matchable relies on this answer too: BREAKABLE gives Marshmallow and therefore joins no
// group.
Obstacle ObstacleOf(const Item& piece) {
    const PieceKind* kind = FindPieceKind(piece.type);
    return kind ? kind->obstacle : O::None;
}

// Several kinds may share one target: BlueBox_COLUMN and BlueBox_ROW both count as
// COLUMN_ROW_BREAKER, and MINE_1_LAYER to MINE_6_LAYER all count as TOYMINE. Toys carry NONE in
// their rows, so they give the same answer as a type without a row.
TARGET_TYPE CountedAs(const Item& piece) {
    const PieceKind* kind = FindPieceKind(piece.type);
    return kind ? kind->countsAs : TT::NONE;
}

// Play covers the cookies, their breakers and the colour cone. Gingerbread has a part of its own,
// so it peels nothing even though it carries a family's colour.
bool PeelsWaffle(const Item& piece) { return PartOf(piece) == P::Play; }

// Only obstacles, toys and gingerbread hold back; a kind without a row (never on a board) is not one.
bool HitsObstaclesBeside(const Item& destroyed) {
    const PiecePart part = PartOf(destroyed);
    return part == P::Play || part == P::Placeholder;
}

// Judges the receiving side only. Whether `destroyed` hits its neighbours at all is the question
// HitsObstaclesBeside answers, so a gingerbread piece passed here would still be reported as
// hitting a marshmallow.
bool TakesHitFrom(const Item& near, const Item& destroyed) {
    const ObstacleRule* rule = RuleOf(ObstacleOf(near));
    // A neighbour that is no obstacle has no rule and takes no hit. Marshmallow and chocolate
    // accept any colour. Rock candy compares the colour fields of the pieces, not their kinds:
    // with colour 2 it is hit by a green cookie of colour 2, but not by a blue one of colour 1.
    return rule && (!rule->ownColourOnly || near.color == destroyed.color);
}

bool StandsStill(const Item& piece) {
    const ObstacleRule* rule = RuleOf(ObstacleOf(piece));
    // Without a rule the answer is false, so cookies, toys and gingerbread are not held by their
    // kind. A cage is a separate matter, which Item::Movable deals with.
    return rule && rule->standsStill;
}
