/*
 * Fits the fixed reference shape into windows and screens, and turns window points into viewport
 * points. The functions keep no state and work from what they are passed. WindowPlaceText and
 * ParseWindowPlace share one JSON layout, so their keys must change together.
 */
#include "platform/Letterbox.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numeric>

#include "platform/JsonText.h"

Viewport FitReference(int w, int h) {
    if (w <= 0 || h <= 0) return {};
    Viewport v;
    // Width-bound or height-bound, whichever leaves the whole reference in view.
    if (static_cast<long long>(w) * kReferenceHeight <= static_cast<long long>(h) * kReferenceWidth) {
        v.width = w;
        v.height = std::max(1, static_cast<int>(std::lround(double(w) * kReferenceHeight / kReferenceWidth)));
    } else {
        // For a window of 1280 x 720 the height binds: the viewport is 405 x 720 with x at 437.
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
    // The y axis flips: the viewport's top edge, y = v.y, becomes v.height, and its bottom edge
    // becomes 0.
    return {x - static_cast<float>(v.x), static_cast<float>(v.height) - (y - static_cast<float>(v.y)), 0};
}

std::string WindowPlaceText(const WindowPlace& p) {
    const nlohmann::json state = {
        {"x", p.x}, {"y", p.y}, {"width", p.width}, {"height", p.height}, {"fullscreen", p.fullscreen}};
    return state.dump() + "\n";
}

std::optional<WindowPlace> ParseWindowPlace(const std::string& text) {
    JsonText::Failure failure;
    const auto parsed = JsonText::Parse(text, failure);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    const nlohmann::json& state = *parsed;
    WindowPlace p;
    for (auto [key, field] : {std::pair{"x", &p.x}, {"y", &p.y}, {"width", &p.width}, {"height", &p.height}}) {
        const auto it = state.find(key);
        // A missing key, a fraction or a quoted number refuses the whole text.
        if (it == state.end() || !it->is_number_integer()) return std::nullopt;
        const long long v = it->get<long long>();
        if (v < -100000 || v > 100000) return std::nullopt;
        *field = static_cast<int>(v);
    }
    if (p.width < 64 || p.height < 64 || p.width > 16384 || p.height > 16384) return std::nullopt;
    // Unlike the numbers, a missing or odd fullscreen value just leaves the default, false.
    if (const auto it = state.find("fullscreen"); it != state.end() && it->is_boolean()) p.fullscreen = it->get<bool>();
    return p;
}

// Whole steps of the layout's exact shape (9 x 16 pixels), so the first window has no margins: a
// window one pixel off is letterboxed, which costs a whole redraw of every changed frame.
WindowPlace PlaceOnScreen(int width, int height, const WindowPlace& usable) {
    WindowPlace place{0, 0, std::max(1, width), std::max(1, height)};
    if (usable.width > 0 && usable.height > 0 && (place.width > usable.width || place.height > usable.height)) {
        // The smaller ratio keeps both sides inside: 720 x 1280 on a usable 1920 x 1000 scales by
        // 0.78125 to 562 x 1000.
        const double scale = std::min(double(usable.width) / place.width, double(usable.height) / place.height);
        place.width = std::max(1, static_cast<int>(place.width * scale));
        place.height = std::max(1, static_cast<int>(place.height * scale));
    }
    place.x = usable.x + (usable.width - place.width) / 2;
    place.y = usable.y + (usable.height - place.height) / 2;
    return place;
}

void FittedWindowSize(int usableWidth, int usableHeight, float share, int& width, int& height) {
    const int g = std::gcd(kReferenceWidth, kReferenceHeight);
    const int stepW = kReferenceWidth / g, stepH = kReferenceHeight / g;
    // A step is 9 x 16. A usable height of 1080 with share 0.5 gives 540 / 16 = 33 steps, so 297 x
    // 528. At least 5 steps are taken, but a narrow screen can lower that to one below.
    int steps = std::max(64 / stepH + 1, static_cast<int>(usableHeight * share) / stepH);
    if (usableWidth > 0 && steps * stepW > usableWidth) steps = std::max(1, usableWidth / stepW);
    width = steps * stepW;
    height = steps * stepH;
}
