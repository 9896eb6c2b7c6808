#include "platform/Letterbox.h"

#include <algorithm>
#include <cmath>

Viewport FitReference(int w, int h) {
    if (w <= 0 || h <= 0) return {};
    Viewport v;
    // Width-bound or height-bound, whichever leaves the whole reference in view.
    if (static_cast<long long>(w) * kReferenceHeight <= static_cast<long long>(h) * kReferenceWidth) {
        v.width = w;
        v.height = std::max(1, static_cast<int>(std::lround(double(w) * kReferenceHeight / kReferenceWidth)));
    } else {
        v.height = h;
        v.width = std::max(1, static_cast<int>(std::lround(double(h) * kReferenceWidth / kReferenceHeight)));
    }
    v.width = std::min(v.width, w);
    v.height = std::min(v.height, h);
    v.x = (w - v.width) / 2;
    v.y = (h - v.height) / 2;
    return v;
}

Vec3 WindowToViewport(const Viewport& v, float x, float y) {
    return {x - static_cast<float>(v.x), static_cast<float>(v.height) - (y - static_cast<float>(v.y)), 0};
}

void FittedWindowSize(int usableWidth, int usableHeight, float share, int& width, int& height) {
    height = std::max(64, static_cast<int>(usableHeight * share));
    width = height * kReferenceWidth / kReferenceHeight;
    if (usableWidth > 0 && width > usableWidth) {
        width = usableWidth;
        height = width * kReferenceHeight / kReferenceWidth;
    }
}
