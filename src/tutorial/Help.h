// The tutorial controller: one per screen that teaches (the level screen, the map). It decides
// which step of the level's course to show and when, and ends the course; the step objects are its
// children, so hiding its object hides them all.
#pragma once

#include "board/BoardTutorial.h"
#include "platform/Ref.h"

class SceneObject;
struct TutorialStep;

class Help : public BoardTutorial {
public:
    static inline Ref<Help> instance;
    // Whether levels teach at all: the simulator and the bots play without tutorials unless asked.
    static inline bool enabled = true;

    int step = 0;              // the step shown last; 0 before the first, or after a skip
    Ref<SceneObject> current;  // the step object shown last
    bool help = false;         // active: the end-of-move decision shows steps, no hint search
    bool onMap = false;

    // A sentence stays at least this long before the next replaces it, unless the player taps.
    static constexpr double kReadSeconds = 2.0;

    void Awake() override;
    void Start() override;
    void Update() override;

    bool Teaching() const override { return help; }
    void Show() override;
    void Hide();
    void SelfDisactive();
    void ShowOnMap();
    // The level has been decided (bonus play, a result): whatever step is up has had its day.
    void LevelEnds() override;

    // Whether a tap on cell (i, j) is one the step shown asks for; a step that waits for its tap
    // refuses the others. `armed`: a booster is armed on the board.
    bool AllowsTap(int i, int j, bool armed) const override;
    // The tap the step asked for was taken: its mask and sentence go, the next step follows.
    void TapTaken() override;

    // Creates the row's step object under `parent`, makes it `current` and moves `step` on.
    SceneObject* CreateStep(const TutorialStep& row, SceneObject* parent);

    // The level being played, and whether it was passed already.
    static int Level();
    static bool LevelPassed();

private:
    class StepFocus* Waiting() const;  // the step shown, if it waits for a tap
    double shownAt_ = -1;
    bool tappedSinceShown_ = false;
};
