// Linear 0..1 colour with alpha, as sprites and UI images are tinted.
#pragma once

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    constexpr bool operator==(const Color&) const = default;
};
