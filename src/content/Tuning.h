// Our values for every tuning field of Configuration that the game leaves to the build:
// pace of the board, scores, the coin economy and lives. One table, applied to the scene's copy.
#pragma once

#include <span>
#include <variant>

#include "model/Configuration.h"

struct TuningValue {
    const char* name;  // the field's name, for tools and tests
    std::variant<float Configuration::*, int Configuration::*, bool Configuration::*> field;
    double value;
    const char* why;
};

std::span<const TuningValue> TuningTable();

// Sets every field of the table; live state (lives held, begin-booster choices ...) is left alone.
void ApplyTuning(Configuration& config);
