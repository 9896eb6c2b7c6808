// Where the cascade meets the tutorial: while a course is active the end-of-move decision shows its
// next step instead of starting the hint search.
#include "board/BoardTutorial.h"
#include "board/itemGrid.h"

bool itemGrid::TutorialActive() const { return BoardTutorial::controller && BoardTutorial::controller->Teaching(); }

void itemGrid::ShowTutorialStep() {
    if (BoardTutorial* tutorial = BoardTutorial::controller.get()) tutorial->Show();
    // The course holds the hints back, not the dead-board check that shares their search: a board
    // with nothing left to tap would otherwise wait for ever under the tutorial.
    if (TutorialActive() &&
        !(GetHintByRainbowItem() || GetHintByBreaker() || GetHintByColor() || GetHintBySpecialItem()))
        CheckHint();
}
