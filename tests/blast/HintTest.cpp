// Hints while the player idles: which pieces the search picks and in which order, the shake and
// its repeat; and the dead board: banner, slide, recolouring, and the way out of a board that
// recolouring can never pair.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/BoardFixture.h"
#include "ui/Popup.h"
#include "ui/PopupOpener.h"

namespace {

struct SearchCase {
    const char* what;
    const char* picture;
    const char* locks;
    const char* hint;  // the cells of `hintItems`, in order
};
void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.what; }

constexpr const char* kHintAnimation = "HintAnimation";

}  // namespace

class Hint : public BoardFixture {
protected:
    void SetUp() override { hints = true; }

    std::string HintCells() const {
        std::string cells;
        for (const Ref<Item>& piece : board().hintItems) {
            if (!cells.empty()) cells += " ";
            cells += piece ? std::to_string(piece->node->i) + "," + std::to_string(piece->node->j) : "gone";
        }
        return cells;
    }
    bool Shaking(const Item* piece) { return world.tweens().IsRunning(piece->gameObject, kHintAnimation); }
    // The pieces shaking now, as cells.
    std::string ShakingCells() {
        std::string cells;
        for (int i = 0; i < board().Rows(); ++i)
            for (int j = 0; j < board().Columns(); ++j)
                if (const Item* p = PieceAt(i, j); p && Shaking(p))
                    cells += (cells.empty() ? "" : " ") + std::to_string(i) + "," + std::to_string(j);
        return cells;
    }
};

class HintSearch : public Hint, public ::testing::WithParamInterface<SearchCase> {};

// The search that opens play has found its hint by the time the board takes taps.
TEST_P(HintSearch, FindsTheFirstHintInItsOrder) {
    const SearchCase& c = GetParam();
    Load(LevelBuilder(c.picture).Locks(c.locks));
    EXPECT_EQ(HintCells(), c.hint) << Kinds();
}

INSTANTIATE_TEST_SUITE_P(
    HintSearches, HintSearch,
    ::testing::Values(
        SearchCase{"a cone with a movable neighbour beats breakers and pairs", "blue_row red_column G / colorcone B B",
                   ". . . / . . .", "1,0"},
        SearchCase{"a cone among immovable pieces is passed over", "colorcone toymine_1 G / toymine_1 B B",
                   ". . . / . . .", "1,1 1,2"},
        SearchCase{"two breakers beat a pair and the neighbour comes first", "G blue_row red_column / B B G",
                   ". . . / . . .", "0,2 0,1"},
        SearchCase{"a breaker right of the first beats one below it", "blue_row red_column G / green_bomb B B",
                   ". . . / . . .", "0,1 0,0"},
        SearchCase{"a breaker alone is passed over for the next", "blue_row G red_column / O P green_bomb",
                   ". . . / . . .", "1,2 0,2"},
        SearchCase{"pairs are looked for column by column", "P B B / B G P / B O G", ". . . / . . . / . . .",
                   "1,0 2,0"},
        SearchCase{"the pair below beats the pair to the right", "B B / B G", ". . / . .", "0,0 1,0"},
        SearchCase{"a caged upper piece is found from below", "B O / B G", "X . / . .", "0,0 1,0"},
        SearchCase{"the pair above beats the pair to the right", "B O / B B", "X . / . .", "0,0 1,0"},
        SearchCase{"the pair to the right beats the pair to the left", "B B B / G O P", "X . . / . . .", "0,1 0,2"},
        SearchCase{"a caged left piece is found from the right", "B B O / G O P", "X . . / . . .", "0,1 0,0"}),
    CaseName<SearchCase>);

// Immovable pieces of one colour side by side are no pair: rock candy never joins a group.
TEST_F(Hint, PiecesThatJoinNoGroupMakeNoPair) {
    hints = false;
    Load(LevelBuilder("blue_lego_box blue_lego_box / G B"));
    EXPECT_FALSE(board().GetHintByRainbowItem());
    EXPECT_FALSE(board().GetHintByBreaker());
    EXPECT_FALSE(board().GetHintByColor());
    EXPECT_TRUE(board().hintItems.empty());
}

// After hintDelay the hint shakes for a second and straightens; 1.5 s after the shake began the
// search runs again, and another hintDelay later the shake repeats.
TEST_F(Hint, TheHintShakesAfterTheDelayAndAgainAfterEachSearch) {
    Load(LevelBuilder("B B O / G P G"));
    const double delay = config->hintDelay;
    world.RunFor(delay - 0.1);
    EXPECT_EQ(ShakingCells(), "");
    world.RunFor(0.2);
    EXPECT_EQ(ShakingCells(), "0,0 0,1");
    world.RunFor(1.3);
    EXPECT_EQ(ShakingCells(), "");
    EXPECT_FLOAT_EQ(PieceAt(0, 0)->gameObject->localRotation.z, 0.0f) << "straightened after the shake";
    world.RunFor(delay + 0.2);
    EXPECT_EQ(ShakingCells(), "0,0 0,1");
}

TEST_F(Hint, NoMovesLeftNoHint) {
    Load(LevelBuilder("B B O / G P G").Set("moves", 0));
    world.RunFor(config->hintDelay + 1.0);
    EXPECT_TRUE(board().hintItems.empty());
    EXPECT_EQ(ShakingCells(), "");
    EXPECT_EQ(board().checkHintCall, 1) << "the search stays blocked until play resets it";
}

TEST_F(Hint, OneSearchAndOneDisplayAtATime) {
    Load(LevelBuilder("B B O / G P G"));
    for (int k = 0; k < 5; ++k) board().CheckHint();
    EXPECT_EQ(board().checkHintCall, 0);
    EXPECT_EQ(board().showHintCall, 1) << "the first display waits out its delay";
    EXPECT_EQ(HintCells(), "0,0 0,1");
}

// The colour order is reshuffled on every search, and every order can come up.
TEST_F(Hint, ShuffleReordersInPlace) {
    hints = false;
    Load(LevelBuilder("B G"));
    std::set<std::vector<int>> orders;
    for (int k = 0; k < 200; ++k) {
        std::vector<int> list = {1, 2, 3};
        std::vector<int>& same = board().Shuffle(list);
        EXPECT_EQ(&same, &list);
        std::vector<int> sorted = list;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3}));
        orders.insert(list);
    }
    EXPECT_EQ(orders.size(), 6u);
    for (const std::vector<int>& small : {std::vector<int>{}, std::vector<int>{4}}) {
        std::vector<int> list = small;
        EXPECT_EQ(board().Shuffle(list), small);
    }
}

// ---- The dead board ----

namespace {
constexpr const char* kDeadBoard = "B G B / G B G";

// Word by word, "?" standing for any piece.
bool Like(const std::string& kinds, const std::string& pattern) {
    std::istringstream a(kinds), b(pattern);
    std::string x, y;
    while (true) {
        const bool more = bool(a >> x), morePattern = bool(b >> y);
        if (more != morePattern) return false;
        if (!more) return true;
        if (y != "?" && x != y) return false;
    }
}
}  // namespace

class DeadBoard : public BoardFixture {
protected:
    // The banner and the lose popup as countable scene objects; the banner closes like a popup.
    void WirePopups() {
        Resources::RegisterTemplate("Tests/NoMatchesdPopup", [](SceneObject& o) { o.AddComponent<Popup>(); });
        Resources::RegisterTemplate("Tests/LosePopup", [](SceneObject&) {});
        board().noMatchesPopup = Opener("Tests/NoMatchesdPopup");
        board().losePopup = Opener("Tests/LosePopup");
    }
    bool Open(const char* name) const { return Find(name) != nullptr; }
    // The search, as the idle chain starts it, on a board loaded with hints off: the search that
    // opened play found them off and left its counter raised, as the level flow would reset it.
    void Search() {
        config->showHint = true;
        board().checkHintCall = 0;
        board().CheckHint();
    }
    bool HasPair() const {
        for (int i = 0; i < board().Rows(); ++i)
            for (int j = 0; j < board().Columns(); ++j)
                if (Cell(i, j)->FindMatches(FIND_DIRECTION::NONE, 2).size() >= 2) return true;
        return false;
    }
    // Every plain piece shows the kind of its colour.
    bool KindsMatchColours() const {
        return Count([](const Item& p) { return p.IsCookie() && p.type != Item::GetCookie(p.type); }) == 0 &&
               Count([](const Item& p) { return p.IsCookie() && Item::ColorOfKind(p.type) != p.color; }) == 0;
    }
    float BoardX() const { return board().gameObject->position().x; }
    float VisibleWidth() const { return 2.0f * Camera::main->aspect() * Camera::main->visibleHalfHeight(); }

private:
    PopupOpener* Opener(const char* path) {
        auto* opener = world.CreateObject(path)->AddComponent<PopupOpener>();
        opener->popupPrefab = Resources::Template(path);
        return opener;
    }
};

// Banner for 1.0 s, 0.5 s, slide out over 0.5 s, recolouring, slide back over 0.5 s, a cascade.
TEST_F(DeadBoard, SlidesOutIsRecolouredAndSlidesBack) {
    Load(LevelBuilder(kDeadBoard));
    WirePopups();
    const double t0 = world.time();
    Search();
    EXPECT_EQ(board().state, GAME_STATE::NO_MATCHES_REGENERATING);
    EXPECT_TRUE(board().lockSwap);
    const int decisions = board().decisionsTaken;
    const struct {
        double at;
        bool banner;
        float x;  // as a share of the visible width
        GAME_STATE state;
    } timeline[] = {
        {0.5, true, 0.0f, GAME_STATE::NO_MATCHES_REGENERATING},
        {1.25, true, 0.0f, GAME_STATE::NO_MATCHES_REGENERATING},    // closing
        {1.95, false, -1.0f, GAME_STATE::NO_MATCHES_REGENERATING},  // out of sight
        {2.44, false, 0.0f, GAME_STATE::NO_MATCHES_REGENERATING},   // back, not yet playing
        {2.6, false, 0.0f, GAME_STATE::WAITING_USER_SWAP},
    };
    for (const auto& point : timeline) {
        world.RunFor(t0 + point.at - world.time());
        EXPECT_EQ(Open("NoMatchesdPopup(Clone)"), point.banner) << "at " << point.at;
        EXPECT_NEAR(BoardX() / VisibleWidth(), point.x, 0.02) << "at " << point.at;
        EXPECT_EQ(board().state, point.state) << "at " << point.at;
    }
    EXPECT_TRUE(HasPair()) << Kinds();
    EXPECT_TRUE(KindsMatchColours()) << Kinds();
    ASSERT_TRUE(SettleAfter(decisions, 5)) << "the cascade routine after the sequence takes a decision";
    EXPECT_FALSE(board().lockSwap);
}

// Only movable plain pieces change colour; the rest keep colour and kind.
TEST_F(DeadBoard, RecolouringTouchesOnlyMovablePlainPieces) {
    Load(LevelBuilder("B blue_row M / toymine_1 G yellow_CollectableToy")
             .Locks(". . . / . X .")
             .Set("items", "0,0,1,0,0,0")
             .Set("items_weight", "0,0,10,0,0,0"));
    board().NoMoveRegenerate();
    EXPECT_EQ(Kinds(), "O blue_row M / toymine_1 G yellow_CollectableToy");
    EXPECT_EQ(PieceAt(0, 0)->color, 3);
    EXPECT_EQ(PieceAt(1, 1)->color, 2) << "a caged piece keeps its colour";
}

TEST_F(DeadBoard, WithHintsOffADeadBoardStays) {
    Load(LevelBuilder(kDeadBoard));
    const std::string before = Kinds();
    ASSERT_TRUE(Tap(0, 0));
    world.RunFor(10);
    EXPECT_EQ(board().state, GAME_STATE::WAITING_USER_SWAP);
    EXPECT_EQ(Kinds(), before);
}

// A search that waits for a tap to be resolved must not reshuffle a board whose tap ended play:
// the reshuffle would hand the board back to the player during the bonus play.
TEST_F(DeadBoard, ASearchWaitingForATapLeavesABoardThatLeftPlayAlone) {
    Load(LevelBuilder(kDeadBoard));
    WirePopups();
    board().lockSwap = true;  // a tap being resolved
    Search();
    world.RunFor(0.3);
    board().state = GAME_STATE::OPENING_POPUP;  // the tap met the targets
    board().lockSwap = false;
    world.RunFor(3);
    EXPECT_EQ(board().state, GAME_STATE::OPENING_POPUP);
    EXPECT_FALSE(Open("NoMatchesdPopup(Clone)"));

    board().state = GAME_STATE::WAITING_USER_SWAP;  // back in play, the search goes on
    EXPECT_TRUE(world.RunUntil([&] { return board().state == GAME_STATE::NO_MATCHES_REGENERATING; }, 1));
}

// Recolouring is given a bounded number of tries; then a movable plain piece takes the colour of a
// neighbour that joins groups, a movable plain one first; a board where no such neighbour exists
// can never hold a pair, and the level ends as lost.
struct MendCase {
    const char* what;
    const char* picture;
    const char* locks;
    int recolourings;
    const char* after;  // the pieces once the sequence is over
    GAME_STATE state;
};
void PrintTo(const MendCase& c, std::ostream* os) { *os << c.what; }

class DeadBoardMend : public DeadBoard, public ::testing::WithParamInterface<MendCase> {};

TEST_P(DeadBoardMend, ABoardRecolouringCannotPairStillEnds) {
    const MendCase& c = GetParam();
    Load(LevelBuilder(c.picture).Locks(c.locks).Set("items", "1,1,0,0,0,0").Set("items_weight", "10,10,0,0,0,0"));
    WirePopups();
    board().recolouringsBeforeForging = c.recolourings;
    Search();
    ASSERT_TRUE(world.RunUntil([&] { return board().state != GAME_STATE::NO_MATCHES_REGENERATING; }, 10))
        << "the sequence never ended";
    EXPECT_EQ(board().state, c.state);
    EXPECT_TRUE(Like(Kinds(), c.after)) << Kinds();
    EXPECT_EQ(Open("LosePopup(Clone)"), c.state == GAME_STATE::OPENING_POPUP);
    if (c.state == GAME_STATE::WAITING_USER_SWAP) {
        EXPECT_TRUE(HasPair());
    }
}

INSTANTIATE_TEST_SUITE_P(
    DeadBoardMends, DeadBoardMend,
    ::testing::Values(MendCase{"a plain piece takes its plain neighbours colour", "B G", ". .", 0, "G G",
                               GAME_STATE::WAITING_USER_SWAP},
                      MendCase{"a plain piece takes a caged neighbours colour", "B G", ". X", 0, "G G",
                               GAME_STATE::WAITING_USER_SWAP},
                      MendCase{"a plain neighbour is preferred to another kind", "P blue_CollectableToy / G O",
                               ". . / . .", 0, "G blue_CollectableToy / G O", GAME_STATE::WAITING_USER_SWAP},
                      MendCase{"a plain piece takes a gingerbread neighbours colour",
                               "B green_CollectableToy / toymine_1 toymine_1", ". . / . .", 0,
                               "G green_CollectableToy / toymine_1 toymine_1", GAME_STATE::WAITING_USER_SWAP},
                      MendCase{"no two pieces can ever pair so the level is lost", "B toymine_1 G", ". . .", 10,
                               "? toymine_1 ?", GAME_STATE::OPENING_POPUP},
                      MendCase{"pieces of colours the level never draws cannot pair either", "B yellow_CollectableToy",
                               ". .", 10, "? yellow_CollectableToy", GAME_STATE::OPENING_POPUP}),
    CaseName<MendCase>);
