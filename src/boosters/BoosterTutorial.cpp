/*
 * Steers the tutorial overlay through a booster's lesson, with Help's step number as the only
 * state. The overlay is put in the bar, a press of the taught button hides it and, from step 1,
 * builds the next step, and firing hides step 2. Without a Help, or on other levels, the calls do
 * nothing.
 */
#include "boosters/BoosterTutorial.h"

#include "boosters/Booster.h"
#include "boosters/BoosterKinds.h"
#include "platform/SceneObject.h"
#include "tutorial/Help.h"
#include "tutorial/StepTable.h"

namespace BoosterTutorial {
namespace {
// The bar's children after this index draw above the overlay: the taught button stays lit.
int OverlayIndex(int level) {
    switch (level) {
        case 7:
            return 0;
        case 12:
            return 1;
        case 15:
            return 2;
        case 18:
            return 3;
        case 25:
            return 4;
        default:
            return -1;
    }
}
}  // namespace

void PlaceOverlayInBar(Booster& bar, int level) {
    Help* help = Help::instance.get();
    const int index = OverlayIndex(level);
    if (!help || index < 0) return;
    help->gameObject->SetParent(bar.gameObject, true);
    // On level 15 the index is 2, which leaves two children of the bar before the overlay.
    help->gameObject->SetSiblingIndex(index);
}

void ButtonPressed(const BoosterKind& kind, int level) {
    Help* help = Help::instance.get();
    if (!help || level != kind.tutorialLevel) return;
    help->Hide();
    // The overlay is already hidden by now, whatever the step was.
    if (help->step != 1) return;
    if (const TutorialStep* row = FindTutorialStep(level, 1, StepShownBy::BoosterButton))
        help->CreateStep(*row, help->gameObject);
}

void LineOrPieceFired(int level) {
    Help* help = Help::instance.get();
    if (help && (level == 7 || level == 12 || level == 15 || level == 18) && help->step == 2) help->Hide();
}

void OvenExchanged(int level) {
    Help* help = Help::instance.get();
    if (help && level == 25 && help->step == 2) help->Hide();
}

}  // namespace BoosterTutorial
