#include "boosters/BoosterTutorial.h"

#include "boosters/BoosterKinds.h"
#include "platform/SceneObject.h"
#include "tutorial/Help.h"
#include "tutorial/StepTable.h"

namespace BoosterTutorial {
void GiveLesson(int level) {
    if (!Help::enabled || Help::LevelPassed() || !IsLevelTutorialLevel(level)) return;
    for (int k = 0; k < kBoosterKinds; ++k) {
        const BoosterKind& kind = *AllBoosters()[k];
        if (kind.inLevel() && kind.tutorialLevel == level && kind.Stock() < 1) kind.SaveStock(1);
    }
}

void ButtonPressed(const BoosterKind& kind, int level) {
    Help* help = Help::instance.get();
    if (!help || level != kind.tutorialLevel) return;
    help->Hide();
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
