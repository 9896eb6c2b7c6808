// The keyboard plays a level to its end: arrows move the frame over the board, Enter taps, Tab
// reaches the buttons a finger could press now, Enter presses the focused one.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "blast/BoardCursor.h"
#include "blast/GroupOutline.h"
#include "board/Node.h"
#include "platform/EventSystem.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "support/BoardFixture.h"

namespace {
constexpr const char* kRedPair = "R R G / Y B Y / G Y B";

class KeyboardPlay : public BoardFixture {
protected:
    void Keys(InputState::Keys keys, double settle = 0.05) {
        input.Keys(keys);
        world.RunFor(settle);
    }
    void Arrow(int x, int y) { Keys({.moveX = x, .moveY = y}); }
    void Enter(double settle = 0.05) { Keys({.confirm = true}, settle); }
    void Tab(int step = 1) { Keys({.focusStep = step}); }
    std::string Focused() const {
        const SceneObject* f = EventSystem::current ? EventSystem::current->focused() : nullptr;
        return f ? f->name : std::string();
    }
    BoardCursor& cursor() const { return *board().gameObject->GetComponent<BoardCursor>(); }
};
}  // namespace

TEST_F(KeyboardPlay, ArrowsAndEnterPlayALevelAndTabReachesTheResultsButton) {
    Play(LevelBuilder(kRedPair).Set("moves", 1).Set("target_1", "2,2,5"), 1, 7);
    EXPECT_FALSE(cursor().shown);
    Arrow(-1, 0);  // the first arrow only shows the frame, in the middle
    ASSERT_TRUE(cursor().shown);
    EXPECT_EQ(cursor().row, 1);
    EXPECT_EQ(cursor().column, 1);
    Arrow(-1, 0);
    Arrow(0, -1);
    Arrow(-1, 0);  // the edge holds it
    EXPECT_EQ(cursor().row, 0);
    EXPECT_EQ(cursor().column, 0);
    Enter();
    EXPECT_EQ(board().moveLeft, 0) << "Enter did not tap";
    ASSERT_TRUE(SettleAfter(0));
    world.RunFor(3.1);  // the win popup shows its button once its stars are out
    ASSERT_EQ(Open("WinPopup(Clone)"), 1);
    Tab();
    EXPECT_EQ(Focused(), "CloseButton") << "Tab reached a button under the popup's dimmer";
    Tab();
    EXPECT_EQ(Focused(), "CloseButton") << "the popup has one button: Tab stays on it";
    Enter(0.3);
    EXPECT_TRUE(world.Find("TransitionCanvas")) << "Enter did not press the focused button";
    EXPECT_TRUE(world.RunUntil([&] { return world.sceneName() == "Map"; }, 2.0));
}

TEST_F(KeyboardPlay, EnterOnAFocusedButtonDoesNotTapTheBoardToo) {
    Play(LevelBuilder(kRedPair));
    Arrow(0, -1);
    Arrow(-1, 0);
    ASSERT_TRUE(cursor().shown);
    for (int k = 0; k < 8 && Focused() != "SettingsButton"; ++k) Tab();  // past the booster bar
    ASSERT_EQ(Focused(), "SettingsButton");
    const int moves = board().moveLeft;
    Enter(0.6);
    EXPECT_EQ(Open("SettingsPopup(Clone)"), 1);
    EXPECT_EQ(board().moveLeft, moves);
    // With the popup open, Tab goes round its own buttons only.
    const std::set<std::string> popupButtons{"SoundButton",       "EffectsVolumeSlider", "MusicButton",
                                             "MusicVolumeSlider", "ReducedMotionButton", "SpeedButton",
                                             "ReplayButton",      "GoToMapButton",       "CloseButton"};
    std::set<std::string> reached;
    for (int k = 0; k < 12; ++k) {
        Tab();
        EXPECT_EQ(popupButtons.count(Focused()), 1u) << Focused();
        reached.insert(Focused());
    }
    EXPECT_EQ(reached, popupButtons) << "Tab went round without reaching every button";
}

TEST_F(KeyboardPlay, APointerPressHidesTheFrameAndEndsTheFocus) {
    Play(LevelBuilder(kRedPair));
    Arrow(1, 0);
    Tab();
    ASSERT_TRUE(cursor().shown);
    ASSERT_FALSE(Focused().empty());
    input.Tap(ScreenPoint(2, 2));
    world.RunFrames(2);
    EXPECT_FALSE(cursor().shown);
    EXPECT_TRUE(Focused().empty());
}

namespace {
// The cells the outline goes round, as "row,column" words.
std::vector<std::string> Outlined(const itemGrid& board) {
    std::vector<std::string> cells;
    for (const Node* n : board.gameObject->GetComponent<GroupOutline>()->cells())
        cells.push_back(std::to_string(n->i) + "," + std::to_string(n->j));
    return cells;
}
int EdgesShown(const itemGrid& board) {
    int n = 0;
    for (size_t k = 0; k < board.gameObject->childCount(); ++k) {
        const SceneObject* c = board.gameObject->GetChild(k);
        n += c->name == "GroupEdge" && c->activeSelf() ? 1 : 0;
    }
    return n;
}
}  // namespace

// Under a resting mouse or the keyboard's frame the group a tap would clear is outlined: its outer
// sides only, none while a button is down or the board takes no taps.
TEST_F(KeyboardPlay, TheGroupATapWouldClearIsOutlinedUnderTheMouseAndTheFrame) {
    Play(LevelBuilder(kRedPair).Set("moves", 5));
    input.Hover(ScreenPoint(0, 1));
    world.RunFor(0.1);
    EXPECT_EQ(Outlined(board()), (std::vector<std::string>{"0,0", "0,1"}));
    EXPECT_EQ(EdgesShown(board()), 6) << "two cells side by side: three sides each";
    input.Hover(ScreenPoint(1, 1));  // a blue piece alone: a tap there clears nothing
    world.RunFor(0.1);
    EXPECT_TRUE(Outlined(board()).empty());
    EXPECT_EQ(EdgesShown(board()), 0);
    input.Leave();
    Arrow(-1, 0);  // the frame shows in the middle, then goes to the top left
    Arrow(-1, 0);
    Arrow(0, -1);
    world.RunFor(0.1);
    EXPECT_EQ(Outlined(board()), (std::vector<std::string>{"0,0", "0,1"}));
    Enter();
    EXPECT_TRUE(Outlined(board()).empty()) << "none while the tap is resolved";
}

// The focused button wears a bright band inside a dark one, so the focus shows on a pale card and
// a bright button alike (a pale glow alone was lost on the yellow and white faces).
TEST_F(KeyboardPlay, TheFocusShowsABrightBandInsideADarkOne) {
    Play(LevelBuilder(kRedPair));
    Tab();
    ASSERT_FALSE(Focused().empty());
    const SceneObject* glow = world.Find("FocusGlow");
    const SceneObject* ring = world.Find("FocusRing");
    ASSERT_NE(glow, nullptr);
    ASSERT_NE(ring, nullptr);
    const auto luma = [](const SceneObject* o) {
        const Color c = o->GetComponent<Image>()->color;
        return 0.3f * c.r + 0.6f * c.g + 0.1f * c.b;
    };
    EXPECT_GT(luma(glow), 0.8f);
    EXPECT_LT(luma(ring), 0.2f);
    EXPECT_GT(ring->GetComponent<RectTransform>()->width, glow->GetComponent<RectTransform>()->width);
    EXPECT_LT(ring->GetSiblingIndex(), glow->GetSiblingIndex()) << "the dark band behind the bright one";
}
