#include "platform/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/Camera.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"

namespace {
struct DrawItem {
    int layer;
    int order;
    size_t seq;
    SpriteRenderer* sprite;
};

void Collect(SceneObject* o, std::vector<DrawItem>& out, size_t& seq) {
    if (!o->activeSelf()) return;
    for (auto& c : o->components())
        if (auto* s = dynamic_cast<SpriteRenderer*>(c.get()); s && s->enabled && !s->sprite.empty())
            out.push_back({SortingLayerIndex(s->sortingLayerName), s->sortingOrder, seq++, s});
    for (size_t i = 0; i < o->childCount(); ++i) Collect(o->GetChild(i), out, seq);
}
}  // namespace

SdlBackend::~SdlBackend() {
    for (auto& [key, tex] : textures_) SDL_DestroyTexture(tex);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (window_ || renderer_) {
        IMG_Quit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

bool SdlBackend::Open(const std::string& title) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive once, as touches
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("cannot start video: ") + SDL_GetError());
        return false;
    }
    IMG_Init(IMG_INIT_PNG);
    // 9:16, as tall as 85% of the usable screen allows.
    int h = 1280;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 200) h = std::min(h, int(usable.h * 0.85));
    int w = h * 9 / 16;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        Log::Error(std::string("cannot open a window: ") + SDL_GetError());
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        Log::Error(std::string("cannot draw in the window: ") + SDL_GetError());
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    UpdateSize();
    return true;
}

void SdlBackend::UpdateSize() {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &pixelW_, &pixelH_);
    pointScale_ = ww > 0 ? float(pixelW_) / float(ww) : 1.0f;
}

bool SdlBackend::Poll(InputState& state) {
    SDL_Event e;
    bool keepRunning = true;
    auto at = [&](float px, float py) { state.pointer.screenPosition = {px, float(pixelH_) - py, 0}; };
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: keepRunning = false; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSize();
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) state.back = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button != SDL_BUTTON_LEFT) break;
                // A press and its release in one frame: keep the press, the release comes next frame.
                state.pointer.pressed = state.pointer.held = true;
                at(e.button.x * pointScale_, e.button.y * pointScale_);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button != SDL_BUTTON_LEFT) break;
                state.pointer.released = true;
                state.pointer.held = false;
                at(e.button.x * pointScale_, e.button.y * pointScale_);
                break;
            case SDL_MOUSEMOTION:
                if (state.pointer.held) at(e.motion.x * pointScale_, e.motion.y * pointScale_);
                break;
            case SDL_FINGERDOWN:
                state.pointer.pressed = state.pointer.held = true;
                at(e.tfinger.x * pixelW_, e.tfinger.y * pixelH_);
                break;
            case SDL_FINGERUP:
                state.pointer.released = true;
                state.pointer.held = false;
                at(e.tfinger.x * pixelW_, e.tfinger.y * pixelH_);
                break;
            case SDL_FINGERMOTION: at(e.tfinger.x * pixelW_, e.tfinger.y * pixelH_); break;
            default: break;
        }
    }
    return keepRunning;
}

SDL_Texture* SdlBackend::TextureFor(const std::string& path, int w, int h) {
    auto key = std::make_tuple(path, w, h);
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    SDL_Texture* tex = nullptr;
    const std::string file = (std::filesystem::path(Resources::AssetRoot()) / path).string();
    if (SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb")) {
        SDL_Surface* surf = IMG_LoadSizedSVG_RW(rw, w, h);
        SDL_RWclose(rw);
        if (surf) {
            tex = SDL_CreateTextureFromSurface(renderer_, surf);
            SDL_FreeSurface(surf);
        }
    }
    if (!tex) Log::Warning("cannot draw " + path);
    textures_[key] = tex;  // a failure is remembered too, so it is reported once
    return tex;
}

void SdlBackend::Draw(World& world) {
    Camera* cam = Camera::main.get();
    SDL_SetRenderDrawColor(renderer_, 38, 30, 66, 255);
    SDL_RenderClear(renderer_);
    if (cam) {
        cam->pixelWidth = pixelW_;
        cam->pixelHeight = pixelH_;
        std::vector<DrawItem> items;
        size_t seq = 0;
        for (auto& r : world.roots()) Collect(r.get(), items, seq);
        std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
            return std::tie(a.layer, a.order, a.seq) < std::tie(b.layer, b.order, b.seq);
        });
        const float ppu = cam->pixelsPerUnit();
        for (auto& it : items) {
            SpriteRenderer* s = it.sprite;
            SceneObject* o = s->gameObject;
            const Vec3 scale = o->lossyScale();
            const float wpx = std::abs(s->sprite.width * scale.x) * ppu, hpx = std::abs(s->sprite.height * scale.y) * ppu;
            if (wpx < 0.5f || hpx < 0.5f || s->color.a <= 0.0f) continue;
            SDL_Texture* tex = TextureFor(s->sprite.path, std::max(1, int(std::lround(wpx))),
                                          std::max(1, int(std::lround(hpx))));
            if (!tex) continue;
            const Vec3 p = cam->WorldToScreenPoint(o->position());
            SDL_FRect dst{p.x - wpx / 2, float(pixelH_) - p.y - hpx / 2, wpx, hpx};
            auto byte = [](float v) { return Uint8(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
            SDL_SetTextureColorMod(tex, byte(s->color.r), byte(s->color.g), byte(s->color.b));
            SDL_SetTextureAlphaMod(tex, byte(s->color.a));
            SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, -o->worldRotationZ(), nullptr, SDL_FLIP_NONE);
        }
    }
    // Read back before presenting: the back buffer is undefined afterwards.
    if (!screenshotPath_.empty()) {
        screenshotTaken_ = SaveScreenshot(screenshotPath_);
        if (!screenshotTaken_) Log::Error("cannot write screenshot " + screenshotPath_);
        screenshotPath_.clear();
    }
    SDL_RenderPresent(renderer_);
}

bool SdlBackend::SaveScreenshot(const std::string& path) {
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, pixelW_, pixelH_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surf) return false;
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, surf->pixels, surf->pitch) == 0 &&
              IMG_SavePNG(surf, path.c_str()) == 0;
    SDL_FreeSurface(surf);
    return ok;
}
