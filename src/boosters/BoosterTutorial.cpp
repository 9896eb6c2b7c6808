#include "boosters/BoosterTutorial.h"

#include "boosters/BoosterKinds.h"
#include "platform/SceneObject.h"
#include "tutorial/Help.h"
#include "tutorial/StepTable.h"

namespace BoosterTutorial {
namespace {
// The in-level booster this level teaches, and its place in the bar; -1 for none.
int TaughtInBar(int level) {
    const auto bar = InLevelBoosters();
    for (size_t k = 0; k < bar.size(); ++k)
        if (bar[k].tutorialLevel == level) return static_cast<int>(k);
    return -1;
}

// The taught booster's second step leaves once a booster that picks `picks` pieces has fired.
void HideSecondStep(int level, int picks) {
    Help* help = Help::instance.get();
    const int taught = TaughtInBar(level);
    if (help && taught >= 0 && InLevelBoosters()[static_cast<size_t>(taught)].picks == picks && help->step == 2)
        help->Hide();
}
}  // namespace

void GiveLesson(int level) {
    if (!Help::enabled || Help::LevelPassed() || !IsLevelTutorialLevel(level)) return;
    for (const BoosterKind& kind : InLevelBoosters())
        if (kind.tutorialLevel == level && kind.Stock() < 1) kind.SaveStock(1);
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

void LineOrPieceFired(int level) { HideSecondStep(level, 1); }

void OvenExchanged(int level) { HideSecondStep(level, 2); }

}  // namespace BoosterTutorial
