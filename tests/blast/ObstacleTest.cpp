// Obstacles on a real board: what a neighbour's destruction hits and in which order, layers of
// toy mines and waffles, cages taking the hit for their piece, gingerbread generation, and the
// effects obstacles leave as they go.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "support/BoardFixture.h"

namespace {

// One colour only, so every refill is blue and a tapped pair comes back as a pair.
LevelBuilder BlueOnly(const char* picture) {
    return LevelBuilder(picture).Set("items", "1,0,0,0,0,0").Set("items_weight", "10,0,0,0,0,0");
}

// Obstacles hit are counted as they start going; each count sends a flight from the obstacle.
LevelBuilder CountingObstacles(const char* picture) {
    return LevelBuilder(picture).Set("target_1", "3,10").Set("target_2", "12,10").Set("target_3", "13,10");
}

struct HitCase {
    const char* what;
    const char* picture;
    int i, j;          // the piece destroyed
    const char* hits;  // the obstacles hit, in order: flight kind and cell
};
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.what; }

}  // namespace

class Obstacle : public BoardFixture {
protected:
    // The obstacles that start going over `seconds`, in the order they start, but for the piece in
    // `skip`: the kind of their flight and the cell it leaves from.
    std::string HitsOver(double seconds, const std::string& skip) {
        std::vector<const SceneObject*> seen;
        std::string hits;
        const double end = world.time() + seconds;
        while (world.time() < end) {
            world.Step();
            for (const auto& root : world.roots()) {
                const SceneObject* o = root.get();
                if (o->name.rfind("Flying ", 0) != 0 || std::find(seen.begin(), seen.end(), o) != seen.end()) continue;
                seen.push_back(o);
                if (CellOf(o->position()) == skip) continue;
                hits += (hits.empty() ? "" : "; ") + o->name.substr(7) + " " + CellOf(o->position());
            }
        }
        return hits;
    }
    std::string CellOf(Vec3 at) const {
        for (int i = 0; i < board().Rows(); ++i)
            for (int j = 0; j < board().Columns(); ++j) {
                const Vec3 c = board().gameObject->TransformPoint(board().NodeLocalPosition(i, j));
                if (std::abs(c.x - at.x) < 0.2f && std::abs(c.y - at.y) < 0.2f)
                    return std::to_string(i) + "," + std::to_string(j);
            }
        return "?";
    }
    int Gingerbread() const {
        return Count([](const Item& p) { return p.IsGingerbread(); });
    }
};

class ObstacleHit : public Obstacle, public ::testing::WithParamInterface<HitCase> {};

TEST_P(ObstacleHit, ANeighboursDestructionHitsTheObstaclesBesideIt) {
    const HitCase& c = GetParam();
    Load(CountingObstacles(c.picture));
    PieceAt(c.i, c.j)->Destroy(false);
    EXPECT_EQ(HitsOver(0.5, std::to_string(c.i) + "," + std::to_string(c.j)), c.hits) << Kinds();
}

INSTANTIATE_TEST_SUITE_P(
    ObstacleHits, ObstacleHit,
    ::testing::Values(HitCase{"marshmallow above and toy mine left both go marshmallow first",
                              "G M P / toymine_2 B Y / Y O G", 1, 1, "Marshmallow 0,1; Chocolate 1,0"},
                      HitCase{"marshmallows around go above right below left", "G M P / M B M / Y M G", 1, 1,
                              "Marshmallow 0,1; Marshmallow 1,2; Marshmallow 2,1; Marshmallow 1,0"},
                      HitCase{"marshmallows then mines then rock candy whatever their places",
                              ". toymine_1 . / blue_lego_box B M / . M .", 1, 1,
                              "Marshmallow 1,2; Marshmallow 2,1; Chocolate 0,1; Rock Candy 1,0"},
                      HitCase{"rock candy of the destroyed colour goes", "B green_lego_box / blue_lego_box G", 0, 0,
                              "Rock Candy 1,0"},
                      HitCase{"rock candy of another colour stays", "G blue_lego_box / P O", 0, 0, ""},
                      HitCase{"a destroyed gingerbread hits nothing", "blue_CollectableToy M / toymine_3 O", 0, 0, ""},
                      HitCase{"a destroyed marshmallow hits nothing", "M M / toymine_3 O", 0, 0, ""},
                      HitCase{"a destroyed toy mine hits nothing", "toymine_1 M / toymine_3 O", 0, 0, ""},
                      HitCase{"a destroyed rock candy hits nothing", "blue_lego_box M / blue_lego_box O", 0, 0, ""}),
    CaseName<HitCase>);

// A hit on a piece already going is ignored: both neighbours of the mine go in the same frame.
TEST_F(Obstacle, AMineBetweenTwoPiecesGoingAtOnceLosesOneLayer) {
    Load(LevelBuilder("B toymine_4 B / O P G"));
    PieceAt(0, 0)->Destroy(false);
    PieceAt(0, 2)->Destroy(false);
    world.RunFor(1.0);
    EXPECT_EQ(KindAt(0, 1), ITEM_TYPE::MINE_3_LAYER);
}

// During the bonus play the conversions leave obstacles alone; an explosion still reaches them.
TEST_F(Obstacle, InTheBonusPlayOnlyExplosionsReachObstacles) {
    Load(LevelBuilder("toymine_4 B / toymine_4 blue_row"));
    board().state = GAME_STATE::PRE_WIN_AUTO_PLAYING;
    PieceAt(0, 1)->Destroy(false);
    world.RunFor(1.0);
    EXPECT_EQ(KindAt(0, 0), ITEM_TYPE::MINE_4_LAYER) << "beside a destroyed piece";
    PieceAt(1, 1)->effect = BREAKER_EFFECT::ROW_EFFECT;
    PieceAt(1, 1)->Destroy(false);
    world.RunFor(1.0);
    EXPECT_EQ(KindAt(1, 0), ITEM_TYPE::MINE_3_LAYER) << "in the row the breaker clears";
}

// Four pairs cleared beside it: a layer each, counted each time, then the cell is free.
TEST_F(Obstacle, AFourLayerMineGoesDownOneLayerPerClearedGroup) {
    Load(BlueOnly("B B toymine_4").Set("target_1", "12,10"));
    const struct {
        ITEM_TYPE left;
        int targetLeft;
    } after[] = {{ITEM_TYPE::MINE_3_LAYER, 9},
                 {ITEM_TYPE::MINE_2_LAYER, 8},
                 {ITEM_TYPE::MINE_1_LAYER, 7},
                 {ITEM_TYPE::BlueBox, 6}};
    for (const auto& step : after) {
        ASSERT_TRUE(Tap(0, 0));
        EXPECT_EQ(KindAt(0, 2), step.left) << Kinds();
        EXPECT_EQ(board().target1Left, step.targetLeft);
    }
}

// The cage breaks and is counted; its piece stays uncounted, hits nothing, keeps its waffle, and
// is cleared with a group on a later move.
TEST_F(Obstacle, ACageTakesTheHitAndItsPieceGoesLater) {
    Load(BlueOnly("M B B").Locks(". X .").Waffles(". 2 .").Set("target_1", "9,5").Set("target_2", "2,10,1"));
    const Ref<Item> caged = PieceAt(0, 1), marshmallow = PieceAt(0, 0);
    ASSERT_TRUE(Tap(0, 2));
    EXPECT_TRUE(caged) << "the piece stays";
    EXPECT_FALSE(Cell(0, 1)->cage);
    EXPECT_EQ(board().target1Left, 4) << "the cage is counted";
    EXPECT_EQ(board().target2Left, 9) << "only the piece that went is counted";
    EXPECT_TRUE(marshmallow) << "a cage breaking hits no neighbour";
    ASSERT_TRUE(Cell(0, 1)->waffle);
    EXPECT_EQ(Cell(0, 1)->waffle->type, WAFFLE_TYPE::WAFFLE_2);
    EXPECT_TRUE(caged->Movable());
    ASSERT_TRUE(Tap(0, 2));
    EXPECT_FALSE(caged) << "free of its cage, the piece goes with its group";
    EXPECT_FALSE(marshmallow) << "and now its destruction hits the marshmallow";
}

// Three plain pieces destroyed on it peel three layers, each counted; obstacles peel none.
TEST_F(Obstacle, AWaffleLosesALayerPerPlainPieceDestroyedOnIt) {
    Load(BlueOnly("B B").Waffles("3 .").Set("target_1", "4,10"));
    const struct {
        bool present;
        WAFFLE_TYPE type;
        int targetLeft;
    } after[] = {{true, WAFFLE_TYPE::WAFFLE_2, 9}, {true, WAFFLE_TYPE::WAFFLE_1, 8}, {false, WAFFLE_TYPE::NONE, 7}};
    for (const auto& step : after) {
        ASSERT_TRUE(Tap(0, 1));
        ASSERT_EQ(bool(Cell(0, 0)->waffle), step.present);
        if (step.present) {
            EXPECT_EQ(Cell(0, 0)->waffle->type, step.type);
        }
        EXPECT_EQ(board().target1Left, step.targetLeft);
    }
}

TEST_F(Obstacle, AnObstacleGoingLeavesTheWaffleUnderIt) {
    Load(LevelBuilder("M B B / O P G").Waffles("1 . . / . . .").Set("target_1", "4,10"));
    ASSERT_TRUE(Tap(0, 1));
    EXPECT_EQ(Count([](const Item& p) { return p.IsMarshmallow(); }), 0) << "the marshmallow was hit";
    ASSERT_TRUE(Cell(0, 0)->waffle);
    EXPECT_EQ(board().target1Left, 10);
}

// ---- Gingerbread ----

struct UpperCase {
    const char* what;
    const char* picture;
    const char* floor;
    int i;               // the cell asked about, in column 0
    const char* answer;  // the kind found, "." for none
};
void PrintTo(const UpperCase& c, std::ostream* os) { *os << c.what; }

class ObstacleUpper : public Obstacle, public ::testing::WithParamInterface<UpperCase> {};

TEST_P(ObstacleUpper, GetUpperItemLooksUpPastCellsWithoutAFloor) {
    const UpperCase& c = GetParam();
    Load(LevelBuilder(c.picture).Floor(c.floor));
    const Item* upper = board().GetUpperItem(Cell(c.i, 0));
    EXPECT_EQ(upper ? board_fixture::KindWord(upper->type) : std::string("."), c.answer);
}

INSTANTIATE_TEST_SUITE_P(
    ObstacleUppers, ObstacleUpper,
    ::testing::Values(UpperCase{"the movable piece right above", "R / B", "L / L", 1, "R"},
                      UpperCase{"an immovable piece above gives the cell itself", "toymine_1 / B", "L / L", 1, "B"},
                      UpperCase{"a pass through cell is stepped over", "R / . / B", "L / = / L", 2, "R"},
                      UpperCase{"a cell without floor is stepped over", "R / . / B", "L / _ / L", 2, "R"},
                      UpperCase{"past a gap an immovable piece gives the cell below it", "toymine_1 / . / B",
                                "L / = / L", 2, "."},
                      UpperCase{"the top row has nothing above", "B / R", "L / L", 0, "."}),
    CaseName<UpperCase>);

namespace {
// A gingerbread target with yellow gingerbread appearing in the columns listed.
LevelBuilder GingerbreadLevel(const char* picture, const char* columns) {
    return LevelBuilder(picture)
        .Set("target_1", "11,5")
        .Set("rocket", "0,0,0,0,0,1")
        .Set("rocket_weight", "0,0,0,0,0,10")
        .Set("rocket_max", "3")
        .Set("rocket_maker", columns);
}
// No groups: every tap is a lone piece, and nothing but gingerbread generation changes the board.
constexpr const char* kLoneTwoByThree = "B G / G B / B G";
}  // namespace

// However long the player idles, one piece per move turns into gingerbread.
TEST_F(Obstacle, AtMostOneGingerbreadAppearsPerMove) {
    Load(GingerbreadLevel(kLoneTwoByThree, "0"));
    ASSERT_TRUE(Tap(0, 0));
    world.RunFor(10);
    EXPECT_EQ(Gingerbread(), 1) << Kinds();
    EXPECT_EQ(KindAt(2, 0), ITEM_TYPE::ROCKET_6);
    EXPECT_EQ(PieceAt(2, 0)->color, 6);
    EXPECT_TRUE(board().generatingGingerbread);
}

TEST_F(Obstacle, NoGingerbreadAppearsDirectlyUnderAnother) {
    Load(GingerbreadLevel("B G / yellow_CollectableToy B / B G", "0"));
    ASSERT_TRUE(Tap(0, 1));
    world.RunFor(10);
    EXPECT_EQ(Gingerbread(), 1) << Kinds();
    EXPECT_EQ(KindAt(2, 0), ITEM_TYPE::BlueBox);
    EXPECT_TRUE(board().generatingGingerbread) << "the attempt still used up this move's gingerbread";
}

TEST_F(Obstacle, WhateverStandsInTheChosenCellBecomesGingerbread) {
    Load(GingerbreadLevel("B G / toymine_3 B", "0"));
    // The coin toss skips at most two attempts in a row.
    bool made = false;
    for (int attempt = 0; attempt < 3 && !made; ++attempt) {
        made = board().GenerateGingerbread();
        if (!made) {
            ASSERT_FALSE(board().generatingGingerbread) << "a skipped attempt uses nothing up";
        }
    }
    ASSERT_TRUE(made) << "no gingerbread in three attempts";
    EXPECT_EQ(KindAt(1, 0), ITEM_TYPE::ROCKET_6);
    EXPECT_TRUE(PieceAt(1, 0)->Movable());
}

// A coin toss may skip an attempt, never three in a row.
TEST_F(Obstacle, GingerbreadIsSkippedAtMostTwiceInARow) {
    Load(GingerbreadLevel(kLoneTwoByThree, "0,1"));
    for (int trial = 0; trial < 30; ++trial) {
        board().generatingGingerbread = false;  // as a tap does
        int attempts = 1;
        while (!board().GenerateGingerbread() && attempts <= 3) ++attempts;
        EXPECT_LE(attempts, 3) << "trial " << trial;
    }
}

struct GateCase {
    const char* what;
    const char* target;
    const char* rocketMax;
    bool generating;
};
void PrintTo(const GateCase& c, std::ostream* os) { *os << c.what; }

class ObstacleGate : public Obstacle, public ::testing::WithParamInterface<GateCase> {};

TEST_P(ObstacleGate, NoGingerbreadWhen) {
    const GateCase& c = GetParam();
    Load(GingerbreadLevel("B G / yellow_CollectableToy B / G B", "1")
             .Set("target_1", c.target)
             .Set("rocket_max", c.rocketMax));
    board().generatingGingerbread = c.generating;
    for (int attempt = 0; attempt < 5; ++attempt) EXPECT_FALSE(board().GenerateGingerbread());
    EXPECT_EQ(Gingerbread(), 1);
}

INSTANTIATE_TEST_SUITE_P(ObstacleGates, ObstacleGate,
                         ::testing::Values(GateCase{"no gingerbread target", "1,1000", "3", false},
                                           GateCase{"the gingerbread target is met", "11,0", "3", false},
                                           GateCase{"the board holds the most it may", "11,5", "1", false},
                                           GateCase{"this move already had its gingerbread", "11,5", "3", true}),
                         CaseName<GateCase>);

// ---- The effects obstacles leave ----

struct EffectCase {
    const char* what;
    const char* piece;
    std::string (*effect)();
    const char* locks = ". .";
};
void PrintTo(const EffectCase& c, std::ostream* os) { *os << c.what; }

class ObstacleEffect : public Obstacle, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(ObstacleEffect, AnObstacleGoingLeavesItsEffect) {
    const EffectCase& c = GetParam();
    Load(LevelBuilder(std::string(c.piece) + " O").Locks(c.locks));
    PieceAt(0, 0)->Destroy(false);
    world.RunFor(0.1);
    EXPECT_EQ(ParticlePool::current->pooledCount(c.effect()), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    ObstacleEffects, ObstacleEffect,
    ::testing::Values(EffectCase{"marshmallow", "M", &Configuration::BreakableExplosion},
                      EffectCase{"toy mine", "toymine_2", &Configuration::MineExplosion},
                      EffectCase{"green gingerbread", "green_CollectableToy", &Configuration::GreenBoxExplosion},
                      EffectCase{"purple rock candy", "purple_lego_box", &Configuration::PurpleCookieExplosion},
                      EffectCase{"a cage, in its pieces colour", "R", &Configuration::RedCookieExplosion, "X ."}),
    CaseName<EffectCase>);
