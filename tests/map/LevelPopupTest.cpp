// The level start popup: the level, its stars and goal, the three begin-booster slots (locked,
// ticked, empty) and the play button that spends a life.
#include <gtest/gtest.h>

#include <string>

#include "board/itemGrid.h"
#include "map/MapFixture.h"
#include "model/Configuration.h"
#include "platform/Image.h"
#include "progress/CoreData.h"
#include "ui/AnimatedButton.h"

namespace {
// Writes just levels 1 and 23, one below the unlock levels of all three slots and one that reaches
// them. Level 23 gets its own move count and goal text, which the tests later look for in the
// popup and on the board.
class LevelPopup : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        WriteLevel(1, OneTapWin());
        WriteLevel(23, OneTapWin().Set("moves", 20).Set("target_lbl", "Clear the reds"));
    }
    void OpenPopup(int level) {
        Start();
        // Saved after Start, once the game is running on this test's data folder, and before
        // PlayButton leads to the map, where the level must be open to be clicked.
        CoreData::instance->SaveOpendedLevel(level);
        Do("click PlayButton; wait 1.6; click Level " + std::to_string(level) + "; wait 1");
        ASSERT_TRUE(IsOpen("LevelPopup(Clone)"));
    }
    // Searches only inside the start popup. A missing object and a hidden one both give false, so
    // a misspelt name would pass an EXPECT_FALSE unnoticed.
    bool Shown(const std::string& name) {
        SceneObject* o = InPopup("LevelPopup(Clone)", name);
        return o && o->activeInHierarchy();
    }
};
}  // namespace

TEST_F(LevelPopup, BelowTheirLevelsTheSlotsAreLockedAndATapDoesNothing) {
    OpenPopup(1);
    EXPECT_EQ(TextOf("Title"), "Level 1");
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(Shown("Locked" + std::to_string(k)));
        EXPECT_FALSE(Shown("Add" + std::to_string(k)));
        EXPECT_FALSE(Shown("Tick" + std::to_string(k)));
        EXPECT_FALSE(Shown("Number" + std::to_string(k)));
    }
    EXPECT_EQ(TextOf("LockedText1"), "Unlocks at\nlevel 10");
    EXPECT_EQ(TextOf("LockedText2"), "Unlocks at\nlevel 20");
    EXPECT_EQ(TextOf("LockedText3"), "Unlocks at\nlevel 23");
    Do("click BeginBooster1Button; wait 0.3");
    EXPECT_FALSE(Configuration::instance->beginFiveMoves);
    EXPECT_FALSE(Shown("Tick1"));
}

TEST_F(LevelPopup, ASlotWithStockTicksAndUnticksWithoutSpending) {
    // OpenPopup is not used here: it would save the opened level as 23, and it leaves no gap
    // between Start and the clicks in which to store the stock and the stars.
    Start();
    CoreData::instance->SaveBeginFiveMoves(2);
    // Two stars for level 23, so Star1 and Star2 are shown below and Star3 is not.
    CoreData::instance->SaveLevelStatistics(23, 100, 2);
    CoreData::instance->SaveOpendedLevel(24);  // passed: its begin-booster lesson is over
    Do("click PlayButton; wait 1.6; click Level 23; wait 1");
    ASSERT_TRUE(IsOpen("LevelPopup(Clone)"));
    EXPECT_EQ(TextOf("TargetText"), "Clear the reds");
    EXPECT_TRUE(Shown("Star1"));
    EXPECT_TRUE(Shown("Star2"));
    EXPECT_FALSE(Shown("Star3"));
    EXPECT_EQ(TextOf("Number1"), "2");
    EXPECT_FALSE(Shown("Add1"));
    EXPECT_TRUE(Shown("Add2")) << "no stock: the buy sign";
    EXPECT_EQ(TextOf("Number2"), "0");

    Do("click BeginBooster1Button; wait 0.3");
    EXPECT_TRUE(Configuration::instance->beginFiveMoves);
    EXPECT_TRUE(Shown("Tick1"));
    // The tick takes the place of the stock number, and unticking brings the number back.
    EXPECT_FALSE(Shown("Number1"));
    Do("click BeginBooster1Button; wait 0.3");
    EXPECT_FALSE(Configuration::instance->beginFiveMoves);
    EXPECT_FALSE(Shown("Tick1"));
    EXPECT_TRUE(Shown("Number1"));
    EXPECT_EQ(CoreData::instance->GetBeginFiveMoves(), 2) << "ticking spends nothing";

    // An empty slot opens its purchase popup; closed, nothing is chosen.
    Do("click BeginBooster2Button; wait 0.5");
    EXPECT_FALSE(Configuration::instance->beginRainbow);
    ASSERT_TRUE(IsOpen("BeginBooster2Popup(Clone)"));
    // Looked up inside the purchase popup, since the start popup is open beneath it, and pressed
    // from code.
    Find("BeginBooster2Popup(Clone)")->FindChild("CloseButton")->GetComponent<AnimatedButton>()->Press();
    Do("wait 1");
    // The one popup left is the start popup, so the close did not reach through to it.
    EXPECT_EQ(Dump()["popups"].size(), 1u);
    EXPECT_FALSE(Configuration::instance->beginRainbow);

    // Ticked and played: the board starts with the extra moves and the stock drops by one.
    Do("click BeginBooster1Button; wait 0.3; click PlayButton; wait 1.2");
    EXPECT_EQ(Dump()["scene"], "Level");
    // The 20 is the move count SetUp wrote for level 23; plusMoves on top shows that the ticked
    // booster reached the board.
    EXPECT_EQ(Find("Board")->GetComponent<itemGrid>()->moveLeft, 20 + Configuration::instance->plusMoves);
    // The stock was still 2 after ticking and unticking, so 1 here means that playing is what
    // spends it.
    EXPECT_EQ(CoreData::instance->GetBeginFiveMoves(), 1);
}

TEST_F(LevelPopup, PlaySpendsOneLifeHoweverOftenItIsPressed) {
    OpenPopup(1);
    Do("click PlayButton; click PlayButton; wait 0.2");
    // With a full set of lives at the start, two spent lives would give maxLife - 2; the second
    // click must therefore cost nothing.
    EXPECT_EQ(Dump()["life"], Configuration::instance->maxLife - 1);
}
