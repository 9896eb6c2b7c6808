#include "boosters/BoosterTutorial.h"

#include "boosters/Booster.h"
#include "boosters/BoosterKinds.h"

namespace BoosterTutorial {

void PlaceOverlayInBar(Booster& /*bar*/, int /*level*/) {}

void ButtonPressed(const BoosterKind& /*kind*/, int /*level*/) {}

void LineOrPieceFired(int /*level*/) {}

void OvenExchanged(int /*level*/) {}

}  // namespace BoosterTutorial
