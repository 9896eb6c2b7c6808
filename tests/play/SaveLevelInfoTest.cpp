// What a won level leaves in the saved progress: its stars from the score, its best result, the
// next level opened, and the star bonus in coins.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/Files.h"
#include "progress/CoreData.h"
#include "support/BoardFixture.h"

namespace {

struct SaveCase {
    const char* what;
    int stage;
    int score;
    int openedBefore;
    int bestBefore, starsBefore;  // a result saved earlier; 0, 0 for none
    int star;                     // earned now
    int bestAfter, starsAfter;
    int openedAfter;
    int coinsAdded;
};
void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.what; }

class SaveLevelInfo : public BoardFixture, public ::testing::WithParamInterface<SaveCase> {};

}  // namespace

// Thresholds 100, 200, 300; bonuses 3, 6 and 10 coins; the last level is 200.
TEST_P(SaveLevelInfo, TurnsTheScoreIntoStarsProgressAndCoins) {
    const SaveCase& c = GetParam();
    Play(LevelBuilder("R G R / Y B Y").Set("score_star_1", "100").Set("score_star_2", "200").Set("score_star_3", "300"),
         1, c.stage);
    config->bonus1Star = 3;
    config->bonus2Star = 6;
    config->bonus3Star = 10;
    config->maxLevel = 200;
    CoreData& data = *CoreData::instance;
    data.SaveOpendedLevel(c.openedBefore);
    data.SavePlayerCoin(50);
    if (c.bestBefore > 0) data.SaveLevelStatistics(c.stage, c.bestBefore, c.starsBefore);

    board().score = c.score;
    board().SaveLevelInfo();

    EXPECT_EQ(board().star, c.star);
    EXPECT_EQ(data.GetLevelScore(c.stage), c.bestAfter);
    EXPECT_EQ(data.GetLevelStar(c.stage), c.starsAfter);
    EXPECT_EQ(data.GetOpendedLevel(), c.openedAfter);
    EXPECT_EQ(data.GetPlayerCoin(), 50 + c.coinsAdded);
}

INSTANTIATE_TEST_SUITE_P(
    SaveCases, SaveLevelInfo,
    ::testing::Values(SaveCase{"below one star still opens the next level", 4, 99, 4, 0, 0, 0, 99, 0, 5, 0},
                      SaveCase{"one star", 4, 100, 4, 0, 0, 1, 100, 1, 5, 3},
                      SaveCase{"just below two stars", 4, 199, 4, 0, 0, 1, 199, 1, 5, 3},
                      SaveCase{"exactly two stars", 4, 200, 4, 0, 0, 2, 200, 2, 5, 6},
                      SaveCase{"two stars", 4, 299, 4, 0, 0, 2, 299, 2, 5, 6},
                      SaveCase{"exactly three stars", 4, 300, 4, 0, 0, 3, 300, 3, 5, 10},
                      SaveCase{"a better result saved earlier is kept", 4, 150, 4, 400, 3, 1, 400, 3, 5, 3},
                      SaveCase{"a worse result saved earlier is replaced", 4, 250, 4, 120, 1, 2, 250, 2, 5, 6},
                      SaveCase{"a level below the highest opened", 4, 150, 9, 0, 0, 1, 150, 1, 9, 3},
                      SaveCase{"the last level", 200, 150, 200, 0, 0, 1, 150, 1, 200, 3}),
    CaseName<SaveCase>);

// A game ended at any point of a win (here: the save's replacement refused, one at a time) finds
// either all of the win in the save or none of it, and a purse near its most is not wrapped.
using WinSave = BoardFixture;

TEST_F(WinSave, AWinReachesTheSaveInOneWrite) {
    Play(LevelBuilder("R G R / Y B Y").Set("score_star_1", "100").Set("score_star_2", "200").Set("score_star_3", "300"),
         1, 4);
    config->bonus3Star = 10;
    config->maxLevel = 200;
    CoreData& data = *CoreData::instance;
    data.SaveOpendedLevel(4);
    data.SavePlayerCoin(INT_MAX - 5);
    const std::string before = *Files::ReadAll(CoreData::SavePath());
    int replaced = 0;
    Files::SetChangeGate([&](Files::Change change, const std::string& path) {
        if (change == Files::Change::Rename && path == CoreData::SavePath()) ++replaced;
        return true;
    });
    board().score = 300;
    board().SaveLevelInfo();
    Files::SetChangeGate({});
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(data.GetPlayerCoin(), INT_MAX);

    // Refused: the file is the one from before the win, whole.
    Files::WriteAtomic(CoreData::SavePath(), before);
    Files::SetChangeGate([&](Files::Change change, const std::string& path) {
        return !(change == Files::Change::Rename && path == CoreData::SavePath());
    });
    board().SaveLevelInfo();
    Files::SetChangeGate({});
    EXPECT_EQ(*Files::ReadAll(CoreData::SavePath()), before);
}
