// Tapped groups: what their size leaves in the tapped cell, and the marks that standing groups of
// six and of ten or more carry into their later destruction.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "support/BoardFixture.h"

namespace {
using T = ITEM_TYPE;

// A row that joins no group: red and yellow alternating. Refills are blue, green, orange or
// purple (the builder's default colours), so they never join it either.
std::string Filler(int columns, bool redFirst = true) {
    std::string row;
    for (int j = 0; j < columns; ++j) row += std::string(j ? " " : "") + ((j % 2 == 0) == redFirst ? "R" : "Y");
    return row;
}

struct SizeCase {
    const char* what;
    std::string picture;
    int tapColumn;  // in the bottom row
    T left;         // in the tapped cell; NONE: no special piece anywhere
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.what; }

}  // namespace

class GroupSize : public BoardFixture, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(GroupSize, LeavesItsSpecialPieceInTheTappedCell) {
    const SizeCase& c = GetParam();
    Load(LevelBuilder(c.picture));
    const int bottom = board().Rows() - 1;
    ASSERT_TRUE(Tap(bottom, c.tapColumn));
    if (c.left == T::NONE) {
        EXPECT_EQ(Specials(), 0) << Kinds();
    } else {
        EXPECT_EQ(KindAt(bottom, c.tapColumn), c.left) << Kinds();
        EXPECT_EQ(Specials(), 1) << Kinds();
    }
}

INSTANTIATE_TEST_SUITE_P(
    GroupSizes, GroupSize,
    ::testing::Values(SizeCase{"two", Filler(5) + " / " + Filler(5, false) + " / B B P O P", 0, T::NONE},
                      SizeCase{"four", Filler(5) + " / " + Filler(5, false) + " / B B B B P", 1, T::NONE},
                      SizeCase{"five", Filler(5) + " / " + Filler(5, false) + " / G G G G G", 2, T::GreenBox_COLUMN},
                      SizeCase{"six", Filler(6) + " / " + Filler(6, false) + " / B B B B B B", 3, T::BlueBox_BOMB},
                      SizeCase{"six bent", Filler(4) + " / O R O O / O O O R", 2, T::ORANGEBOX_BOMB},
                      SizeCase{"seven", Filler(7) + " / " + Filler(7, false) + " / P P P P P P P", 6,
                               T::PURPLEBOX_Cross},
                      SizeCase{"nine", Filler(5) + " / B B B B Y / B B B B B", 0, T::BlueBox_Cross},
                      SizeCase{"ten", Filler(5) + " / B B B B B / B B B B B", 4, T::BlueBox_Cross},
                      SizeCase{"twelve", "Y B R B Y / B B B B B / B B B B B", 1, T::BlueBox_Cross},
                      // The tapped piece decides, and gingerbread has no breakers of its own.
                      SizeCase{"five gingerbread tapped",
                               Filler(5) + " / " + Filler(5, false) + " / G G green_CollectableToy G G", 2, T::NONE}),
    CaseName<SizeCase>);

// A standing group is marked by the first cascade pass that lists it; here that pass is the one
// of a tap on a lone piece, which clears nothing. The mark waits on its piece and is honoured
// however the piece goes.
struct MarkCase {
    const char* what;
    std::string picture;
    std::pair<int, int> lone, tap;
    std::vector<std::tuple<int, int, T>> left;  // where the special pieces end up, once fallen
};

void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.what; }

class GroupMarks : public BoardFixture, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(GroupMarks, StandingGroupsCarryTheirMarkToTheirDestruction) {
    const MarkCase& c = GetParam();
    Load(LevelBuilder(c.picture));
    const auto before = Pieces();
    ASSERT_TRUE(Tap(c.lone.first, c.lone.second));
    ASSERT_EQ(Gone(before).find('x'), std::string::npos) << "the lone tap cleared something";
    ASSERT_TRUE(Tap(c.tap.first, c.tap.second));
    for (const auto& [i, j, kind] : c.left) EXPECT_EQ(KindAt(i, j), kind) << i << "," << j << ": " << Kinds();
    EXPECT_EQ(Specials(), static_cast<int>(c.left.size())) << Kinds();
}

INSTANTIATE_TEST_SUITE_P(GroupMarkCases, GroupMarks,
                         ::testing::Values(
                             // The cell right of the top-left member is in the group: that member turns column breaker.
                             MarkCase{"six tapped elsewhere",
                                      "R Y R Y R Y / Y R Y R Y R / B B B B B B",
                                      {0, 0},
                                      {2, 3},
                                      {{2, 3, T::BlueBox_BOMB}, {2, 0, T::BlueBox_COLUMN}}},
                             // Tapped in the marked cell, the size rule writes over the mark.
                             MarkCase{"six tapped in its top left cell",
                                      "R Y R Y R Y / Y R Y R Y R / B B B B B B",
                                      {0, 0},
                                      {2, 0},
                                      {{2, 0, T::BlueBox_BOMB}}},
                             // The cell right of it is not, the one below is: a row breaker, which falls to the bottom.
                             MarkCase{"bent six",
                                      "B R Y / B Y R / B R Y / B B B",
                                      {0, 1},
                                      {3, 2},
                                      {{3, 2, T::BlueBox_BOMB}, {3, 0, T::BlueBox_ROW}}},
                             // Ten or more: the third member found from the top-left one turns colour cone.
                             MarkCase{"ten tapped elsewhere",
                                      "R Y R Y R / B B B B B / B B B B B",
                                      {0, 0},
                                      {2, 4},
                                      {{2, 4, T::BlueBox_Cross}, {2, 2, T::ITEM_COLORCONE}}},
                             MarkCase{"ten tapped in the marked cell",
                                      "R Y R Y R / B B B B B / B B B B B",
                                      {0, 0},
                                      {1, 2},
                                      {{2, 2, T::BlueBox_Cross}}},
                             // Cleared by a row breaker instead of a tap, the marked piece still leaves its kind.
                             MarkCase{"six cleared by an explosion",
                                      "R Y R Y R Y R / Y R Y R Y R Y / B B B B B B red_row",
                                      {0, 0},
                                      {2, 6},
                                      {{2, 0, T::BlueBox_COLUMN}}},
                             // Groups of seven to nine are never marked.
                             MarkCase{"seven cleared by an explosion",
                                      "R Y R Y R Y R Y / Y R Y R Y R Y R / B B B B B B B red_row",
                                      {0, 0},
                                      {2, 7},
                                      {}}),
                         CaseName<MarkCase>);
