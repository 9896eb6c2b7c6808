// Which step template each tutorial level shows, after which step, and what shows it.
#pragma once

#include <optional>
#include <span>
#include <string>

enum class StepShownBy { Show, NextButton, BoosterButton, ShowOnMap };

struct TutorialStep {
    int level;
    int before;  // `Help.step` the row waits for
    std::string (*path)();
    const char* name;  // the created step object's name
    int after;         // `Help.step` once it is shown
    StepShownBy by;
};

std::span<const TutorialStep> TutorialSteps();
// The row for this level, step and way of showing, or none.
const TutorialStep* FindTutorialStep(int level, int before, StepShownBy by);
// The levels whose level screen has a tutorial.
bool IsLevelTutorialLevel(int level);
