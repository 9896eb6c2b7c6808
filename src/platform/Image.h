// A picture on a canvas: a sprite (or a flat colour when it has none), tinted, faded, partly filled.
#pragma once

#include <optional>
#include <string>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/SpriteRenderer.h"

class Image : public Component {
public:
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    Sprite sprite;  // only the path is used; the size comes from the RectTransform
    Color color;
    float fillAmount = 1.0f;
    FillMethod fillMethod = FillMethod::Horizontal;
    bool raycastTarget = true;  // takes pointer presses (buttons)
    bool preserveAspect = false;
    // A flat colour drawn as a rounded rectangle with corners of this radius (canvas units).
    float cornerRadius = 0.0f;

    // Fades alpha to `alpha` over `seconds` of game time (the colour's own alpha is what changes).
    void CrossFadeAlpha(float alpha, float seconds);
    bool fading() const { return fadeLeft_ > 0; }
    // The fade under way as a value, for a copy of a run that is put back (play/CourseCopy.h).
    struct Fade {
        float from, to, time, left;
    };
    Fade fade() const { return {fadeFrom_, fadeTo_, fadeTime_, fadeLeft_}; }
    void SetFade(const Fade& f) {
        fadeFrom_ = f.from;
        fadeTo_ = f.to;
        fadeTime_ = f.time;
        fadeLeft_ = f.left;
    }

    void Update() override;

private:
    float fadeFrom_ = 1, fadeTo_ = 1, fadeTime_ = 0, fadeLeft_ = 0;
};

// Part of a picture, drawn as a picture of its own: a box in fractions of the whole picture's
// width and height from its top left. A tall backdrop in such tiles is made only where it shows.
struct PicturePart {
    std::string file;
    float x = 0, y = 0, width = 1, height = 1;
};
std::string PicturePartPath(const std::string& file, float x, float y, float width, float height);
// The part a path names; nothing for the path of a whole picture.
std::optional<PicturePart> ParsePicturePart(const std::string& path);
