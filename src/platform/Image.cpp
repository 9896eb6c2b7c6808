/*
 * Fades an image's alpha in a straight line over game time, from whatever alpha it has when the
 * fade starts.
 */
#include "platform/Image.h"

#include <algorithm>

#include "platform/World.h"

void Image::CrossFadeAlpha(float alpha, float seconds) {
    if (seconds <= 0) {
        color.a = alpha;
        fadeLeft_ = 0;
        return;
    }
    fadeFrom_ = color.a;
    fadeTo_ = alpha;
    fadeTime_ = fadeLeft_ = seconds;
}

void Image::Update() {
    // Also keeps the division below from running before a fade has set its duration.
    if (fadeLeft_ <= 0) return;
    fadeLeft_ = std::max(0.0f, fadeLeft_ - world().deltaTime());
    const float p = 1.0f - fadeLeft_ / fadeTime_;
    color.a = fadeFrom_ + (fadeTo_ - fadeFrom_) * p;
}
