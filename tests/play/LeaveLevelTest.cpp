// Leaving a level in play costs the life its start took: "Go to map", "Replay" and the window's
// close button ask first, and only "Leave" leaves. Once the level is decided nobody is asked.
#include <gtest/gtest.h>

#include <string>

#include "map/MapFixture.h"
#include "tutorial/Help.h"

namespace {
class LeaveLevelGame : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The tests compare the popup list whole, so one extra popup over the level would fail
        // them.
        Help::enabled = false;
    }
    // Starts a new game on each call, so a test can come here again after its game has ended. A
    // failed ASSERT leaves only this helper, and the calling test runs on.
    void IntoLevelOne() {
        WriteLevel(1, SmallLevel().Set("moves", 5));
        Start();
        Do("click PlayButton; wait 2; click Level 1; wait 1; click PlayButton; wait 4");
        ASSERT_EQ(Dump()["scene"], "Level");
        life = Dump()["life"];
    }
    int life = 0;  // held in the level: the start took one
    nlohmann::json Popups() { return Dump()["popups"]; }
};
}  // namespace

TEST_F(LeaveLevelGame, TheSettingsWaysOutAskFirst) {
    for (const char* way : {"GoToMapButton", "ReplayButton"}) {
        SCOPED_TRACE(way);
        IntoLevelOne();
        Do(std::string("click SettingsButton; wait 1; click ") + way + "; wait 1");
        // The list is matched in order: the settings stay open with the question after them.
        EXPECT_EQ(Popups(), nlohmann::json::array({"SettingsPopup(Clone)", "LeaveLevelPopup(Clone)"}));
        EXPECT_EQ(Dump()["texts"]["Question"], "You will lose a life");
        Do("click StayButton; wait 2");
        EXPECT_EQ(Dump()["scene"], "Level") << "Stay stays";
        EXPECT_EQ(Popups(), nlohmann::json::array({"SettingsPopup(Clone)"}));
        // Stay closed only the question, so the way out is clicked again without opening the
        // settings first.
        Do(std::string("click ") + way + "; wait 1; click LeaveButton; wait 2.5");
        EXPECT_EQ(Dump()["scene"], "Map");
        // `life` was read inside the level, after the start had taken its life. Equality therefore
        // rules out both a refund and a second charge.
        EXPECT_EQ(Dump()["life"], life) << "the life stays spent";
    }
}

TEST_F(LeaveLevelGame, ClosingTheWindowMidLevelAsksAndASecondCloseIsTheAnswer) {
    IntoLevelOne();
    Do("close; wait 1");
    EXPECT_FALSE(driver->ended()) << "closed mid-level without a word";
    EXPECT_EQ(Popups(), nlohmann::json::array({"LeaveLevelPopup(Clone)"}));
    Do("back; wait 1");
    EXPECT_TRUE(Popups().empty()) << "the back key is Stay";
    Do("close; wait 1; click LeaveButton; wait 0.5");
    EXPECT_TRUE(driver->ended());

    // The first game has ended, so the double close needs a new one.
    IntoLevelOne();
    Do("close; wait 0.5; close");
    EXPECT_TRUE(driver->ended());
}

TEST_F(LeaveLevelGame, ADecidedLevelIsLeftWithoutAQuestion) {
    WriteLevel(1, OneTapWin());
    Start();
    Do("click PlayButton; wait 2; click Level 1; wait 1; click PlayButton; wait 4; tap 0,0; wait 5");
    // Without this stop, a tap that failed to win would put the close to an undecided level.
    ASSERT_EQ(Popups(), nlohmann::json::array({"WinPopup(Clone)"}));
    Do("close");
    EXPECT_TRUE(driver->ended());
}

TEST_F(LeaveLevelGame, TheMapClosesWithoutAQuestion) {
    WriteLevel(1, SmallLevel());
    Start();
    Do("click PlayButton; wait 2; close");
    EXPECT_TRUE(driver->ended());
}
