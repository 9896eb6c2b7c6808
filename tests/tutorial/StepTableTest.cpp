// The step table is where a new tutorial step starts: a row that skips a step number, points at
// nothing or names a template no one registers would leave a level's tutorial stuck.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "content/Content.h"
#include "platform/Resources.h"
#include "tutorial/StepTable.h"

// On each level the steps follow each other: the first waits for none, each shows the next
// number, and none waits for a step its level never shows.
TEST(StepTable, EachLevelsStepsFollowEachOther) {
    std::map<int, std::set<int>> shown;  // level -> `Help.step` values its rows reach
    std::set<std::pair<int, int>> waits;
    for (const TutorialStep& row : TutorialSteps()) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.after, row.before + 1);
        EXPECT_TRUE(waits.insert({row.level, row.before}).second) << "two rows wait for the same step";
        shown[row.level].insert(row.after);
    }
    for (const TutorialStep& row : TutorialSteps())
        EXPECT_TRUE(row.before == 0 || shown[row.level].contains(row.before)) << row.name;
}

// Each row's look lights something it can find, and its template is registered under its path.
TEST(StepTable, EachStepPointsAtSomethingAndHasATemplate) {
    RegisterContent();
    std::set<std::string> names;
    for (const TutorialStep& row : TutorialSteps()) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(names.insert(row.name).second);
        EXPECT_NE(Resources::Template(row.path()), nullptr);
        EXPECT_TRUE(*row.look.text);
        switch (row.look.on) {
            case StepFocus::On::Group:
                EXPECT_TRUE(row.look.colour >= 1 && row.look.colour <= 6);
                break;
            case StepFocus::On::Pieces:
                EXPECT_NE(row.look.piece, nullptr);
                break;
            case StepFocus::On::Chain:  // the board names its breaker
                break;
            case StepFocus::On::Object:
                EXPECT_NE(*row.look.object != '\0', row.look.booster != BOOSTER_TYPE::NONE) << "one target";
                break;
            case StepFocus::On::Nothing:
                EXPECT_FALSE(row.look.mask) << "a dimmed screen with no hole takes every tap";
                break;
        }
        EXPECT_EQ(IsLevelTutorialLevel(row.level), row.by != StepShownBy::ShowOnMap);
    }
}
