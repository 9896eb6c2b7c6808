// What the board asks of the level's tutorial: whether a course is running, and to show its next
// step. The tutorial controller (`Help`) answers; the board never names it.
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

class BoardTutorial : public Component {
public:
    // The controller of the screen that teaches; empty without one.
    static inline Ref<BoardTutorial> controller;

    virtual bool Teaching() const = 0;
    virtual void Show() = 0;
};
