// Counting against the level's targets in the level scene: which slot a unit counts for, the
// flights to the target panel, the panel's labels and ticks, and collectibles taken at exits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/Text.h"
#include "play/UITarget.h"
#include "support/BoardFixture.h"

namespace {

// The members that make up one target slot, as pointers to members, so that one function can read
// whichever slot it is asked for. The first three belong to the panel, left to the board.
struct Slot {
    Ref<Image> UITarget::*icon;
    Ref<Text> UITarget::*amount;
    Ref<Image> UITarget::*tick;
    int itemGrid::*left;
};
// Must stay in slot order: Shown takes a slot from 1 to 4 and reads the entry at slot - 1.
const Slot kSlots[] = {
    {&UITarget::target1, &UITarget::target1Amount, &UITarget::target1Tick, &itemGrid::target1Left},
    {&UITarget::target2, &UITarget::target2Amount, &UITarget::target2Tick, &itemGrid::target2Left},
    {&UITarget::target3, &UITarget::target3Amount, &UITarget::target3Tick, &itemGrid::target3Left},
    {&UITarget::target4, &UITarget::target4Amount, &UITarget::target4Tick, &itemGrid::target4Left},
};

class Targets : public BoardFixture {
protected:
    UITarget& panel() const { return *board().UITarget; }
    // What the panel shows for a slot: "-" when hidden, "tick" when done, else the amount.
    std::string Shown(int slot) const {
        const Slot& s = kSlots[slot - 1];
        const Image& icon = *(panel().*s.icon);
        // activeInHierarchy also covers a hidden panel, which hides its icons with it. The tick is
        // asked before the amount because a done slot counts as "tick" whatever its label still
        // says.
        if (!icon.gameObject->activeInHierarchy()) return "-";
        if ((panel().*s.tick)->gameObject->activeSelf()) return "tick";
        return (panel().*s.amount)->text;
    }
    std::vector<std::string> Panel() const { return {Shown(1), Shown(2), Shown(3), Shown(4)}; }
    std::vector<int> Left() const {
        return {board().target1Left, board().target2Left, board().target3Left, board().target4Left};
    }
    // Looks among the world's root objects, not among their children. The pointers are plain ones
    // and hold until an object is destroyed, so a caller that steps the world must watch the
    // flights through Ref.
    std::vector<SceneObject*> Flights(const std::string& name) const {
        std::vector<SceneObject*> found;
        for (const auto& root : world.roots())
            if (root->name == name) found.push_back(root.get());
        return found;
    }
};

// One tap on one board. A target reads kind, amount and, where the kind needs it, which colour or
// toy: "2,5,5" is five red pieces. left and panel hold slots 1 to 4 in order; locks stays null for
// a board without cages.
struct CountCase {
    const char* what;
    const char* pieces;
    std::vector<std::pair<const char*, const char*>> targets;  // property, value
    int i, j;                                                  // the tap
    std::vector<int> left;
    std::vector<std::string> panel;
    const char* locks = nullptr;
};
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.what; }
class TargetCount : public Targets, public ::testing::WithParamInterface<CountCase> {};

}  // namespace

TEST_P(TargetCount, EachUnitCountsOnceForTheFirstSlotThatWantsIt) {
    const CountCase& c = GetParam();
    LevelBuilder level(c.pieces);
    for (const auto& [property, value] : c.targets) level.Set(property, value);
    if (c.locks) level.Locks(c.locks);
    Play(level);
    ASSERT_TRUE(Tap(c.i, c.j));
    EXPECT_EQ(Left(), c.left);
    EXPECT_EQ(Panel(), c.panel) << "the labels have caught up once the move has settled";
    // No flight may still be under way, or the labels compared above could lag behind the counts.
    EXPECT_EQ(board().flyingItems, 0);
}

// A unit goes to one slot. Of two reds wanted by slots of 1 and 5, one goes to slot 1 and the
// other to slot 2, leaving 0 and 4. The tapped breaker fills its own slot, while the R and G of
// its column take 3 to 2 and 2 to 1. With a cage on one red of the pair, the cage takes 1 to 0 and
// the free red 2 to 1. In the score slot the pair's 20 points take 1000 to 980.
INSTANTIATE_TEST_SUITE_P(
    TargetCounts, TargetCount,
    ::testing::Values(CountCase{"a red pair for a red target",
                                "R R G / Y B Y",
                                {{"target_1", "2,5,5"}},
                                0,
                                0,
                                {3, 0, 0, 0},
                                {"3", "-", "-", "-"}},
                      CountCase{"a red pair for a green target",
                                "R R G / Y B Y",
                                {{"target_1", "2,5,2"}},
                                0,
                                0,
                                {5, 0, 0, 0},
                                {"5", "-", "-", "-"}},
                      CountCase{"a red pair for two red slots, the first of one",
                                "R R G / Y B Y",
                                {{"target_1", "2,1,5"}, {"target_2", "2,5,5"}},
                                0,
                                0,
                                {0, 4, 0, 0},
                                {"tick", "4", "-", "-"}},
                      CountCase{"a slot that is done is passed over for a later one",
                                "R R G / Y B Y",
                                {{"target_1", "2,1,5"}, {"target_2", "3,2"}, {"target_3", "2,3,5"}},
                                0,
                                0,
                                {0, 2, 2, 0},
                                {"tick", "2", "2", "-"}},
                      CountCase{"a tapped column breaker and the pieces of its column",
                                "R G R / Y blue_column Y / G R G",
                                {{"target_1", "6,1"}, {"target_2", "2,3,5"}, {"target_3", "2,2,2"}},
                                1,
                                1,
                                {0, 2, 1, 0},
                                {"tick", "2", "1", "-"}},
                      CountCase{"a broken cage counts, its piece not yet",
                                "R R G / Y B Y",
                                {{"target_1", "9,1"}, {"target_2", "2,2,5"}},
                                0,
                                1,
                                {0, 1, 0, 0},
                                {"tick", "1", "-", "-"},
                                "X . . / . . ."},
                      CountCase{"points are no unit: a score slot is not shown",
                                "R R G / Y B Y",
                                {{"target_1", "1,1000"}, {"target_4", "2,4,5"}},
                                0,
                                0,
                                {980, 0, 0, 2},
                                {"-", "-", "-", "2"}}),
    CaseName<CountCase>);

// A pair gives two flights that start together: the first alone flies 0.4 x 2.25 s, the second,
// one flight later, 0.4 x 2.5 s. The counter drops at once, the label when each flight lands.
TEST_F(Targets, CountedPiecesFlyFromTheBoardToTheirIcon) {
    Play(LevelBuilder("R R G / Y B Y").Set("target_1", "2,5,5"));
    // Taken before the press, as the pieces are destroyed by it and their places could not be read
    // afterwards.
    const Vec3 from[] = {PieceAt(0, 0)->gameObject->position(), PieceAt(0, 1)->gameObject->position()};
    const Vec3 icon = UiWorldPoint(panel().target1->gameObject);
    // Press and not Tap: Tap would run on until the move has settled, when both flights are over.
    Press(0, 0);
    ASSERT_TRUE(world.RunUntil([&] { return Flights("Flying Cookie").size() == 2; }, 1.0));
    const double launched = world.time();
    EXPECT_EQ(board().target1Left, 3);
    EXPECT_EQ(board().flyingItems, 2);
    std::vector<SceneObject*> flights = Flights("Flying Cookie");
    for (size_t k = 0; k < flights.size(); ++k) {
        const auto* sprite = flights[k]->GetComponent<SpriteRenderer>();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->sortingLayerName, "On Top UI");
        EXPECT_EQ(sprite->sprite.path, "sprites/redbox.svg");
        EXPECT_NEAR(flights[k]->position().x, from[k].x, 1e-4);
        EXPECT_NEAR(flights[k]->position().y, from[k].y, 1e-4);
    }

    std::vector<Vec3> last(2);
    std::vector<double> landed(2, 0);
    std::vector<std::string> labels;
    // A Ref turns empty when its object is destroyed, which is how a landing is noticed below; the
    // plain pointers in flights must not be used from then on.
    std::vector<Ref<SceneObject>> watched(flights.begin(), flights.end());
    // The limit of 3 s ends the loop if a flight does not land; its entry in landed then stays 0
    // and the checks below fail.
    while ((watched[0] || watched[1]) && world.time() < launched + 3) {
        // The place is kept before the step, because a flight that lands during the step is gone
        // after it. So last ends as the place where each flight was last seen.
        for (size_t k = 0; k < 2; ++k)
            if (watched[k]) last[k] = watched[k]->position();
        world.Step();
        for (size_t k = 0; k < 2; ++k)
            if (!watched[k] && landed[k] == 0) {
                landed[k] = world.time() - launched;
                // Read in the very frame of the landing, so the labels list what each flight did:
                // 5 to 4, then 4 to 3, although target1Left has been 3 since the launch.
                labels.push_back(Shown(1));
            }
    }
    EXPECT_NEAR(landed[0], 0.9, 0.05);
    EXPECT_NEAR(landed[1], 1.0, 0.05);
    EXPECT_EQ(labels, (std::vector<std::string>{"4", "3"}));
    for (const Vec3& end : last) {
        EXPECT_NEAR(end.x, icon.x, 1e-3);
        EXPECT_NEAR(end.y, icon.y, 1e-3);
    }
    EXPECT_EQ(board().flyingItems, 0);
}

namespace {
struct PanelCase {
    const char* what;
    const char* target;
    const char* sprite;  // "": the slot is hidden
    float scale;
};
void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.what; }
class PanelSetUp : public Targets, public ::testing::WithParamInterface<PanelCase> {};
}  // namespace

TEST_P(PanelSetUp, ShowsEachTargetWithItsPictureAndAmount) {
    const PanelCase& c = GetParam();
    Play(LevelBuilder("R G R / Y B Y").Set("target_1", c.target));
    // Slot 1 is the sole target here, so the panel as a whole is hidden exactly when that slot has
    // no picture.
    EXPECT_EQ(panel().gameObject->activeSelf(), *c.sprite != '\0') << "a panel with nothing to show is hidden";
    if (!*c.sprite) {
        EXPECT_EQ(Shown(1), "-");
        return;
    }
    EXPECT_EQ(panel().target1->sprite.path, c.sprite);
    EXPECT_FLOAT_EQ(panel().target1->gameObject->localScale.x, c.scale);
    EXPECT_EQ(Shown(1), "7");
}

// The cases that show a picture ask for 7, so the amount can be compared in one place. The third
// number picks the picture: colour 3 gives the orange box, toy 12 gives toy_12. Points and an
// empty target hide the slot.
INSTANTIATE_TEST_SUITE_P(PanelSetUps, PanelSetUp,
                         ::testing::Values(PanelCase{"a colour", "2,7,3", "sprites/orangebox.svg", 1.0f},
                                           PanelCase{"marshmallows", "3,7", "sprites/breakable.svg", 1.0f},
                                           PanelCase{"waffles", "4,7", "sprites/waffle_1.svg", 0.75f},
                                           PanelCase{"a collectible", "5,7,12", "sprites/toy_12.svg", 1.0f},
                                           PanelCase{"cages", "9,7", "sprites/cage.svg", 0.75f},
                                           PanelCase{"colour cones", "10,7", "sprites/colorcone.svg", 1.0f},
                                           PanelCase{"points", "1,7", "", 0}, PanelCase{"nothing", "0", "", 0}),
                         CaseName<PanelCase>);

namespace {
// Two exits at the bottom; a toy of colour 1 stands in each.
LevelBuilder ToysAtExits(const char* target) {
    return LevelBuilder("R G R / collectible_1 B collectible_1")
        .Set("target_1", target)
        .Set("collectible_signs", "0,2");
}
}  // namespace

// One toy per cascade routine: the tap's routine takes one, the idle chain's next routine the other.
TEST_F(Targets, ToysAtExitsAreTakenOnePerRoutine) {
    Play(ToysAtExits("5,2,1"));
    const int decisions = board().decisionsTaken;
    // Tapped through the input and not through Tap, which would settle the board and leave no
    // moment between the two toys to look at.
    input.Tap(ScreenPoint(0, 1));
    ASSERT_TRUE(world.RunUntil([&] { return board().target1Left == 1; }, 2.0));
    EXPECT_EQ(board().decisionsTaken, decisions) << "the first toy goes in the tap's own routine";
    ASSERT_TRUE(world.RunUntil([&] { return board().target1Left == 0; }, 3.0));
    EXPECT_GT(board().decisionsTaken, decisions) << "the second waits for a later routine";
    ASSERT_TRUE(SettleAfter(decisions));
    EXPECT_EQ(Count([](const Item& p) { return p.IsCollectible(); }), 0);
    EXPECT_EQ(Shown(1), "tick");
}

TEST_F(Targets, AToyNoSlotWantsStaysAtItsExit) {
    Play(ToysAtExits("5,2,3"));
    ASSERT_TRUE(Tap(0, 1));
    // Gives later routines time to run: in the test above, where the toys are wanted, the second
    // one must go within a wait as long as this.
    world.RunFor(3.0);
    EXPECT_EQ(Count([](const Item& p) { return p.IsCollectible(); }), 2);
    EXPECT_EQ(board().target1Left, 2);
}
