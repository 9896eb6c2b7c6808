// A tap during the bonus play hurries it: the whole game headless, the same level and seed played
// twice, once watched to the end and once hurried.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "board/itemGrid.h"
#include "map/MapFixture.h"
#include "tutorial/Help.h"

namespace {
class BonusHurry : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Help::enabled = false;
    }
    void TearDown() override {
        Help::enabled = true;
        GameFixture::TearDown();
    }
    struct Ending {
        int score = 0, star = 0, movesLeft = -1;
        int framesToWin = 0;  // frames drawn from the winning tap to the win popup
    };
    // A fresh player wins level 1 with its first tap; `hurry` taps again once the bonus play runs.
    Ending Play(bool hurry) {
        std::filesystem::remove_all(dataDir());
        Start();
        Do("click PlayButton; wait 1.6; click Level 1; wait 1; click PlayButton; wait 3.5; tap 0,0");
        itemGrid& board = *Find("Board")->GetComponent<itemGrid>();
        bool hurried = !hurry;
        int frames = 0;
        for (; frames < 6000 && !Find("WinPopup(Clone)"); ++frames) {
            if (!hurried && board.state == GAME_STATE::PRE_WIN_AUTO_PLAYING) {
                Do("tap 1,1");
                hurried = true;
            }
            world().Step();
        }
        EXPECT_NE(Find("WinPopup(Clone)"), nullptr);
        return {board.score, board.star, board.moveLeft, frames};
    }
};
}  // namespace

TEST_F(BonusHurry, ATapDuringTheBonusPlayReachesTheSameScoreAndStarsSooner) {
    WriteLevel(1, SmallLevel()
                      .Set("moves", 15)
                      .Set("target_1", "2,2,5")
                      .Set("score_star_1", "20")
                      .Set("score_star_2", "400")
                      .Set("score_star_3", "5000"));
    const Ending watched = Play(false);
    const Ending hurried = Play(true);
    EXPECT_GT(watched.score, 100) << "the bonus play scored";
    EXPECT_EQ(hurried.score, watched.score);
    EXPECT_EQ(hurried.star, watched.star);
    EXPECT_EQ(hurried.movesLeft, watched.movesLeft);
    EXPECT_LT(hurried.framesToWin, watched.framesToWin * 0.6) << watched.framesToWin << " frames watched";
}
