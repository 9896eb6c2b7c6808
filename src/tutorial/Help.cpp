/*
 * Walks a level's tutorial course by the step number. Show and ShowOnMap look up the row for the
 * level, the current step and the place it is shown; CreateStep builds its object and advances the
 * number. While the shown step waits for a tap, Waiting holds back the next one and filters the
 * board's taps until TapTaken hides it.
 */
#include "tutorial/Help.h"

#include "board/itemGrid.h"
#include "level/StageLoader.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "progress/CoreData.h"
#include "tutorial/HelpPopup.h"
#include "tutorial/StepFocus.h"
#include "tutorial/StepTable.h"

int Help::Level() { return StageLoader::instance ? StageLoader::instance->Stage : 0; }

// Level 5 counts as passed once the opened level is 6; without CoreData no level does.
bool Help::LevelPassed() { return CoreData::instance && CoreData::instance->GetOpendedLevel() > Level(); }

void Help::Awake() {
    if (!instance) {
        instance = this;
        controller = this;
    } else if (instance.get() != this)
        world().Destroy(gameObject);
}

void Help::Start() {
    if (instance.get() != this || onMap) return;
    if (!enabled) {
        // Played without tutorials the level runs as if the screen had none: no extra hint search.
        gameObject->SetActive(false);
        return;
    }
    if (IsLevelTutorialLevel(Level()))
        help = true;
    else
        SelfDisactive();
}

// On failure step and current stay as they were, so the next call looks up the same row again.
SceneObject* Help::CreateStep(const TutorialStep& row, SceneObject* parent) {
    const std::string path = row.path();
    SceneObject* shown = world().Instantiate(path);
    if (!shown) {
        Log::Error("No tutorial step at " + path);
        return nullptr;
    }
    shown->name = row.name;
    step = row.after;
    shown->SetParent(parent, true);
    shown->localScale = {1, 1, 1};
    current = shown;
    shownAt_ = world().time();
    tappedSinceShown_ = false;
    return shown;
}

void Help::Update() {
    if (world().input().pointer.pressed || world().input().keys.confirm) tappedSinceShown_ = true;
}

void Help::Show() {
    if (LevelPassed()) {
        SelfDisactive();
        return;
    }
    // A step that waits for its tap stays until it gets it; the idle chain asks every turn, and a
    // sentence that has just come up is left to be read.
    if (Waiting()) return;
    const SceneObject* shown = current.get();
    // A step shown at 10.0 holds its place at 11.5 and can be replaced from 12.0 on, or sooner
    // after a tap or once it is hidden.
    if (shown && shown->activeInHierarchy() && !tappedSinceShown_ && world().time() - shownAt_ < kReadSeconds) return;
    if (const TutorialStep* row = FindTutorialStep(Level(), step, StepShownBy::Show)) CreateStep(*row, gameObject);
}

StepFocus* Help::Waiting() const {
    SceneObject* shown = current.get();
    if (!help || !shown || !shown->activeInHierarchy()) return nullptr;
    auto* focus = shown->GetComponent<StepFocus>();
    // A focus whose target is not found does not count as waiting; otherwise it would refuse taps
    // and block the course.
    return focus && focus->WaitsForTap() && focus->found() ? focus : nullptr;
}

bool Help::AllowsTap(int i, int j, bool armed) const {
    const StepFocus* focus = Waiting();
    return !focus || focus->Accepts(i, j, armed);
}

void Help::TapTaken() {
    StepFocus* focus = Waiting();
    if (!focus) return;
    HelpControl::LetGoUnder(focus->gameObject);
    // current still points to the hidden step, but Waiting ignores inactive objects, so the next
    // Show can move on.
    focus->gameObject->SetActive(false);
}

void Help::LevelEnds() {
    help = false;
    HelpControl::LetGoUnder(gameObject);
    gameObject->SetActive(false);
}

void Help::Hide() {
    if (SceneObject* shown = current.get()) {
        HelpControl::LetGoUnder(shown);
        shown->SetActive(false);
    }
    // Only step 2 ends the course here; after any other step it stays active and the next Show
    // continues from the same number.
    if (step == 2) {
        step = 0;
        SelfDisactive();
    }
}

void Help::SelfDisactive() {
    // The board gets its hint search here because the course no longer stands in for it; LevelEnds
    // closes without one.
    if (SceneObject* board = world().Find("Board"))
        if (auto* grid = board->GetComponent<itemGrid>()) grid->Hint();
    help = false;
    HelpControl::LetGoUnder(gameObject);
    gameObject->SetActive(false);
}

void Help::ShowOnMap() {
    // Unlike Show, a passed level leaves this object active, and neither a waiting step nor the
    // reading time delays the new one.
    if (LevelPassed()) return;
    if (const TutorialStep* row = FindTutorialStep(Level(), step, StepShownBy::ShowOnMap)) CreateStep(*row, gameObject);
}
