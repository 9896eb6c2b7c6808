// Where the boosters meet the level tutorial: the lesson's booster given to a player who has none,
// the second step shown when its button is pressed, the tutorial hidden once the booster has fired
// (`Help`, in tutorial/).
#pragma once

struct BoosterKind;

namespace BoosterTutorial {
// A level that teaches a booster lends one to a player who has none, or its lesson would open the
// shop instead: the stock is raised to 1 whenever the lesson is about to run, never beyond.
void GiveLesson(int level);
// A booster's button was pressed on its tutorial level: hide step 1 and show step 2.
void ButtonPressed(const BoosterKind& kind, int level);
// A booster that picks one piece fired on the tutorial level of one of them.
void LineOrPieceFired(int level);
// The oven booster's exchange started on its tutorial level.
void OvenExchanged(int level);
}  // namespace BoosterTutorial
