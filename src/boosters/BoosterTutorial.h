// Where the boosters meet the level tutorial: the overlay moved into the bar on a booster's
// tutorial level, the second step shown when its button is pressed, the tutorial hidden once
// the booster has fired (`Help`, in tutorial/).
#pragma once

struct BoosterKind;
class Booster;

namespace BoosterTutorial {
// On the five booster tutorial levels the overlay goes into the bar under the taught button.
void PlaceOverlayInBar(Booster& bar, int level);
// A booster's button was pressed on its tutorial level: hide step 1 and show step 2.
void ButtonPressed(const BoosterKind& kind, int level);
// A single, row, column or rainbow breaker fired on its tutorial level (7, 12, 15, 18).
void LineOrPieceFired(int level);
// The oven booster's exchange started on its tutorial level (25).
void OvenExchanged(int level);
}  // namespace BoosterTutorial
