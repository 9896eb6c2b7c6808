// Each booster fired on a board whose outcome is fixed: what it clears, in what order and when,
// what it refuses, and the oven's exchange.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "boosters/BoosterFixture.h"
#include "content/Sounds.h"
#include "platform/Audio.h"
#include "platform/headless/RecordingAudio.h"

namespace {
using B = BOOSTER_TYPE;
constexpr double kFrame = 1.0 / 60.0;
}  // namespace

using BoosterFiring = BoosterFixture;

TEST_F(BoosterFiring, SingleBreakerClearsTheTouchedPieceAlone) {
    PlayWith(LevelBuilder(Checkerboard(5, 5)));
    Bar().ActiveBooster(B::SINGLE_BREAKER);
    const auto before = Pieces();
    const int moves = board().moveLeft;
    Touch(2, 3);
    ASSERT_TRUE(SettleBooster());
    EXPECT_EQ(Gone(before), ". . . . . / . . . . . / . . . x . / . . . . . / . . . . .");
    EXPECT_EQ(board().moveLeft, moves);
    EXPECT_EQ(Stock(B::SINGLE_BREAKER), 0);
}

// On the rainbow piece it first clears a random colour of the level (here the level has only red).
TEST_F(BoosterFiring, SingleBreakerOnTheRainbowPieceClearsAColourFirst) {
    PlayWith(LevelBuilder(Checkerboard(5, 5, {{2, 2, "colorcone"}}))
                 .Set("items", "0,0,0,0,1,0")
                 .Set("items_weight", "0,0,0,0,10,0"));
    ASSERT_EQ(KindAt(2, 2), ITEM_TYPE::ITEM_COLORCONE) << Kinds();
    Bar().ActiveBooster(B::SINGLE_BREAKER);
    const auto before = Pieces();
    Touch(2, 2);
    ASSERT_TRUE(SettleBooster());
    EXPECT_EQ(Gone(before), "x . x . x / . x . x . / x . x . x / . x . x . / x . x . x");
}

struct LineCase {
    const char* what;
    B type;
    int i, j;                        // the touched cell
    int fromI, fromJ, stepI, stepJ;  // the walk
};
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.what; }

class LineBooster : public BoosterFixture, public ::testing::WithParamInterface<LineCase> {};

// One cell every 0.1 s from the first cell of the line, an empty cell taking its step too; the
// cascade starts when the walk has passed all nine cells.
TEST_P(LineBooster, WalksTheLineOneCellEveryTenthOfASecond) {
    const LineCase& c = GetParam();
    // A 9 x 9 board whose middle row and middle column have holes at cells 1, 3 and 6.
    std::string floor;
    for (int i = 0; i < 9; ++i) {
        if (i) floor += " / ";
        for (int j = 0; j < 9; ++j) {
            const bool hole = (i == 4 && (j == 1 || j == 3 || j == 6)) || (j == 4 && (i == 1 || i == 3 || i == 6));
            floor += std::string(j ? " " : "") + (hole ? "_" : "L");
        }
    }
    std::vector<PutCell> holes;
    for (int k : {1, 3, 6}) {
        holes.push_back({4, k, "."});
        holes.push_back({k, 4, "."});
    }
    PlayWith(LevelBuilder(Checkerboard(9, 9, holes)).Floor(floor));
    std::vector<Ref<Item>> line;
    for (int k = 0; k < 9; ++k) line.emplace_back(PieceAt(c.fromI + k * c.stepI, c.fromJ + k * c.stepJ));
    ASSERT_FALSE(line[1]) << "cell 1 of the line is a hole";

    Bar().ActiveBooster(c.type);
    input.Tap(ScreenPoint(c.i, c.j));
    world.RunFrames(1);  // the press: the walk takes its first cell now
    const double fired = world.time();
    ASSERT_EQ(board().boosterRoutinesRunning, 1);
    // "_" a hole, "x" a piece the walk has reached, "o" one it has not.
    auto walk = [&] {
        std::string s;
        for (const Ref<Item>& piece : line) s += !piece.token() ? '_' : (!piece || piece->destroying) ? 'x' : 'o';
        return s;
    };
    world.RunFor(0.35 - kFrame);  // 0.35 s after the press: cells 0 to 3 have had their step
    EXPECT_EQ(walk(), "x_x_oo_oo");
    ASSERT_TRUE(world.RunUntil([&] { return board().boosterRoutinesRunning == 0; }, 5));
    EXPECT_NEAR(world.time() - fired, 0.9, kFrame + 1e-6);
    EXPECT_EQ(walk(), "x_x_xx_xx");
    ASSERT_TRUE(SettleBooster());
    EXPECT_EQ(Stock(c.type), 0);
}

INSTANTIATE_TEST_SUITE_P(Lines, LineBooster,
                         ::testing::Values(LineCase{"row", B::ROW_BREAKER, 4, 5, 4, 0, 0, 1},
                                           LineCase{"column", B::COLUMN_BREAKER, 7, 4, 0, 4, 1, 0}),
                         CaseName<LineCase>);

TEST_F(BoosterFiring, RainbowBreakerClearsTheTouchedColour) {
    PlayWith(LevelBuilder(Checkerboard(4, 4)));
    Bar().ActiveBooster(B::RAINBOW_BREAKER);
    const auto before = Pieces();
    Touch(0, 1);  // yellow
    ASSERT_TRUE(SettleBooster());
    EXPECT_EQ(Gone(before), ". x . x / x . x . / . x . x / x . x .");
    EXPECT_EQ(Stock(B::RAINBOW_BREAKER), 0);
}

struct RefusedCase {
    const char* what;
    B type;
    const char* piece;  // put at (1, 1)
    const char* locks;
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.what; }

class RefusedBooster : public BoosterFixture, public ::testing::WithParamInterface<RefusedCase> {};

// A piece the booster cannot act on: nothing happens, the booster stays armed and is not spent.
TEST_P(RefusedBooster, StaysArmedAndUnspent) {
    const RefusedCase& c = GetParam();
    PlayWith(LevelBuilder(Checkerboard(3, 3, {{1, 1, c.piece}})).Locks(c.locks));
    Bar().ActiveBooster(c.type);
    const auto before = Pieces();
    Touch(1, 1);
    world.RunFor(1.0);
    EXPECT_EQ(Gone(before), ". . . / . . . / . . .");
    EXPECT_TRUE(Armed(c.type));
    EXPECT_FALSE(board().lockSwap);
    EXPECT_EQ(Stock(c.type), 1);
    EXPECT_FALSE(board().ovenTouchItem);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusedBooster,
    ::testing::Values(RefusedCase{"rainbow on a breaker", B::RAINBOW_BREAKER, "green_column", ". . . / . . . / . . ."},
                      RefusedCase{"rainbow on the rainbow piece", B::RAINBOW_BREAKER, "colorcone",
                                  ". . . / . . . / . . ."},
                      RefusedCase{"rainbow on a marshmallow", B::RAINBOW_BREAKER, "M", ". . . / . . . / . . ."},
                      RefusedCase{"single on a toy", B::SINGLE_BREAKER, "collectible_3", ". . . / . . . / . . ."},
                      RefusedCase{"oven on a caged piece", B::OVEN_BREAKER, "B", ". . . / . X . / . . ."}),
    CaseName<RefusedCase>);

// Two pieces at opposite corners change places over the swap time, and the booster is spent.
TEST_F(BoosterFiring, OvenExchangesOppositeCorners) {
    PlayWith(LevelBuilder(Checkerboard(5, 5, {{0, 0, "B"}, {4, 4, "G"}})));
    Item* blue = PieceAt(0, 0);
    Item* green = PieceAt(4, 4);
    Bar().ActiveBooster(B::OVEN_BREAKER);
    Touch(0, 0);
    EXPECT_TRUE(Cell(0, 0)->ovenActive);
    EXPECT_EQ(board().ovenTouchItem.get(), blue);
    Touch(4, 4);
    EXPECT_TRUE(Cell(4, 4)->ovenActive);
    EXPECT_TRUE(board().lockSwap);
    world.RunFor(config->swapTime * 0.5);
    EXPECT_EQ(PieceAt(0, 0), blue) << "still on its way";
    ASSERT_TRUE(SettleBooster());
    EXPECT_EQ(PieceAt(0, 0), green);
    EXPECT_EQ(PieceAt(4, 4), blue);
    EXPECT_EQ(blue->node.get(), Cell(4, 4));
    EXPECT_EQ(blue->gameObject->parent(), Cell(4, 4)->gameObject);
    EXPECT_FALSE(Cell(0, 0)->ovenActive);
    EXPECT_FALSE(Cell(4, 4)->ovenActive);
    EXPECT_FALSE(board().ovenTouchItem);
    EXPECT_EQ(board().booster, B::NONE);
    EXPECT_EQ(Stock(B::OVEN_BREAKER), 0);
    EXPECT_EQ(SavedStock(B::OVEN_BREAKER), 0);
}

// Touching the picked piece again lets it go: still armed, nothing spent.
TEST_F(BoosterFiring, OvenPickTouchedTwiceIsCancelled) {
    PlayWith(LevelBuilder(Checkerboard(3, 3)));
    Bar().ActiveBooster(B::OVEN_BREAKER);
    Touch(1, 1);
    ASSERT_TRUE(Cell(1, 1)->ovenActive);
    world.RunFrames(3);
    Touch(1, 1);
    world.RunFrames(3);
    EXPECT_FALSE(Cell(1, 1)->ovenActive);
    EXPECT_FALSE(board().ovenTouchItem);
    EXPECT_TRUE(Armed(B::OVEN_BREAKER));
    EXPECT_EQ(Stock(B::OVEN_BREAKER), 1);
    EXPECT_FALSE(board().lockSwap);
}

// Disarmed with a piece picked, the oven lets the piece go: no marker stays behind, and the next
// oven starts afresh.
TEST_F(BoosterFiring, DisarmingTheOvenLetsItsPickGo) {
    PlayWith(LevelBuilder(Checkerboard(3, 3)), 30, 2);
    PressButton(BOOSTER_TYPE::OVEN_BREAKER);
    Touch(0, 0);
    ASSERT_TRUE(Cell(0, 0)->ovenActive);
    PressButton(BOOSTER_TYPE::OVEN_BREAKER);
    EXPECT_EQ(board().booster, BOOSTER_TYPE::NONE);
    EXPECT_FALSE(board().ovenTouchItem);
    world.RunFrames(2);
    EXPECT_FALSE(Cell(0, 0)->ovenActive);
    PressButton(BOOSTER_TYPE::OVEN_BREAKER);
    Touch(1, 1);
    EXPECT_TRUE(Cell(1, 1)->ovenActive);
    EXPECT_FALSE(board().lockSwap) << "a fresh pick, not the second piece of the old one";
    EXPECT_EQ(Stock(BOOSTER_TYPE::OVEN_BREAKER), 2);
}

struct SoundCase {
    const char* what;
    BOOSTER_TYPE type;
    const char* clip;
};
void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.what; }

class BoosterSound : public BoosterFixture, public ::testing::WithParamInterface<SoundCase> {
protected:
    void SetUp() override {
        RegisterSounds();
        Sounds::WaitForAll();
        auto recorder = std::make_unique<RecordingAudio>();
        audio = recorder.get();
        Audio::InstallDevice(std::move(recorder));
    }
    int Played(const std::string& clip) const {
        int n = 0;
        for (const auto& shot : audio->shots) n += shot.clip == clip ? 1 : 0;
        return n;
    }
    RecordingAudio* audio = nullptr;
};

// Each booster is heard as it fires, once.
TEST_P(BoosterSound, PlaysAsItFires) {
    const SoundCase& c = GetParam();
    PlayWith(LevelBuilder(Checkerboard(4, 4)));
    Bar().ActiveBooster(c.type);
    EXPECT_EQ(Played(c.clip), 0);
    Touch(1, 1);
    if (c.type == BOOSTER_TYPE::OVEN_BREAKER) Touch(2, 3);
    ASSERT_TRUE(SettleBooster());
    EXPECT_EQ(Played(c.clip), 1);
}

INSTANTIATE_TEST_SUITE_P(Sounds, BoosterSound,
                         ::testing::Values(SoundCase{"single", BOOSTER_TYPE::SINGLE_BREAKER, "singleBooster"},
                                           SoundCase{"row", BOOSTER_TYPE::ROW_BREAKER, "rowBooster"},
                                           SoundCase{"column", BOOSTER_TYPE::COLUMN_BREAKER, "columnBooster"},
                                           SoundCase{"rainbow", BOOSTER_TYPE::RAINBOW_BREAKER, "rainbowBooster"},
                                           SoundCase{"oven", BOOSTER_TYPE::OVEN_BREAKER, "ovenBooster"}),
                         CaseName<SoundCase>);

// The exchange slides both pieces straight to their new cells whenever it starts: the board's
// idle re-check, which drops any piece that is away from its cell, must not pull them back.
TEST_F(BoosterFiring, OvenPiecesSlideStraightToTheirNewCellsWhateverTheMoment) {
    PlayWith(LevelBuilder(Checkerboard(5, 5, {{0, 0, "B"}, {4, 4, "G"}})), 30, 30);
    const Vec3 corner = board().NodeLocalPosition(0, 0), far = board().NodeLocalPosition(4, 4);
    for (int wait = 0; wait < 24; ++wait) {
        Item* a = PieceAt(0, 0);
        Item* b = PieceAt(4, 4);
        Bar().ActiveBooster(BOOSTER_TYPE::OVEN_BREAKER);
        world.RunFrames(wait);
        Touch(0, 0);
        input.Tap(ScreenPoint(4, 4));
        // Each piece only ever comes nearer to where it is going.
        auto gap = [](const Item* p, Vec3 to) {
            const Vec3 at = p->gameObject->localPosition;
            return std::hypot(at.x - to.x, at.y - to.y);
        };
        float gapA = gap(a, far), gapB = gap(b, corner);
        for (int frame = 0; frame < 30; ++frame) {
            world.RunFrames(1);
            ASSERT_LE(gap(a, far), gapA + 1e-4f) << "wait " << wait << ", frame " << frame;
            ASSERT_LE(gap(b, corner), gapB + 1e-4f) << "wait " << wait << ", frame " << frame;
            gapA = gap(a, far);
            gapB = gap(b, corner);
        }
        ASSERT_TRUE(SettleBooster()) << "wait " << wait;
        ASSERT_EQ(PieceAt(4, 4), a) << "wait " << wait;
        ASSERT_EQ(PieceAt(0, 0), b) << "wait " << wait;
        EXPECT_NEAR(gapA, 0, 1e-3) << "wait " << wait;
        EXPECT_NEAR(gapB, 0, 1e-3) << "wait " << wait;
        EXPECT_EQ(board().droppingItems, 0);
    }
}
