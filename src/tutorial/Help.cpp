#include "tutorial/Help.h"

#include "board/itemGrid.h"
#include "level/StageLoader.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "progress/CoreData.h"
#include "tutorial/HelpPopup.h"
#include "tutorial/StepTable.h"

int Help::Level() { return StageLoader::instance ? StageLoader::instance->Stage : 0; }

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
    return shown;
}

void Help::Show() {
    if (LevelPassed()) {
        SelfDisactive();
        return;
    }
    if (const TutorialStep* row = FindTutorialStep(Level(), step, StepShownBy::Show)) CreateStep(*row, gameObject);
}

void Help::Hide() {
    if (SceneObject* shown = current.get()) {
        HelpControl::LetGoUnder(shown);
        shown->SetActive(false);
    }
    if (step == 2) {
        step = 0;
        SelfDisactive();
    }
}

void Help::SelfDisactive() {
    if (SceneObject* board = world().Find("Board"))
        if (auto* grid = board->GetComponent<itemGrid>()) grid->Hint();
    help = false;
    HelpControl::LetGoUnder(gameObject);
    gameObject->SetActive(false);
}

void Help::ShowOnMap() {
    if (LevelPassed()) return;
    if (const TutorialStep* row = FindTutorialStep(Level(), step, StepShownBy::ShowOnMap)) CreateStep(*row, gameObject);
}
