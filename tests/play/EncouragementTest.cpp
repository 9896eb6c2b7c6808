// The encouragement banners: one of three, shown for a second, one at a time; and when the cascade
// asks for one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/BoardFixture.h"

namespace {

const char* const kBanners[] = {"AmazingPopup(Clone)", "ExcellentPopup(Clone)", "GreatPopup(Clone)"};

class Encouragement : public BoardFixture {
protected:
    int BannersOpen() const {
        int n = 0;
        for (const char* name : kBanners) n += Open(name);
        return n;
    }
    Ref<PopupOpener> OpenerFor(int encouraging) const {
        const Ref<PopupOpener> itemGrid::*openers[] = {&itemGrid::amazingPopup, &itemGrid::excellentPopup,
                                                       &itemGrid::greatPopup};
        return board().*openers[encouraging];
    }
};

class EachBanner : public Encouragement, public ::testing::WithParamInterface<int> {};

}  // namespace

// Open at once, closed after a second (and gone half a second later), free again after two.
TEST_P(EachBanner, ShowsForASecondAndHoldsTheNextOneBackForTwo) {
    const int encouraging = GetParam();
    Play(LevelBuilder("R G R / Y B Y"));
    board().StartRoutine(board().InspiringPopup(OpenerFor(encouraging), encouraging));
    const char* name = kBanners[encouraging];
    EXPECT_EQ(Open(name), 1);
    EXPECT_TRUE(board().showingInspiringPopup);
    world.RunFor(1.45);
    EXPECT_EQ(Open(name), 1) << "closing";
    world.RunFor(0.1);
    EXPECT_EQ(Open(name), 0);
    EXPECT_TRUE(board().showingInspiringPopup);
    world.RunFor(0.5);
    EXPECT_FALSE(board().showingInspiringPopup);
}

INSTANTIATE_TEST_SUITE_P(Banners, EachBanner, ::testing::Values(0, 1, 2));

TEST_F(Encouragement, ARequestOpensOneOfTheThree) {
    Play(LevelBuilder("R G R / Y B Y"));
    board().ShowInspiringPopup();
    EXPECT_EQ(BannersOpen(), 1);
    EXPECT_TRUE(board().showingInspiringPopup);
}

TEST_F(Encouragement, ASecondRequestInTheSameFrameOpensOneFrameLater) {
    Play(LevelBuilder("R G R / Y B Y"));
    board().StartRoutine(board().InspiringPopup(OpenerFor(0), 0));
    board().StartRoutine(board().InspiringPopup(OpenerFor(2), 2));
    EXPECT_EQ(BannersOpen(), 1);
    world.Step();
    EXPECT_EQ(Open(kBanners[0]), 1);
    EXPECT_EQ(Open(kBanners[2]), 1) << "over the first, which is still up";
}

namespace {
struct CheerCase {
    const char* what;
    const char* pieces;
    int i, j;
    int banners;
};
void PrintTo(const CheerCase& c, std::ostream* os) { *os << c.what; }
class Cheer : public Encouragement, public ::testing::WithParamInterface<CheerCase> {};
}  // namespace

// A banner follows a move whose deciding routine counted a multiplier of at least two
// (encouragingPopup) and listed at least four group entries on the board when it started.
TEST_P(Cheer, FollowsAChainedMoveOnABoardRichInGroups) {
    const CheerCase& c = GetParam();
    Play(LevelBuilder(c.pieces));
    const int decisions = board().decisionsTaken;
    int most = 0;
    input.Tap(ScreenPoint(c.i, c.j));
    EXPECT_TRUE(world.RunUntil(
        [&] {
            most = std::max(most, BannersOpen());
            return Settled(decisions);
        },
        10))
        << "the move did not settle";
    EXPECT_EQ(most, c.banners);
}

INSTANTIATE_TEST_SUITE_P(Cheers, Cheer,
                         ::testing::Values(
                             // A tapped line breaker runs two routines: both drops come before both counts.
                             CheerCase{"a line breaker among pairs", "B B G / Y blue_column Y / R G R / R P P", 1, 1,
                                       1},
                             CheerCase{"a line breaker among lone pieces", "R G R / Y blue_column Y / R G R", 1, 1, 0},
                             CheerCase{"a pair among pairs", "B B G / Y R Y / G G R / R P P", 0, 0, 0}),
                         CaseName<CheerCase>);
