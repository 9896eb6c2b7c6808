// The back key leads out of every screen: it opens the level's settings, closes the popup on top,
// and on the title asks before the game ends. The settings offer a way out of a level only in one.
#include <gtest/gtest.h>

#include <string>

#include "map/MapTestSupport.h"
#include "support/BoardFixture.h"
#include "ui/BackKey.h"
#include "ui/Popup.h"

namespace {
const char* const kSettings = "SettingsPopup(Clone)";
const char* const kQuit = "QuitPopup(Clone)";

// Both helpers press and then let the world run for settle seconds, so that a popup has finished
// opening or closing before the test looks at it.
class BackKeyInLevel : public BoardFixture {
protected:
    void Back(double settle = 0.7) {
        input.Back();
        world.RunFor(settle);
    }
    void Press(const std::string& name, double settle = 0.7) {
        SceneObject* o = world.Find(name);
        // A failed ASSERT here leaves only this helper; the calling test goes on with its next
        // line.
        ASSERT_NE(o, nullptr) << name;
        input.Tap(ScreenPoint(o));
        world.RunFor(settle);
    }
};

// Loads the Title scene itself instead of using BoardFixture, since no level is played here. The
// input source is set before the scene loads.
class BackKeyOnTitle : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterContent();
        world.SetInputSource(&input);
        ASSERT_TRUE(world.LoadSceneNow("Title"));
        world.RunFrames(2);
    }
    void Back(double settle = 0.7) {
        input.Back();
        world.RunFor(settle);
    }
    // Gives 1 however many objects bear the name, so a result of 1 shows that a popup is open, not
    // that there is just one.
    int Open(const std::string& name) const { return world.Find(name) ? 1 : 0; }
    World world;
    ScriptedInput input;
};
}  // namespace

TEST_F(BackKeyInLevel, OpensTheSettingsWithTheWaysOutAndClosesThemAgainLeavingPlayAsItWas) {
    Play(LevelBuilder("R G B / B R G / G B R"));
    // Taken before the popup opens, so the comparison at the end holds whatever state the board
    // was in.
    const GAME_STATE before = board().state;
    Back();
    ASSERT_EQ(Open(kSettings), 1);
    EXPECT_TRUE(world.Find("GoToMapButton"));
    EXPECT_TRUE(world.Find("ReplayButton"));
    Back();
    EXPECT_EQ(Open(kSettings), 0);
    EXPECT_EQ(board().state, before);
    // And the level still takes a tap.
    EXPECT_TRUE(Tap(0, 0));
}

TEST_F(BackKeyInLevel, APressOnTheDimmedBoardBehindThePopupTapsNothing) {
    Play(LevelBuilder("R R B / B G G / G B R"));
    Press("SettingsButton");
    ASSERT_EQ(Open(kSettings), 1);
    const int moves = board().moveLeft;
    input.Tap(BoardFixture::ScreenPoint(2, 2));  // below the card, over the dimmed board
    world.RunFor(1.0);
    EXPECT_EQ(board().moveLeft, moves) << "the press went through the dimmer to the board";
}

TEST_F(BackKeyInLevel, ReplayLeavesForTheMapAskingItToReopenTheLevel) {
    // The 7 is the level number that autoPopup must hold after leaving.
    Play(LevelBuilder("R G B / B R G / G B R"), 1, 7);
    Back();
    Press("ReplayButton");
    EXPECT_EQ(Open("LeaveLevelPopup(Clone)"), 1) << "leaving costs a life: asked first";
    // While the question is open nothing may be stored yet, or a player who stays would leave a
    // request to reopen the level behind.
    EXPECT_EQ(Configuration::instance->autoPopup, 0);
    // The short settle lets autoPopup be read soon after the press; the wait for the Map scene
    // follows separately, with up to 2 seconds.
    Press("LeaveButton", 0.2);
    EXPECT_EQ(Configuration::instance->autoPopup, 7);
    EXPECT_TRUE(world.RunUntil([&] { return world.sceneName() == "Map"; }, 2.0));
}

TEST_F(BackKeyInLevel, ClosesOnlyThePopupOnTopAndWaitsForThoseThatCloseThemselves) {
    Play(LevelBuilder("R G B / B R G / G B R"), 1, 7, false);
    world.RunFor(0.8);  // the level's goal is showing: it has no way to close but its own time
    ASSERT_EQ(Open("Target(Clone)"), 1);
    // Only 0.1 s, so that the goal popup is still there afterwards: after a longer wait it could
    // have closed by its own time, and its absence would say nothing about the key.
    Back(0.1);
    EXPECT_EQ(Open(kSettings), 0) << "the back key reached past an open popup";
    EXPECT_EQ(Open("Target(Clone)"), 1);
}

TEST_F(BackKeyOnTitle, AsksBeforeQuittingAndStaysWhenAskedAgain) {
    Back();
    ASSERT_EQ(Open(kQuit), 1);
    EXPECT_FALSE(world.quitRequested());
    // The second press takes the question away and must not count as a yes; only QuitButton,
    // tapped below, sets quitRequested.
    Back();
    EXPECT_EQ(Open(kQuit), 0);
    EXPECT_FALSE(world.quitRequested());
    Back();
    SceneObject* quit = world.Find(kQuit)->FindChild("QuitButton");
    ASSERT_NE(quit, nullptr);
    TapOn(input, quit);
    world.RunFor(0.3);
    EXPECT_TRUE(world.quitRequested());
}

TEST_F(BackKeyOnTitle, TheTitlesSettingsHaveNoWayToTheMapAndTheBackKeyClosesThem) {
    input.Tap(ScreenCentre(world.Find("SettingsButton")));
    world.RunFor(0.7);
    ASSERT_EQ(Open(kSettings), 1);
    EXPECT_FALSE(world.Find("GoToMapButton"));
    EXPECT_FALSE(world.Find("ReplayButton"));
    Back();
    EXPECT_EQ(Open(kSettings), 0);
    EXPECT_EQ(Open(kQuit), 0) << "one press closed the settings and asked to quit as well";
}
