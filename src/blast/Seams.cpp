// Where the cascade meets the tutorial: while a course is active the end-of-move decision shows its
// next step instead of starting the hint search.
#include "board/Node.h"
#include "board/itemGrid.h"
#include "model/Item.h"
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

bool itemGrid::TutorialAllowsTap(const Item& piece) const {
    const Help* help = Help::instance.get();
    const Node* cell = piece.node.get();
    return !help || !cell || help->AllowsTap(cell->i, cell->j, booster != BOOSTER_TYPE::NONE);
}

void itemGrid::TutorialTapTaken() {
    if (Help* help = Help::instance.get()) help->TapTaken();
}

void itemGrid::EndTutorialForResult() {
    if (Help* help = Help::instance.get(); help && help->help) help->LevelEnds();
}
