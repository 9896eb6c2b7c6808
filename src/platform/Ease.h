// Easing curves: progress 0..1 in, fraction of the way out.
#pragma once

enum class Ease {
    Linear,
    EaseOutBack,  // overshoots the end slightly before settling
    EaseOutExpo,
    EaseInQuad,
    EaseOutQuad,
    EaseInOutQuad,
    EaseInOutSine,
    EaseOutSine,
};

float Evaluate(Ease ease, float t);
