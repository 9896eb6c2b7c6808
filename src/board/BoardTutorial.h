// What the board asks of the level's tutorial: whether a course is running, to show its next step,
// whether a tap is one the step shown waits for, and to know the tap was taken or the level decided.
// The tutorial controller (`Help`) answers; the board never names it.
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

class BoardTutorial : public Component {
public:
    // The controller of the screen that teaches; empty without one.
    static inline Ref<BoardTutorial> controller;

    virtual bool Teaching() const = 0;
    virtual void Show() = 0;
    // `armed`: a booster is armed on the board.
    virtual bool AllowsTap(int i, int j, bool armed) const = 0;
    virtual void TapTaken() = 0;
    virtual void LevelEnds() = 0;
};
