// Where the boosters meet the level tutorial: the overlay moved into the bar on a booster's
// tutorial level, the second step shown when its button is pressed, the tutorial hidden once
// the booster has fired (`Help`, in tutorial/).
#pragma once

struct BoosterKind;
class Booster;

namespace BoosterTutorial {
// On the in-level boosters' tutorial levels the overlay goes into the bar under the taught button.
void PlaceOverlayInBar(Booster& bar, int level);
// A booster's button was pressed on its tutorial level: hide step 1 and show step 2.
void ButtonPressed(const BoosterKind& kind, int level);
// A booster that picks one piece fired on the tutorial level of one of them.
void LineOrPieceFired(int level);
// The oven booster's exchange started on its tutorial level.
void OvenExchanged(int level);
}  // namespace BoosterTutorial
