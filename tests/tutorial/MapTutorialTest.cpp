// The begin-booster steps on the map: shown over the start popup the map opens by itself after a
// win, and ended by a tap on a begin-booster slot.
#include <gtest/gtest.h>

#include "level/StageLoader.h"
#include "map/MapFixture.h"
#include "model/Configuration.h"
#include "progress/CoreData.h"
#include "tutorial/Help.h"

using MapTutorial = GameFixture;

TEST_F(MapTutorial, TheFiveMovesStepEndsWithATapOnASlot) {
    for (int n = 1; n <= 10; ++n) WriteLevel(n, LevelBuilder("B B G O / P G P O / G P G B / O O P G"));
    Start();
    CoreData::instance->SaveOpendedLevel(10);
    StageLoader::instance->Stage = 9;
    Configuration::instance->autoPopup = 10;
    Do("click PlayButton; wait 3");
    ASSERT_TRUE(IsOpen("LevelPopup(Clone)"));
    EXPECT_EQ(Dump()["tutorial"], nlohmann::json({{"active", true}, {"step", 1}, {"shown", "Level 10 Begin Step 1"}}));
    SceneObject* step = Find("Level 10 Begin Step 1");
    ASSERT_NE(step, nullptr);
    EXPECT_TRUE(step->activeInHierarchy());
    // The slot stays lit and touchable through the mask.
    Do("click BeginBooster1Button; wait 0.5");
    EXPECT_EQ(Dump()["tutorial"]["active"], false);
    EXPECT_EQ(Find("Level 10 Begin Step 1"), nullptr) << "the step went with the tutorial object";
    EXPECT_TRUE(IsOpen("LevelPopup(Clone)"));
}

TEST_F(MapTutorial, APassedLevelShowsNoBeginStep) {
    for (int n = 1; n <= 11; ++n) WriteLevel(n, LevelBuilder("B B G O / P G P O / G P G B / O O P G"));
    Start();
    CoreData::instance->SaveOpendedLevel(11);
    StageLoader::instance->Stage = 9;
    Configuration::instance->autoPopup = 10;
    Do("click PlayButton; wait 3");
    ASSERT_TRUE(IsOpen("LevelPopup(Clone)"));
    EXPECT_EQ(Dump()["tutorial"]["shown"], "");
}

// Level 10's lesson however its popup opens: a player who closed the popup the map opened by itself
// and comes back to level 10 by its button is taught then, and is lent the five moves to tick.
TEST_F(MapTutorial, TheFiveMovesLessonShowsHoweverThePopupOpens) {
    for (int n = 1; n <= 10; ++n) WriteLevel(n, LevelBuilder("B B G O / P G P O / G P G B / O O P G"));
    Start();
    CoreData::instance->SaveOpendedLevel(10);
    Do("click PlayButton; wait 2; click Level 10; wait 1.5");
    ASSERT_TRUE(IsOpen("LevelPopup(Clone)"));
    EXPECT_EQ(Dump()["tutorial"]["shown"], "Level 10 Begin Step 1");
    EXPECT_EQ(Dump()["boosters"]["begin_moves"], 1) << "lent for the lesson";
    EXPECT_EQ(TextOf("Number1"), "1");

    // Put away with its popup, and back when the popup opens again.
    Do("back; wait 1");
    EXPECT_FALSE(IsOpen("LevelPopup(Clone)"));
    EXPECT_EQ(Find("Level 10 Begin Step 1"), nullptr) << "the step left with its popup";
    Do("click Level 10; wait 1.5");
    EXPECT_EQ(Dump()["tutorial"], nlohmann::json({{"active", true}, {"step", 1}, {"shown", "Level 10 Begin Step 1"}}));
    Do("click BeginBooster1Button; wait 0.5");
    EXPECT_EQ(Dump()["tutorial"]["active"], false);
    EXPECT_TRUE(Find("Tick1")->activeInHierarchy()) << "ticked, not the shop";
    EXPECT_EQ(Dump()["popups"], nlohmann::json::array({"LevelPopup(Clone)"}));
}
