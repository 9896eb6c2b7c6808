// The cascade routine around a move: the idle chain that keeps the board re-checking itself, and
// overlapping routines meeting at the end-of-move decision (its outcomes are the level flow's).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/BoardFixture.h"
#include "ui/PopupOpener.h"

namespace {}  // namespace

class Cascade : public BoardFixture {
protected:
    // Result popups that can be counted: openers of plain templates.
    void WireResultPopups() {
        Resources::RegisterTemplate("Tests/WinPopup", [](SceneObject&) {});
        Resources::RegisterTemplate("Tests/LosePopup", [](SceneObject&) {});
        board().winPopup = Opener("Tests/WinPopup");
        board().losePopup = Opener("Tests/LosePopup");
    }
    int Open(const std::string& name) const {
        return static_cast<int>(std::count_if(world.roots().begin(), world.roots().end(),
                                              [&](const auto& root) { return root->name == name; }));
    }
    // The most cascade routines alive at any frame end over `seconds`.
    int MostRoutinesAlive(double seconds) {
        int most = board().matching;
        const double end = world.time() + seconds;
        while (world.time() < end) {
            world.Step();
            most = std::max(most, board().matching);
        }
        return most;
    }

private:
    PopupOpener* Opener(const char* path) {
        auto* opener = world.CreateObject(path)->AddComponent<PopupOpener>();
        opener->popupPrefab = Resources::Template(path);
        return opener;
    }
};

// While the player is idle one routine is alive at a time, and a fresh one takes the decision
// every swapTime + 0.2 s plus the few frames its polls take.
TEST_F(Cascade, TheIdleChainRechecksTheBoardWhileThePlayerWaits) {
    Load(LevelBuilder("R G R / Y B Y"));  // no group: the tap clears nothing
    ASSERT_TRUE(Tap(0, 0));
    const int decisions = board().decisionsTaken;
    const double period = config->swapTime + 0.2;
    EXPECT_EQ(MostRoutinesAlive(10 * period), 1);
    const int taken = board().decisionsTaken - decisions;
    EXPECT_LE(taken, 10);
    EXPECT_GE(taken, 8);
}

// A tapped column breaker starts two routines in the same frame. They reach the decision together:
// the first ends there and only the second decides.
TEST_F(Cascade, TwoRoutinesMeetingAtTheDecisionTakeItOnce) {
    Load(LevelBuilder("R G R / Y blue_column Y").Set("moves", 1));
    WireResultPopups();
    Press(1, 1);
    EXPECT_EQ(MostRoutinesAlive(0.1), 2);
    ASSERT_TRUE(SettleAfter(0));
    EXPECT_EQ(Open("LosePopup(Clone)"), 1);
    EXPECT_EQ(board().decisionsTaken, 1);
    EXPECT_EQ(board().matching, 0) << "back where it was before the tap";
}

TEST_F(Cascade, AfterTwoRoutinesMetOnlyOneIdleChainGoesOn) {
    Load(LevelBuilder("R G R / Y blue_column Y"));
    ASSERT_TRUE(Tap(1, 1));
    EXPECT_EQ(MostRoutinesAlive(3.0), 1);
}

// With moves and targets left and the player idle, the chain's own routine may give the board back
// before a tap's routine is done; the tap's move still ends in one decision.
TEST_F(Cascade, ATapDuringTheIdleChainEndsInOneDecision) {
    Load(LevelBuilder("B B R / Y G Y"));
    ASSERT_TRUE(Tap(1, 1));  // starts the chain
    world.RunFor(0.3);       // somewhere inside the chain's wait
    const int decisions = board().decisionsTaken;
    ASSERT_TRUE(Tap(0, 0));
    EXPECT_GT(board().decisionsTaken, decisions);
    EXPECT_EQ(MostRoutinesAlive(2.0), 1);
    EXPECT_EQ(board().moveLeft, 18);
}
