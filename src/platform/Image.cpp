/*
 * Moves an image's alpha along a straight line in world time, and writes a box within a picture
 * into its path as text that ParsePicturePart can split off again.
 */
#include "platform/Image.h"

#include <algorithm>
#include <cstdio>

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
    if (fadeLeft_ <= 0) return;
    fadeLeft_ = std::max(0.0f, fadeLeft_ - world().deltaTime());
    // With 0.5 of 2 seconds left p is 0.75; stopping the time at 0 makes the last step land on
    // fadeTo_.
    const float p = 1.0f - fadeLeft_ / fadeTime_;
    color.a = fadeFrom_ + (fadeTo_ - fadeFrom_) * p;
}

namespace {
const char* const kPartMark = "#part=";
}

std::string PicturePartPath(const std::string& file, float x, float y, float width, float height) {
    char box[96];
    std::snprintf(box, sizeof box, "%g,%g,%g,%g", x, y, width, height);
    return file + kPartMark + box;
}

std::optional<PicturePart> ParsePicturePart(const std::string& path) {
    const size_t at = path.rfind(kPartMark);
    if (at == std::string::npos) return std::nullopt;
    PicturePart part;
    part.file = path.substr(0, at);
    char end = 0;
    // The closing %c catches trailing text: "0,0,1,1x" converts five values, not four, and is
    // refused.
    if (std::sscanf(path.c_str() + at + std::char_traits<char>::length(kPartMark), "%f,%f,%f,%f%c", &part.x, &part.y,
                    &part.width, &part.height, &end) != 4)
        return std::nullopt;
    // The slack allows for the digits %g rounds away.
    if (part.width <= 0 || part.height <= 0 || part.x < 0 || part.y < 0 || part.x + part.width > 1.0001f ||
        part.y + part.height > 1.0001f)
        return std::nullopt;
    return part;
}
