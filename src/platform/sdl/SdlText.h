// Labels rasterised with SDL2_ttf in the game's font (DejaVu Sans, regular and bold; TAPFALL_FONT and
// TAPFALL_FONT_BOLD or SetFontPaths replace them), optionally outlined, one picture per string and style.
#pragma once

#include <cstdint>
#include <map>
#include <string>

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

struct TextStyle {
    std::string text;
    bool bold = true;
    std::uint8_t r = 255, g = 255, b = 255;  // the fill; its alpha is applied when drawing
    int align = 1;                           // 0 left, 1 centre, 2 right: lines of wrapped text
    float wrapEm = 0;                        // wrap width in font sizes; 0 breaks only at newlines
    float outlineEm = 0;                     // outline width in font sizes; 0 draws none
    std::uint8_t outR = 0, outG = 0, outB = 0, outA = 255;
};

class SdlText {
public:
    SdlText() = default;
    ~SdlText();
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    // Starts SDL2_ttf; false (logged) when it cannot, and labels are then skipped.
    bool Init();
    void SetFontPaths(std::string regular, std::string bold);

    // The name under which a style is cached and made; the style is remembered until Forget.
    std::string Family(const TextStyle& style);
    // The style's picture with a font of `pixels` size; null when there is nothing to draw.
    SDL_Surface* Make(const std::string& family, int pixels);
    void Forget(const std::string& family) { styles_.erase(family); }

private:
    TTF_Font* Font(bool bold);

    bool ready_ = false;
    std::string paths_[2];
    TTF_Font* fonts_[2] = {nullptr, nullptr};
    bool tried_[2] = {false, false};
    std::map<std::string, TextStyle> styles_;
};
