// Where the cascade meets the tutorial: while a course is active the end-of-move decision shows its
// next step instead of starting the hint search.
#include "board/itemGrid.h"
#include "tutorial/Help.h"

bool itemGrid::TutorialActive() const { return Help::instance && Help::instance->help; }

void itemGrid::ShowTutorialStep() {
    if (Help* help = Help::instance.get()) help->Show();
    // The course holds the hints back, not the dead-board check that shares their search: a board
    // with nothing left to tap would otherwise wait for ever under the tutorial.
    if (TutorialActive() &&
        !(GetHintByRainbowItem() || GetHintByBreaker() || GetHintByColor() || GetHintBySpecialItem()))
        CheckHint();
}
