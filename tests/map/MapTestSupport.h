// Shared by the popup, transition and menu tests: taps aimed at a UI element's place on the headless
// screen. Each test's preferences start empty in a data folder of its own (support/ProcessState.h).
#pragma once

#include <gtest/gtest.h>

#include "platform/Canvas.h"
#include "platform/RectTransform.h"
#include "platform/SceneObject.h"
#include "platform/headless/ScriptedInput.h"

// The centre of an element in headless screen pixels (720 x 1280, origin bottom-left).
inline Vec3 ScreenCentre(const SceneObject* obj) {
    const Rect r = CanvasRectOf(obj);
    const Canvas* canvas = CanvasOf(obj);
    return canvas ? canvas->CanvasToScreen({r.x, r.y, 0}, 720, 1280) : Vec3{r.x, r.y, 0};
}

inline void TapOn(ScriptedInput& input, const SceneObject* obj) { input.Tap(ScreenCentre(obj)); }
