// What the game's tuning sets a field to, read where the game reads it: tests of lives, the
// countdown, prices and package amounts follow the tuning rather than write its numbers again.
#pragma once

#include <string>

#include "content/Tuning.h"
#include "model/Configuration.h"

template <class T>
T Tuned(T Configuration::*field) {
    Configuration tuned;
    ApplyTuning(tuned);
    return tuned.*field;
}

// The lives as the bars and popups write them: "held/most".
inline std::string LivesText(int held) {
    return std::to_string(held) + "/" + std::to_string(Tuned(&Configuration::maxLife));
}
