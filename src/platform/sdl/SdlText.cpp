/*
 * Turns labels into surfaces in two steps: a style first becomes a string key under which it is
 * remembered, and later that key and a pixel size are rendered. Fonts open on first use and are
 * then shared by every label of that weight, so size, alignment and outline are set on the font
 * anew for each picture. Until initialisation succeeds no font is handed out and rendering gives
 * null. A returned surface belongs to the caller.
 */
#include "platform/sdl/SdlText.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Log.h"

namespace {
// A wrapped label comes out as wide as its wrap, however short its text: the empty columns go,
// keeping the text where its alignment put it (a centred one loses as much on either side).
SDL_Surface* Trimmed(SDL_Surface* s, int align) {
    // Null passes through, so a failed render stays null; the scan below needs 32-bit pixels with
    // an alpha mask.
    if (!s || s->format->BytesPerPixel != 4 || !s->format->Amask) return s;
    int first = s->w, last = -1;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        // Each row looks only outside the bounds found so far, as only those columns can widen
        // them.
        for (int x = 0; x < first; ++x)
            if (row[x] & s->format->Amask) {
                first = x;
                break;
            }
        for (int x = s->w - 1; x > last; --x)
            if (row[x] & s->format->Amask) {
                last = x;
                break;
            }
    }
    if (last < first) return s;
    int from = 0, to = s->w - 1;
    if (align == 0) {
        to = last;
    } else if (align == 2) {
        from = first;
    } else {
        // The smaller margin goes from both sides so the middle stays put: 100 wide with ink in
        // columns 20 to 69 keeps 20 to 79.
        const int margin = std::min(first, s->w - 1 - last);
        from = margin;
        to = s->w - 1 - margin;
    }
    if (from == 0 && to == s->w - 1) return s;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, to - from + 1, s->h, 32, s->format->format);
    if (!out) return s;
    // Row by row, since the two surfaces may differ in pitch.
    for (int y = 0; y < s->h; ++y)
        std::memcpy(static_cast<Uint8*>(out->pixels) + y * out->pitch,
                    static_cast<const Uint8*>(s->pixels) + y * s->pitch + from * 4, size_t(out->w) * 4);
    SDL_FreeSurface(s);
    return out;
}

const char* const kDefaultFonts[2] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
}  // namespace

SdlText::~SdlText() {
    // Fonts must be closed before TTF_Quit.
    for (TTF_Font*& f : fonts_)
        if (f) TTF_CloseFont(f);
    if (ready_) TTF_Quit();
}

bool SdlText::Init() {
    if (TTF_Init() != 0) {
        Log::Error(std::string("cannot start the font renderer: ") + TTF_GetError());
        return false;
    }
    ready_ = true;
    const char* regular = std::getenv("TAPFALL_FONT");
    const char* bold = std::getenv("TAPFALL_FONT_BOLD");
    std::string r = regular && *regular ? regular : kDefaultFonts[0];
    // With only the regular font replaced, bold labels use that same file; an empty variable
    // counts as unset.
    std::string b = bold && *bold ? bold : (regular && *regular ? regular : kDefaultFonts[1]);
    SetFontPaths(std::move(r), std::move(b));
    return true;
}

void SdlText::SetFontPaths(std::string regular, std::string bold) {
    for (int i = 0; i < 2; ++i) {
        if (fonts_[i]) TTF_CloseFont(fonts_[i]);
        fonts_[i] = nullptr;
        // Lets Font try again with the new path, even after a failed open.
        tried_[i] = false;
    }
    paths_[0] = std::move(regular);
    paths_[1] = std::move(bold);
}

TTF_Font* SdlText::Font(bool bold) {
    const int i = bold ? 1 : 0;
    if (!ready_) return nullptr;
    if (!tried_[i]) {
        // Set before opening, so a missing font is logged once rather than for every label.
        tried_[i] = true;
        fonts_[i] = TTF_OpenFont(paths_[i].c_str(), 32);
        if (!fonts_[i]) Log::Error("cannot open font " + paths_[i] + ": " + TTF_GetError() + "; labels are not drawn");
    }
    return fonts_[i];
}

std::string SdlText::Family(const TextStyle& s) {
    // The string leads; the style fields follow after a separator no label contains.
    char tail[96];
    std::snprintf(tail, sizeof tail, "\x1f%d%d%02x%02x%02x|%.3f|%.4f|%02x%02x%02x%02x", s.bold ? 1 : 0, s.align, s.r,
                  s.g, s.b, s.wrapEm, s.outlineEm, s.outR, s.outG, s.outB, s.outA);
    std::string family = s.text + tail;
    styles_.try_emplace(family, s);
    return family;
}

SDL_Surface* SdlText::Make(const std::string& family, int pixels) {
    auto it = styles_.find(family);
    if (it == styles_.end() || it->second.text.empty()) return nullptr;
    const TextStyle& s = it->second;
    TTF_Font* font = Font(s.bold);
    if (!font || TTF_SetFontSize(font, std::max(1, pixels)) != 0) return nullptr;
    TTF_SetFontWrappedAlign(font, s.align == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                  : s.align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                 : TTF_WRAPPED_ALIGN_CENTER);
    const int wrap = s.wrapEm > 0 ? std::max(1, int(std::lround(s.wrapEm * pixels))) : 0;
    // A thin outline never rounds away: 0.02 em at 20 pixels is 0.4, raised to 1.
    const int outline = s.outlineEm > 0 ? std::max(1, int(std::lround(s.outlineEm * pixels))) : 0;
    const SDL_Color fill{s.r, s.g, s.b, 255};
    // Wrap where the fill would: the outlined line is two outline widths wider.
    auto render = [&](SDL_Color c, int extra) {
        return TTF_RenderUTF8_Blended_Wrapped(font, s.text.c_str(), c, wrap > 0 ? wrap + extra : 0);
    };
    SDL_Surface* body = render(fill, 0);
    if (!body || outline == 0) return Trimmed(body, s.align);
    TTF_SetFontOutline(font, outline);
    SDL_Surface* around = render(SDL_Color{s.outR, s.outG, s.outB, s.outA}, 2 * outline);
    // The font is shared, so an outline left on would thicken the next label's fill.
    TTF_SetFontOutline(font, 0);
    if (!around) return Trimmed(body, s.align);
    SDL_SetSurfaceBlendMode(body, SDL_BLENDMODE_BLEND);
    // The outlined picture extends by the outline's width on each side, so the fill is shifted by
    // that much to sit centred in it.
    SDL_Rect at{outline, outline, body->w, body->h};
    SDL_BlitSurface(body, nullptr, around, &at);
    SDL_FreeSurface(body);
    return Trimmed(around, s.align);
}
