// One row per tutorial step: the level, after which step it shows, its template and object
// name, what shows it, and what the step looks like: its sentence, what it lights (a group of a
// colour, pieces of a kind, a named object or a booster's button), whether it dims the rest, its
// controls. `Help`, the booster bar and the step templates all read it.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "board/BoosterType.h"
#include "tutorial/StepFocus.h"

class Node;

enum class StepShownBy { Show, NextButton, BoosterButton, ShowOnMap };

struct StepLook {
    const char* text;
    StepFocus::On on = StepFocus::On::Nothing;
    bool (*piece)(const Node&) = nullptr;
    int most = 1;
    int colour = 0;
    const char* object = "";                    // a named object to light
    BOOSTER_TYPE booster = BOOSTER_TYPE::NONE;  // or this booster's button
    bool mask = false;                          // dim the rest and swallow presses there
    bool next = false;                          // the next control
    bool replaces = false;                      // hides the steps shown before it
    const char* skip = "Skip";                  // the skip control's word
    bool secondArrow = false;                   // the oven's second step points at two pieces
    bool needsArmed = false;                    // its tap is the taught booster's: a plain tap does not count
};

struct TutorialStep {
    int level;
    int before;  // `Help.step` the row waits for
    std::string (*path)();
    const char* name;  // the created step object's name
    int after;         // `Help.step` once it is shown
    StepShownBy by;
    StepLook look;
};

std::span<const TutorialStep> TutorialSteps();
// The row for this level, step and way of showing, or none.
const TutorialStep* FindTutorialStep(int level, int before, StepShownBy by);
// The levels whose level screen has a tutorial.
bool IsLevelTutorialLevel(int level);
