// Calls the cascade makes into work that comes later: the tutorial.
// Each does nothing yet, or the least the cascade needs, so the rules around them run and can be
// tested today.
#include "board/itemGrid.h"

// ---- The tutorial ----

bool itemGrid::TutorialActive() const { return false; }
void itemGrid::ShowTutorialStep() {}
