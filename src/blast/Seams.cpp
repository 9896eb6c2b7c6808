// Where the cascade meets the tutorial: while a course is active the end-of-move decision shows its
// next step instead of starting the hint search.
#include "board/BoardTutorial.h"
#include "board/Node.h"
#include "board/itemGrid.h"
#include "model/Item.h"

bool itemGrid::TutorialActive() const { return BoardTutorial::controller && BoardTutorial::controller->Teaching(); }

void itemGrid::ShowTutorialStep() {
    if (BoardTutorial* tutorial = BoardTutorial::controller.get()) tutorial->Show();
    // The course holds the hints back, not the dead-board check that shares their search: a board
    // with nothing left to tap would otherwise wait for ever under the tutorial.
    if (TutorialActive() &&
        !(GetHintByRainbowItem() || GetHintByBreaker() || GetHintByColor() || GetHintBySpecialItem()))
        CheckHint();
}

bool itemGrid::TutorialAllowsTap(const Item& piece) const {
    const BoardTutorial* tutorial = BoardTutorial::controller.get();
    const Node* cell = piece.node.get();
    return !tutorial || !cell || tutorial->AllowsTap(cell->i, cell->j, booster != BOOSTER_TYPE::NONE);
}

void itemGrid::TutorialTapTaken() {
    if (BoardTutorial* tutorial = BoardTutorial::controller.get()) tutorial->TapTaken();
}

void itemGrid::EndTutorialForResult() {
    if (BoardTutorial* tutorial = BoardTutorial::controller.get(); tutorial && tutorial->Teaching())
        tutorial->LevelEnds();
}
