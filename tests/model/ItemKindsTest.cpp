// Kind classification over the whole enumeration, written from the kind tables rather than
// from the code's own ranges, so a slip in either shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <vector>

#include "board/Cage.h"
#include "board/Node.h"
#include "model/Item.h"
#include "platform/World.h"

namespace {

// The tables hold plain numbers, so kinds are made by a cast. This also lets a test pass values
// that are no kind at all, such as -1.
ITEM_TYPE K(int v) { return static_cast<ITEM_TYPE>(v); }

bool In(const std::set<int>& s, int v) { return s.count(v) > 0; }

// Members of each colour family: plain, column, row, bomb, X.
const std::vector<std::vector<int>> kFamilies = {
    {3, 4, 5, 6, 48},     {7, 8, 9, 10, 49},    {11, 12, 13, 14, 50},
    {15, 16, 17, 18, 51}, {19, 20, 21, 22, 52}, {23, 24, 25, 26, 53},
};
// This set and the four after it are the columns of kFamilies. A plain kind v is followed by its
// column, row and bomb breakers at v + 1, v + 2 and v + 3, while the X breakers sit apart from 48
// on. A new family has to be added in both places.
const std::set<int> kCookies = {3, 7, 11, 15, 19, 23};
const std::set<int> kColumns = {4, 8, 12, 16, 20, 24};
const std::set<int> kRows = {5, 9, 13, 17, 21, 25};
const std::set<int> kBombs = {6, 10, 14, 18, 22, 26};
const std::set<int> kCrosses = {48, 49, 50, 51, 52, 53};
const std::set<int> kGingerbread = {29, 30, 31, 32, 33, 34};
const std::set<int> kChocolate = {35, 36, 37, 38, 39, 40};
const std::set<int> kRockCandy = {42, 43, 44, 45, 46, 47};
// The range includes both ends, 54 and 73, which makes twenty kinds.
std::set<int> Collectibles() {
    std::set<int> s;
    for (int v = 54; v <= 73; ++v) s.insert(v);
    return s;
}
// Of the collectibles only 54 to 62 are listed, so 63 to 73 are expected to be matchable. The same
// holds for the placeholders 1, 28 and 41, which are absent too.
const std::set<int> kUnmatchable = {2,  27, 35, 36, 37, 38, 39, 40, 42, 43, 44, 45,
                                    46, 47, 54, 55, 56, 57, 58, 59, 60, 61, 62};

// Creation colour of every kind, by value; placeholders (1, 28, 41) get 0.
const int kColours[kItemTypeCount] = {
    0, 0, 0,                                                                            // 0-2
    1, 1, 1, 1, 2, 2, 2, 2, 3, 3,  3,  3,  4,  4,  4,  4,  5,  5,  5,  5,  6, 6, 6, 6,  // 3-26
    0, 0,                                                                               // 27-28
    1, 2, 3, 4, 5, 6,                                                                   // 29-34 gingerbread
    0, 0, 0, 0, 0, 0,                                                                   // 35-40 chocolate
    0,                                                                                  // 41
    1, 2, 3, 4, 5, 6,                                                                   // 42-47 rock candy
    1, 2, 3, 4, 5, 6,                                                                   // 48-53 X breakers
    1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,              // 54-73 toys
};

}  // namespace

// Walks the whole range and compares each answer with set membership in both directions, so a kind
// wrongly let into a class fails just as one left out does.
TEST(ItemKinds, EveryKindIsClassifiedAsItsTableSays) {
    const std::set<int> collectibles = Collectibles();
    for (int v = 0; v < kItemTypeCount; ++v) {
        SCOPED_TRACE("kind " + std::to_string(v));
        // A new piece for each kind, outside any world and with only its type set, so the answers
        // depend on the kind alone.
        Item piece;
        piece.type = K(v);
        EXPECT_EQ(piece.IsCookie(), In(kCookies, v));
        EXPECT_EQ(piece.IsGingerbread(), In(kGingerbread, v));
        EXPECT_EQ(piece.IsMarshmallow(), v == 27);
        EXPECT_EQ(piece.IsChocolate(), In(kChocolate, v));
        EXPECT_EQ(piece.IsRockCandy(), In(kRockCandy, v));
        EXPECT_EQ(piece.IsCollectible(), In(collectibles, v));
        EXPECT_EQ(piece.Destroyable(), !In(collectibles, v));
        EXPECT_EQ(piece.Matchable(), !In(kUnmatchable, v));
        EXPECT_EQ(piece.Movable(), !In(kChocolate, v) && !In(kRockCandy, v));  // no cell, so no cage

        EXPECT_EQ(Item::IsColumnBreaker(K(v)), In(kColumns, v));
        EXPECT_EQ(Item::IsRowBreaker(K(v)), In(kRows, v));
        EXPECT_EQ(Item::IsBombBreaker(K(v)), In(kBombs, v));
        EXPECT_EQ(Item::IsXBreaker(K(v)), In(kCrosses, v));
        EXPECT_EQ(Item::IsBreaker(K(v)), In(kColumns, v) || In(kRows, v) || In(kBombs, v) || In(kCrosses, v));
        // A colour does not imply membership of a family: 29 to 34 and 42 to 47 have colours 1 to
        // 6 as well. Collectibles count on past six, from 1 for kind 54 to 20 for kind 73.
        EXPECT_EQ(Item::ColorOfKind(K(v)), kColours[v]);
    }
}

// The starting role must not matter. From 48, for example, the five calls give 3, 4, 5, 6 and 48,
// so asking for the role a piece already has returns the same kind.
TEST(ItemKinds, AnyFamilyMemberConvertsToEveryRoleOfItsFamily) {
    for (const auto& family : kFamilies)
        for (int member : family) {
            SCOPED_TRACE("kind " + std::to_string(member));
            EXPECT_EQ(Item::GetCookie(K(member)), K(family[0]));
            EXPECT_EQ(Item::GetColumnBreaker(K(member)), K(family[1]));
            EXPECT_EQ(Item::GetRowBreaker(K(member)), K(family[2]));
            EXPECT_EQ(Item::GetBombBreaker(K(member)), K(family[3]));
            EXPECT_EQ(Item::GetXBreaker(K(member)), K(family[4]));
        }
}

TEST(ItemKinds, KindsOutsideTheFamiliesAndValuesOutsideTheEnumConvertToNone) {
    std::set<int> members;
    for (const auto& family : kFamilies) members.insert(family.begin(), family.end());
    // The first two lie just beyond each end of the enumeration. The int limits would expose a
    // conversion that does arithmetic or indexing before it checks the range.
    std::vector<int> strangers = {-1, kItemTypeCount, 1000, INT_MIN, INT_MAX};
    for (int v = 0; v < kItemTypeCount; ++v)
        if (!In(members, v)) strangers.push_back(v);
    // Five values outside the enumeration, plus 74 kinds less the 30 family members, make 49.
    // Adding a kind breaks this count on purpose, so the tables above get updated with it.
    ASSERT_EQ(strangers.size(), 5u + 74u - 30u);

    for (int v : strangers) {
        SCOPED_TRACE("value " + std::to_string(v));
        const ITEM_TYPE none = ITEM_TYPE::NONE;
        EXPECT_EQ(Item::GetCookie(K(v)), none);
        EXPECT_EQ(Item::GetColumnBreaker(K(v)), none);
        EXPECT_EQ(Item::GetRowBreaker(K(v)), none);
        EXPECT_EQ(Item::GetBombBreaker(K(v)), none);
        EXPECT_EQ(Item::GetXBreaker(K(v)), none);
        // One direction along each axis, so both the row and the column branch must refuse a
        // stranger.
        EXPECT_EQ(Item::GetColRowBreaker(K(v), {2, 1, 0}), none);
        EXPECT_EQ(Item::GetColRowBreaker(K(v), {0, 1, 0}), none);
        EXPECT_FALSE(Item::IsBreaker(K(v)));
        // Colour 0 is demanded only outside the enumeration, because kinds inside it may have a
        // colour without belonging to a family, as 29 does.
        if (v < 0 || v >= kItemTypeCount) {
            EXPECT_EQ(Item::ColorOfKind(K(v)), 0);
        }
    }
}

// A row results only when |x| is strictly greater than |y|. {-3, 2} compares 3 with 2 and gives a
// row, while {1, -1} and {0, 0} are ties and give a column. The starting kind supplies just the
// family, so an X or bomb breaker converts as well.
TEST(ItemKinds, ColRowBreakerFollowsTheDominantAxisAndTiesGoToTheColumn) {
    struct Case {
        ITEM_TYPE check;
        Vec3 direction;
        ITEM_TYPE expected;
    };
    const Case cases[] = {
        {ITEM_TYPE::PURPLEBOX, {1, -1, 0}, ITEM_TYPE::PURPLEBOX_COLUMN},  // equal magnitudes
        {ITEM_TYPE::PURPLEBOX, {2, 1, 0}, ITEM_TYPE::PURPLEBOX_ROW},
        {ITEM_TYPE::PURPLEBOX, {-3, 2, 0}, ITEM_TYPE::PURPLEBOX_ROW},  // sign does not matter
        {ITEM_TYPE::PURPLEBOX, {0.5f, -2, 0}, ITEM_TYPE::PURPLEBOX_COLUMN},
        {ITEM_TYPE::PURPLEBOX, {0, 0, 0}, ITEM_TYPE::PURPLEBOX_COLUMN},
        {ITEM_TYPE::YELLOWBOX_Cross, {1, 0, 9}, ITEM_TYPE::YELLOWBOX_ROW},  // depth is ignored
        {ITEM_TYPE::GreenBox_BOMB, {0, 1, 0}, ITEM_TYPE::GreenBox_COLUMN},
        {ITEM_TYPE::BREAKABLE, {2, 1, 0}, ITEM_TYPE::NONE},
        {ITEM_TYPE::ROCKET_2, {0, 1, 0}, ITEM_TYPE::NONE},  // a family's colour is not membership
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(ToInt(c.check)) + " direction (" + std::to_string(c.direction.x) + ", " +
                     std::to_string(c.direction.y) + ")");
        EXPECT_EQ(Item::GetColRowBreaker(c.check, c.direction), c.expected);
    }
}

// Movable also reads the piece's cell, so these run on real cells and cages in a world.
TEST(ItemKinds, MovableDependsOnTheKindAndOnALockOverTheCell) {
    struct Case {
        ITEM_TYPE kind;
        LOCK_TYPE cage;  // NONE with hasCage models a cage record that locks nothing
        bool hasCage;
        bool movable;
    };
    // Kind and lock are varied separately: either one is enough to hold a piece, and MINE_6_LAYER
    // under a lock has both. A cage of type NONE must not hold anything, so testing for the cage's
    // presence alone would fail here. ROCK_CANDY_RANDOM is expected to move although ROCK_CANDY_3
    // is not.
    const Case cases[] = {
        {ITEM_TYPE::BlueBox, LOCK_TYPE::NONE, false, true},
        {ITEM_TYPE::BlueBox, LOCK_TYPE::LOCK_1, true, false},
        {ITEM_TYPE::BlueBox, LOCK_TYPE::NONE, true, true},
        {ITEM_TYPE::REDBOX_BOMB, LOCK_TYPE::LOCK_1, true, false},
        {ITEM_TYPE::MINE_1_LAYER, LOCK_TYPE::NONE, false, false},
        {ITEM_TYPE::MINE_6_LAYER, LOCK_TYPE::LOCK_1, true, false},
        {ITEM_TYPE::ROCK_CANDY_3, LOCK_TYPE::NONE, false, false},
        {ITEM_TYPE::ROCK_CANDY_RANDOM, LOCK_TYPE::NONE, false, true},
        {ITEM_TYPE::COLLECTIBLE_1, LOCK_TYPE::NONE, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(ToInt(c.kind)) + (c.hasCage ? " caged" : ""));
        // A world for each case keeps the cell and cage of one case out of the next.
        World world;
        Node* node = world.CreateObject("Node")->AddComponent<Node>();
        Item* piece = world.CreateObject("Item", node->gameObject)->AddComponent<Item>();
        piece->type = c.kind;
        // The links are set by hand in both directions. Movable starts from the piece, so without
        // piece->node it would have no cell to read a cage from.
        piece->node = node;
        node->item = piece;
        if (c.hasCage) {
            Cage* cage = world.CreateObject("Cage", node->gameObject)->AddComponent<Cage>();
            cage->type = c.cage;
            cage->node = node;
            node->cage = cage;
        }
        EXPECT_EQ(piece->Movable(), c.movable);
    }
}

// The test never clears node->cage itself. Destroying the cage's object and finishing the frame
// has to be enough for Movable to stop seeing the lock.
TEST(ItemKinds, ABrokenCageFreesThePieceOnceItsObjectIsGone) {
    World world;
    Node* node = world.CreateObject("Node")->AddComponent<Node>();
    Item* piece = world.CreateObject("Item", node->gameObject)->AddComponent<Item>();
    piece->type = ITEM_TYPE::GreenBox;
    piece->node = node;
    SceneObject* cageObject = world.CreateObject("Cage", node->gameObject);
    Cage* cage = cageObject->AddComponent<Cage>();
    cage->type = LOCK_TYPE::LOCK_1;
    node->cage = cage;

    world.Destroy(cageObject);
    EXPECT_FALSE(piece->Movable());  // the cage lasts until the end of the frame
    world.Step();
    EXPECT_TRUE(piece->Movable());
}
