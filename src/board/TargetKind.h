// How each kind of level target looks as it is counted: the name and picture of the object that
// flies to the target panel, the panel's icon, and their scale. Shared by the board and the panel.
#pragma once

#include <array>
#include <string>

#include "model/Types.h"

struct TargetKind {
    TARGET_TYPE type = TARGET_TYPE::NONE;
    const char* flightName = "";
    float scale = 1.0f;
    bool byColour = false;    // the picture, and what counts, depend on the unit's colour
    bool scalesIcon = false;  // the panel's icon takes `scale`; other kinds keep the icon's own
    std::string (*picture)(int colour) = nullptr;

    // The template whose picture shows a unit of this kind and colour; empty when there is none.
    std::string PicturePath(int colour) const { return picture ? picture(colour) : std::string(); }
};

// The kinds the panel shows and the rules count; null for NONE, SCORE and unknown values.
const TargetKind* FindTargetKind(TARGET_TYPE type);

class StageLoader;
// Whether any of the level's four targets is of `kind`.
bool HasTarget(const StageLoader& level, TARGET_TYPE kind);

class itemGrid;
// One of a level's four targets as the board counts it: the amount the level asks and what is left.
struct TargetSlot {
    TARGET_TYPE type = TARGET_TYPE::NONE;
    int colour = 0;
    int amount = 0;
    int left = 0;
};
// All four, in slot order; empty slots have type NONE. Nothing but NONE without a loaded level.
std::array<TargetSlot, 4> TargetSlots(const itemGrid& board);
