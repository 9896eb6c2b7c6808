/*
 * Holds the tutorial courses as one constant table and searches it from the front. A row is a
 * transition: on its level, with `Help.step` equal to `before` and the matching way of showing,
 * its template is created and `step` becomes `after`. A course is therefore followed by repeated
 * lookups and ends where no row matches. A separate list names the levels that teach on the level
 * screen.
 */
#include "tutorial/StepTable.h"

#include <algorithm>
#include <array>

#include "model/Configuration.h"

namespace {
using C = Configuration;
using By = StepShownBy;

// Level 1 goes from 0 to 1 by Show, to 2 by the next control and to 3 by Show. At step 1 Show
// finds no row, so only the next control leads on. The array size has to match the rows: with
// fewer, the rest would be zeroed rows with a null path and name.
const std::array<TutorialStep, 37> kSteps{{
    {1, 0, &C::Level1Step1, "Level 1 Step 1", 1, By::Show},
    {1, 1, &C::Level1Step2, "Level 1 Step 2", 2, By::NextButton},
    {1, 2, &C::Level1Step3, "Level 1 Step 3", 3, By::Show},
    {2, 0, &C::Level2Step1, "Level 2 Step 1", 1, By::Show},
    {2, 1, &C::Level2Step2, "Level 2 Step 2", 2, By::Show},
    {2, 2, &C::Level2Step3, "Level 2 Step 3", 3, By::Show},
    {3, 0, &C::Level3Step1, "Level 3 Step 1", 1, By::Show},
    {3, 1, &C::Level3Step2, "Level 3 Step 2", 2, By::Show},
    {3, 2, &C::Level3Step3, "Level 3 Step 3", 3, By::Show},
    {3, 3, &C::Level3Step4, "Level 3 Step 4", 4, By::Show},
    {3, 4, &C::Level3Step5, "Level 3 Step 5", 5, By::Show},
    {4, 0, &C::Level4Step1, "Level 4 Step 1", 1, By::Show},
    {4, 1, &C::Level4Step2, "Level 4 Step 2", 2, By::Show},
    {4, 2, &C::Level4Step3, "Level 4 Step 3", 3, By::Show},
    {5, 0, &C::Level5Step1, "Level 5 Step 1", 1, By::Show},
    {5, 1, &C::Level5Step2, "Level 5 Step 2", 2, By::Show},
    {6, 0, &C::Level6Step1, "Level 6 Step 1", 1, By::Show},
    {7, 0, &C::Level7Step1, "Level 7 Step 1", 1, By::Show},
    {7, 1, &C::Level7Step2, "Level 7 Step 2", 2, By::BoosterButton},
    {9, 0, &C::Level9Step1, "Level 9 Step 1", 1, By::Show},
    {10, 0, &C::Level10BeginStep1, "Level 10 Begin Step 1", 1, By::ShowOnMap},
    {12, 0, &C::Level12Step1, "Level 12 Step 1", 1, By::Show},
    {12, 1, &C::Level12Step2, "Level 12 Step 2", 2, By::BoosterButton},
    {13, 0, &C::Level13Step1, "Level 13 Step 1", 1, By::Show},
    {13, 1, &C::Level13Step2, "Level 13 Step 2", 2, By::NextButton},
    {15, 0, &C::Level15Step1, "Level 15 Step 1", 1, By::Show},
    {15, 1, &C::Level15Step2, "Level 15 Step 2", 2, By::BoosterButton},
    {16, 0, &C::Level16Step1, "Level 16 Step 1", 1, By::Show},
    {18, 0, &C::Level18Step1, "Level 18 Step 1", 1, By::Show},
    {18, 1, &C::Level18Step2, "Level 18 Step 2", 2, By::BoosterButton},
    {20, 0, &C::Level20BeginStep1, "Level 20 Begin Step 1", 1, By::ShowOnMap},
    {23, 0, &C::Level23BeginStep1, "Level 23 Begin Step 1", 1, By::ShowOnMap},
    {25, 0, &C::Level25Step1, "Level 25 Step 1", 1, By::Show},
    {25, 1, &C::Level25Step2, "Level 25 Step 2", 2, By::BoosterButton},
    {31, 0, &C::Level31Step1, "Level 31 Step 1", 1, By::Show},
    {61, 0, &C::Level61Step1, "Level 61 Step 1", 1, By::Show},
    {76, 0, &C::Level76Step1, "Level 76 Step 1", 1, By::Show},
}};

// Levels 10, 20 and 23 are absent because their rows are shown on the map. A new level with level
// screen steps must be added here too, or Help::Start switches its tutorial off.
constexpr std::array<int, 17> kLevelScreenTutorials{1, 2, 3, 4, 5, 6, 7, 9, 12, 13, 15, 16, 18, 25, 31, 61, 76};

}  // namespace

std::span<const TutorialStep> TutorialSteps() { return kSteps; }

// No two rows share level, `before` and way of showing, so the order of the table doesn't affect
// the result. The pointer stays valid, as the table is never changed or moved.
const TutorialStep* FindTutorialStep(int level, int before, StepShownBy by) {
    for (const TutorialStep& row : kSteps)
        if (row.level == level && row.before == before && row.by == by) return &row;
    return nullptr;
}

bool IsLevelTutorialLevel(int level) {
    return std::find(kLevelScreenTutorials.begin(), kLevelScreenTutorials.end(), level) != kLevelScreenTutorials.end();
}
