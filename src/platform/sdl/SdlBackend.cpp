#include "platform/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/Build.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/ClipRect.h"
#include "platform/Image.h"
#include "platform/Letterbox.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "platform/UiLayout.h"
#include "platform/World.h"
#include "platform/sdl/SdlSvg.h"
#include "platform/sdl/SdlText.h"
#include "platform/sdl/SdlTextureCache.h"

namespace {
constexpr float kPi = 3.14159265f;
constexpr SDL_Color kClear{38, 30, 66, 255};
// Labels kept at most (2 MB): a score counting up is a new label every frame, each else kept for
// seconds after; a screen's own labels, each as wide as its text, come to well under this.
constexpr double kLabelBudgetPixels = 512.0 * 1024.0;
// What a dialog not yet open has made of a picture: whole up to this size, else a stand-in.
constexpr double kPreparedWholePixels = 128.0 * 128.0;
constexpr int kPreparedStandIn = 4;

// A game in play frees pictures and labels every second, and the pages they leave in the heap go
// back to the system only when trimmed: now and then, at a tenth of a millisecond a time.
void TrimNowAndThen() {
#ifdef __GLIBC__
    static auto last = std::chrono::steady_clock::now();
    const auto now = std::chrono::steady_clock::now();
    if (now - last < std::chrono::seconds(2)) return;
    last = now;
    malloc_trim(0);
#endif
}

Uint8 Byte(float v) { return Uint8(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// The rotation (degrees, counter-clockwise) and scale an element inherits below its canvas.
struct Inherited {
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
};
Inherited InheritedBelow(const SceneObject* obj, const SceneObject* canvas) {
    Inherited in;
    for (const SceneObject* o = obj; o && o != canvas; o = o->parent()) {
        in.rotation += o->localRotation.z;
        in.scaleX *= o->localScale.x;
        in.scaleY *= o->localScale.y;
    }
    return in;
}

bool Headless(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// Without a graphics device OpenGL would draw on the processor too, after loading a shader compiler
// that doubles the time to the first frame and adds some 90 MB: SDL's own software renderer is the
// better choice then. SDL_RENDER_DRIVER decides when set.
bool PreferSoftware(const char* driver) {
    if (Headless(driver)) return true;
    if (const char* wanted = SDL_GetHint(SDL_HINT_RENDER_DRIVER); wanted && *wanted)
        return std::strcmp(wanted, "software") == 0;
#ifdef __linux__
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().rfind("render", 0) == 0 ||
            entry.path().filename().string().rfind("card", 0) == 0)
            return false;
    return true;
#else
    return false;
#endif
}

// A point of the unit square (v down) from its centre towards `angle`, clockwise from the top.
SDL_FPoint OnSquare(float angle) {
    const float dx = std::sin(angle), dy = -std::cos(angle);
    const float m = std::max(std::abs(dx), std::abs(dy));
    return {0.5f + 0.5f * dx / m, 0.5f + 0.5f * dy / m};
}
}  // namespace

// One thing to draw: a world sprite, a UI picture (textured or flat) or a label.
struct DrawItem {
    // Order: overlay canvases last; then sorting layer and order; at a tie a canvas sits behind the
    // sprites (it is further from the camera); then the order things were found in.
    int overlay = 0, layer = 0, order = 0, tie = 0;
    size_t seq = 0;
    enum class Kind { Sprite, Picture, Flat, Label } kind = Kind::Sprite;
    int ticket = -1;
    int baked = -1;                      // the picture baked turned, mirrored and tinted as drawn, when it is worth it
    float cx = 0, cy = 0, w = 0, h = 0;  // window pixels, y down: centre and size
    float angle = 0;                     // degrees clockwise
    bool flipX = false, flipY = false;
    SDL_Color color{255, 255, 255, 255};
    Image::FillMethod fill = Image::FillMethod::Horizontal;
    float fillAmount = 1;
    Text::Align align = Text::Align::Center;
    int textPixels = 0;
    bool clipped = false;  // drawn only inside `clip` (window pixels, y down)
    // A flat colour over the whole game (a dimmer, a scene change's cover) goes over the letterbox
    // margins too, so they darken and fade with the game.
    bool wholeWindow = false;
    SDL_Rect clip{0, 0, 0, 0};

    auto key() const { return std::tie(overlay, layer, order, tie, seq); }
};

namespace {
// A picture drawn turned, mirrored or tinted asks for its baked look as well as its plain self.
void WantLook(TextureCache& cache, const std::string& path, DrawItem& d, int w, int h) {
    if (d.angle == 0 && !d.flipX && !d.flipY && d.color.r == 255 && d.color.g == 255 && d.color.b == 255) return;
    if (d.fillAmount < 1) return;  // drawn as a fan of the plain picture
    TextureCache::Look look;
    look.angle = d.angle;
    look.flipX = d.flipX;
    look.flipY = d.flipY;
    look.r = d.color.r;
    look.g = d.color.g;
    look.b = d.color.b;
    d.baked = cache.WantBaked(path, w, h, look);
}

}  // namespace

struct SdlBackend::Frame {
    std::vector<DrawItem> items;
};

SdlBackend::SdlBackend() = default;

SdlBackend::~SdlBackend() {
    // Textures belong to the renderer: they go first.
    DropStaticLayers();
    labels_.reset();
    pictures_.reset();
    text_.reset();
    RememberWindow();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) {
        IMG_Quit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

bool SdlBackend::Open(const std::string& title) {
#ifdef __GLIBC__
    // Pictures are large and come and go with the screens: each in its own mapping, so a freed one
    // goes back to the system rather than staying in the heap (glibc would raise this bound as
    // pictures are freed, and keep them).
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive once, as touches
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("cannot start video: ") + SDL_GetError());
        return false;
    }
    videoStarted_ = true;
    const bool headless = Headless(SDL_GetCurrentVideoDriver());
    SDL_Rect place;
    PlaceWindow(headless, place);
    const int w = place.w, h = place.h;
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // Made for OpenGL from the start: the renderer would otherwise replace the window to get it.
    const bool software = PreferSoftware(SDL_GetCurrentVideoDriver());
    if (!software) window_ = SDL_CreateWindow(title.c_str(), place.x, place.y, w, h, flags | SDL_WINDOW_OPENGL);
    if (!window_) window_ = SDL_CreateWindow(title.c_str(), place.x, place.y, w, h, flags);
    if (!window_) {
        Log::Error(std::string("cannot open a window: ") + SDL_GetError());
        return false;
    }
    // The software renderer draws the same pixels on every driver (screenshots can be compared);
    // drawing straight into the window's framebuffer spares starting OpenGL just to show it.
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!software) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        Log::Error(std::string("cannot draw in the window: ") + SDL_GetError());
        return false;
    }
    SDL_RendererInfo info;
    vsync_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    if (const char* full = std::getenv("TAPFALL_FULL_REDRAW")) alwaysFull_ = std::strcmp(full, "1") == 0;
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate >= 30) minFrameSeconds_ = 1.0 / mode.refresh_rate;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    NoteWindowPlace();
    if (startFullscreen_) SetFullscreen(true);
    UpdateSize();

    // Something on screen before anything is loaded.
    SDL_SetRenderDrawColor(renderer_, kClear.r, kClear.g, kClear.b, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    lastPresent_ = std::chrono::steady_clock::now();
    firstFrameAt_ = lastPresent_;

    svg_ = std::make_unique<SvgLibrary>();
    text_ = std::make_unique<SdlText>();
    text_->Init();
    SvgLibrary* svg = svg_.get();
    SdlText* text = text_.get();
    // Made on workers where there are threads; a page has none (an asynchronous task would never
    // come back), so there every picture is made on the game thread.
    pictures_ = std::make_unique<TextureCache>(
        renderer_, [svg](const std::string& path, int pw, int ph) { return svg->Rasterise(path, pw, ph); },
        kThreadsAvailable);
    pictures_->SetShaped(IsRoundedShapePath);
    labels_ = std::make_unique<TextureCache>(
        renderer_, [text](const std::string& family, int px, int) { return text->Make(family, px); }, false,
        [text](const std::string& family) { text->Forget(family); });
    labels_->SetBudget(kLabelBudgetPixels);
    // The window's pixels with an alpha channel of the same order: ARGB over a plain RGB window.
    if (SDL_Surface* screen = software_ ? SDL_GetWindowSurface(window_) : nullptr) {
        const Uint32 format = screen->format->format == SDL_PIXELFORMAT_RGB888   ? SDL_PIXELFORMAT_ARGB8888
                              : screen->format->format == SDL_PIXELFORMAT_BGR888 ? SDL_PIXELFORMAT_ABGR8888
                                                                                 : SDL_PIXELFORMAT_UNKNOWN;
        pictures_->SetPixelFormat(format);
        labels_->SetPixelFormat(format);
    }
    return true;
}

void SdlBackend::SetFontPaths(const std::string& regular, const std::string& bold) {
    if (text_) text_->SetFontPaths(regular, bold);
}

// The game sees only the letterboxed viewport: its size is the screen size for the camera and the
// canvases, and pointer positions are measured inside it.
void SdlBackend::SetSpareBudget(double ms) {
    if (pictures_) pictures_->SetSpareBudget(ms);
    if (labels_) labels_->SetSpareBudget(ms);
}

void SdlBackend::UpdateSize() {
    fullRedraw_ = true;
    DropStaticLayers();
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (SDL_GetRendererOutputSize(renderer_, &windowPixelW_, &windowPixelH_) != 0) {
        windowPixelW_ = ww;
        windowPixelH_ = wh;
    }
    pointScaleX_ = ww > 0 ? float(windowPixelW_) / float(ww) : 1.0f;
    pointScaleY_ = wh > 0 ? float(windowPixelH_) / float(wh) : 1.0f;
    const Viewport v = FitReference(windowPixelW_, windowPixelH_);
    viewport_ = {v.x, v.y, v.width, v.height};
    pixelW_ = v.width;
    pixelH_ = v.height;
}

SDL_Color SdlBackend::MarginColor() const {
    const Camera* cam = Camera::main.get();
    if (!cam) return kClear;
    const Color c = cam->backgroundColor;
    return {Byte(c.r), Byte(c.g), Byte(c.b), 255};
}

void SdlBackend::SyncCamera() const {
    if (Camera* cam = Camera::main.get()) {
        cam->pixelWidth = pixelW_;
        cam->pixelHeight = pixelH_;
    }
}

bool SdlBackend::Poll(InputState& state) {
    SDL_Event e;
    bool keepRunning = true;
    auto at = [&](float px, float py) {
        const Viewport v{viewport_.x, viewport_.y, viewport_.w, viewport_.h};
        state.pointer.screenPosition = WindowToViewport(v, px, py);
    };
    auto press = [&](float px, float py) {
        // A press and its release in one frame: keep the press, the release comes next frame.
        state.pointer.pressed = state.pointer.held = true;
        at(px, py);
    };
    auto release = [&](float px, float py) {
        state.pointer.released = true;
        state.pointer.held = false;
        at(px, py);
    };
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                keepRunning = false;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        UpdateSize();
                        NoteWindowPlace();
                        break;
                    case SDL_WINDOWEVENT_MOVED:
                        NoteWindowPlace();
                        fullRedraw_ = true;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        minimised_ = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        minimised_ = false;
                        fullRedraw_ = true;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        unfocused_ = true;
                        break;
                    case SDL_WINDOWEVENT_LEAVE:
                        state.pointer.hovering = false;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        unfocused_ = false;
                        fullRedraw_ = true;
                        break;
                    // Another window lay over ours, or it was hidden: what the screen shows of it
                    // is no longer what we drew, so the next frame paints all of it again.
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        fullRedraw_ = true;
                        break;
                    default:
                        break;
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                minimised_ = true;
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                minimised_ = false;
                break;
            case SDL_KEYDOWN:
                if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                    state.back = true;
                if (!e.key.repeat) WindowKey(e.key.keysym.sym, e.key.keysym.mod);
                PlayKey(e.key.keysym.sym, e.key.keysym.mod, e.key.repeat != 0, state.keys);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) press(e.button.x * pointScaleX_, e.button.y * pointScaleY_);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) release(e.button.x * pointScaleX_, e.button.y * pointScaleY_);
                break;
            case SDL_MOUSEMOTION:
                if (state.pointer.held && primaryFinger_ < 0) at(e.motion.x * pointScaleX_, e.motion.y * pointScaleY_);
                // Only a real mouse hovers: a finger's moves arrive as touches.
                if (!state.pointer.held && e.motion.which != SDL_TOUCH_MOUSEID) {
                    const Viewport v{viewport_.x, viewport_.y, viewport_.w, viewport_.h};
                    state.pointer.hovering = true;
                    state.pointer.hoverPosition =
                        WindowToViewport(v, e.motion.x * pointScaleX_, e.motion.y * pointScaleY_);
                }
                break;
            case SDL_MOUSEWHEEL:
                state.wheel += e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY;
                break;
            case SDL_FINGERDOWN:
                if (primaryFinger_ >= 0) break;
                primaryFinger_ = e.tfinger.fingerId;
                state.pointer.hovering = false;  // touch: no outline under a resting mouse
                press(e.tfinger.x * windowPixelW_, e.tfinger.y * windowPixelH_);
                break;
            case SDL_FINGERUP:
                if (e.tfinger.fingerId != primaryFinger_) break;
                primaryFinger_ = -1;
                release(e.tfinger.x * windowPixelW_, e.tfinger.y * windowPixelH_);
                break;
            case SDL_FINGERMOTION:
                if (e.tfinger.fingerId == primaryFinger_) at(e.tfinger.x * windowPixelW_, e.tfinger.y * windowPixelH_);
                break;
            default:
                break;
        }
    }
    if (const bool background = minimised_ || unfocused_; background != background_) {
        background_ = background;
        state.pauseChange = background;
    }
    // The frame's Update reads screen-to-world conversions; they must see the current size.
    SyncCamera();
    return keepRunning;
}

// ---- gathering -------------------------------------------------------------------------------

namespace {
// A mask's world rectangle as whole window pixels (y down), rounded outwards by nothing: pieces
// must not bleed a pixel over the frame.
SDL_Rect ScreenClip(const Rect& world, const Camera& cam, int screenH) {
    const Vec3 lo = cam.WorldToScreenPoint({world.x - world.width / 2, world.y - world.height / 2, 0});
    const Vec3 hi = cam.WorldToScreenPoint({world.x + world.width / 2, world.y + world.height / 2, 0});
    const int x0 = int(std::lround(lo.x)), x1 = int(std::lround(hi.x));
    const int y0 = int(std::lround(float(screenH) - hi.y)), y1 = int(std::lround(float(screenH) - lo.y));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void GatherSprites(SceneObject* o, const Camera& cam, int screenW, int screenH, TextureCache& cache,
                   std::vector<DrawItem>& out, size_t& seq, std::optional<SDL_Rect> clip = std::nullopt,
                   const ClipRect* masking = nullptr) {
    if (!o->activeSelf()) return;
    if (auto* mask = o->GetComponent<ClipRect>(); mask && mask->enabled)
        if (const auto world = WorldClipOf(o)) {
            clip = ScreenClip(*world, cam, screenH);
            masking = mask;
        }
    for (auto& c : o->components()) {
        auto* s = dynamic_cast<SpriteRenderer*>(c.get());
        if (!s || !s->enabled || s->sprite.empty() || s->color.a <= 0.0f) continue;
        const bool masked = clip && masking && masking->Masks(s->sortingLayerName);
        if (masked && (clip->w <= 0 || clip->h <= 0)) continue;
        const float ppu = cam.pixelsPerUnit();
        const Vec3 scale = o->lossyScale();
        const float w = std::abs(s->sprite.width * scale.x) * ppu, h = std::abs(s->sprite.height * scale.y) * ppu;
        if (w < 0.5f || h < 0.5f) continue;
        const Vec3 p = cam.WorldToScreenPoint(o->position());
        const float cx = p.x, cy = float(screenH) - p.y, reach = 0.5f * std::hypot(w, h);
        if (cx + reach < 0 || cx - reach > screenW || cy + reach < 0 || cy - reach > screenH) continue;
        if (masked && (cx + reach < clip->x || cx - reach > clip->x + clip->w || cy + reach < clip->y ||
                       cy - reach > clip->y + clip->h))
            continue;
        DrawItem d;
        d.layer = SortingLayerIndex(s->sortingLayerName);
        d.order = s->sortingOrder;
        d.tie = 1;
        d.seq = seq++;
        d.kind = DrawItem::Kind::Sprite;
        d.ticket = cache.Want(s->sprite.path, int(std::lround(w)), int(std::lround(h)));
        d.cx = cx;
        d.cy = cy;
        d.w = w;
        d.h = h;
        d.angle = -o->worldRotationZ();
        d.flipX = scale.x < 0;
        d.flipY = scale.y < 0;
        d.color = {Byte(s->color.r), Byte(s->color.g), Byte(s->color.b), Byte(s->color.a)};
        WantLook(cache, s->sprite.path, d, int(std::lround(w)), int(std::lround(h)));
        if (masked) {
            d.clipped = true;
            d.clip = *clip;
        }
        out.push_back(d);
    }
    for (size_t i = 0; i < o->childCount(); ++i)
        GatherSprites(o->GetChild(i), cam, screenW, screenH, cache, out, seq, clip, masking);
}

// Fits a picture of `aspect` (width over height) inside w x h, centred.
void FitAspect(float aspect, float& w, float& h) {
    if (aspect <= 0 || w <= 0 || h <= 0) return;
    if (w / h > aspect)
        w = h * aspect;
    else
        h = w / aspect;
}
}  // namespace

void SdlBackend::Gather(World& world, Frame& frame) {
    auto& items = frame.items;
    size_t seq = 0;
    if (const Camera* cam = Camera::main.get(); cam && cam->isActiveAndEnabled())
        for (auto& r : world.roots()) GatherSprites(r.get(), *cam, pixelW_, pixelH_, *pictures_, items, seq);

    GatherUi(CollectUi(world, pixelW_, pixelH_), pixelH_, false, frame);
    // A backdrop drawn over the whole window already lies behind the viewport: once is seamless.
    std::stable_sort(items.begin(), items.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.key() < b.key(); });
}

// The canvases that cover the whole window, margins included, stretched to it: drawn first, behind
// the letterboxed game.
void SdlBackend::GatherMargins(World& world, Frame& frame) {
    GatherUi(CollectUi(world, windowPixelW_, windowPixelH_), windowPixelH_, true, frame);
    std::stable_sort(frame.items.begin(), frame.items.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.key() < b.key(); });
}

void SdlBackend::GatherUi(const std::vector<UiElement>& ui, int screenH, bool margins, Frame& frame) {
    auto& items = frame.items;
    for (size_t i = 0; i < ui.size(); ++i) {
        const UiElement& el = ui[i];
        if (margins != el.canvas->coverWindow && (margins || Boxed())) continue;
        const Inherited in = InheritedBelow(el.obj, el.canvas->gameObject);
        DrawItem base;
        base.overlay = el.canvas->overlay ? 1 : 0;
        base.layer = el.layer;
        base.order = el.order;
        base.tie = 0;
        base.cx = el.screenRect.x;
        base.cy = float(screenH) - el.screenRect.y;
        base.w = std::abs(el.screenRect.width);
        base.h = std::abs(el.screenRect.height);
        base.angle = -in.rotation;
        base.flipX = in.scaleX < 0;
        base.flipY = in.scaleY < 0;
        // Wholly off the screen (most of a tall scrolling map): nothing to draw or to make, but
        // for a picture a few screens' height from it, which is made ahead on workers so a scroll
        // finds it ready (a coarse stand-in the furthest ahead).
        const bool turned = base.angle != 0 || el.text;
        if (OffScreen(base.cx, base.cy, base.w, base.h, turned)) {
            constexpr float kAheadScreens = 3;
            const Image* img = el.image;
            const float reachY = turned ? 0.5f * std::hypot(base.w, base.h) : 0.5f * base.h;
            const float off = std::max(-(base.cy + reachY), base.cy - reachY - float(pixelH_)) / float(pixelH_);
            const bool near = !OffScreen(base.cx, float(pixelH_) / 2, base.w, base.h, turned) && off <= kAheadScreens;
            if (!preparing_ && near && img && !img->sprite.empty() && img->color.a > 0 && !img->preserveAspect &&
                base.angle == 0 && base.w >= 0.5f && base.h >= 0.5f)
                pictures_->Ahead(img->sprite.path, int(std::lround(base.w)), int(std::lround(base.h)),
                                 std::max(0.0f, off));
            continue;
        }

        // Scaled down evenly on its way somewhere (a popup springing open): its pictures are made
        // for the size it comes to rest at, and drawn smaller meanwhile.
        const float shrunk = std::abs(in.scaleX);
        const bool uniform = shrunk > 0 && std::abs(std::abs(in.scaleY) - shrunk) < 1e-4f;
        const bool resting = !(uniform && shrunk < 1);
        // A spring overshooting its rest draws its pictures, shapes and labels from the ones made
        // for the rest, a little larger.
        const bool overshooting = uniform && shrunk > 1 && shrunk < 1.5f;
        auto rest = [&](float size) { return resting && !overshooting ? 0 : int(std::lround(size / shrunk)); };
        // What is only being prepared (a dialog not yet open) is made in spare time, not asked of this frame.
        auto want = [&](TextureCache& cache, const std::string& family, int w, int h, int restW = 0, int restH = 0) {
            if (!preparing_) return cache.Want(family, w, h, restW, restH);
            // A large picture (a dialog's card) only as a stand-in a quarter of its size each way, a
            // sixteenth of its memory: the opening springs from it while its own size is made on a
            // worker. Labels and small pictures are made whole: they would be made on this thread.
            if (&cache == pictures_.get() && double(w) * h > kPreparedWholePixels)
                cache.Prewarm(family, std::max(1, w / kPreparedStandIn), std::max(1, h / kPreparedStandIn));
            else
                cache.Prewarm(family, w, h);
            return -1;
        };
        if (Image* img = el.image; img && img->color.a > 0 && img->fillAmount > 0 && base.w >= 0.5f && base.h >= 0.5f) {
            DrawItem d = base;
            d.seq = 2 * i;
            d.color = {Byte(img->color.r), Byte(img->color.g), Byte(img->color.b), Byte(img->color.a)};
            d.fill = img->fillMethod;
            d.fillAmount = std::min(1.0f, img->fillAmount);
            if (img->sprite.empty() && img->cornerRadius > 0) {
                // Drawn as a picture of the rounded shape, so its edges are smooth.
                d.kind = DrawItem::Kind::Picture;
                if (resting && !overshooting) {
                    const float radius =
                        img->cornerRadius * el.scale * std::min(std::abs(in.scaleX), std::abs(in.scaleY));
                    // Named as a shape whose corners scale with it from this width: at rest it is
                    // the very picture a spring towards this size is drawn from, made once for both.
                    const int w = int(std::lround(d.w)), h = int(std::lround(d.h));
                    d.ticket = want(*pictures_, RoundedShapePath(radius, w), w, h);
                    if (!preparing_) WantLook(*pictures_, RoundedShapePath(radius, w), d, w, h);
                } else {
                    // Its corners scale with it: one shape for every step of the way.
                    d.ticket = want(*pictures_, RoundedShapePath(img->cornerRadius * el.scale, rest(d.w)),
                                    int(std::lround(d.w)), int(std::lround(d.h)), rest(d.w), rest(d.h));
                }
            } else if (img->sprite.empty()) {
                d.kind = DrawItem::Kind::Flat;
                d.wholeWindow = Boxed() && !margins && d.angle == 0 && d.fillAmount >= 1 && d.cx - d.w / 2 <= 0.5f &&
                                d.cx + d.w / 2 >= float(pixelW_) - 0.5f && d.cy - d.h / 2 <= 0.5f &&
                                d.cy + d.h / 2 >= float(pixelH_) - 0.5f;
            } else {
                if (img->preserveAspect) FitAspect(svg_->Aspect(img->sprite.path), d.w, d.h);
                d.kind = DrawItem::Kind::Picture;
                d.ticket = want(*pictures_, img->sprite.path, int(std::lround(d.w)), int(std::lround(d.h)), rest(d.w),
                                rest(d.h));
                if (resting && !overshooting && !preparing_)
                    WantLook(*pictures_, img->sprite.path, d, int(std::lround(d.w)), int(std::lround(d.h)));
            }
            items.push_back(d);
        }
        if (Text* txt = el.text; txt && !txt->text.empty() && txt->color.a > 0 && txt->fontSize > 0) {
            const float unitsX = el.scale * std::abs(in.scaleX), unitsY = el.scale * std::abs(in.scaleY);
            const int px = int(std::lround(txt->fontSize * unitsY));
            if (px < 2 || unitsX <= 0) continue;
            DrawItem d = base;
            d.seq = 2 * i + 1;
            d.kind = DrawItem::Kind::Label;
            d.align = txt->alignment;
            d.textPixels = px;
            d.color = {Byte(txt->color.r), Byte(txt->color.g), Byte(txt->color.b), Byte(txt->color.a)};
            TextStyle style;
            style.text = txt->text;
            style.bold = txt->bold;
            style.r = d.color.r;
            style.g = d.color.g;
            style.b = d.color.b;
            style.align = txt->alignment == Text::Align::Left ? 0 : txt->alignment == Text::Align::Right ? 2 : 1;
            // Widths in font sizes do not change as the label scales, so a scaling label keeps one style.
            style.wrapEm = base.w > 0 ? base.w / (txt->fontSize * unitsX) : 0;
            style.outlineEm = txt->outline > 0 ? txt->outline / txt->fontSize : 0;
            style.outR = Byte(txt->outlineColor.r);
            style.outG = Byte(txt->outlineColor.g);
            style.outB = Byte(txt->outlineColor.b);
            style.outA = Byte(txt->outlineColor.a);
            d.ticket = want(*labels_, text_->Family(style), px, 0, rest(float(px)), 0);
            items.push_back(d);
        }
    }
}

bool SdlBackend::OffScreen(float cx, float cy, float w, float h, bool turned) const {
    // A picture square to the screen covers its own box: one that only touches the screen's edge
    // (the side columns of a scenery wider than a tall window) shows nothing, less than half a
    // pixel of it landing there. A turned one, or text (which may run past its box), keeps to the
    // circle around it.
    const float diagonal = 0.5f * std::hypot(w, h);
    const float reachX = turned ? diagonal : 0.5f * w, reachY = turned ? diagonal : 0.5f * h;
    const float edge = turned ? 0.0f : 0.5f;
    return cx + reachX <= edge || cx - reachX >= float(pixelW_) - edge || cy + reachY <= edge ||
           cy - reachY >= float(pixelH_) - edge;
}

// Pictures of what is in the scene but hidden (other menu pages): made in spare time, so showing
// them later does not stall a frame.
void SdlBackend::Prewarm(World& world) {
    const Camera* cam = Camera::main.get();
    std::vector<SceneObject*> stack;
    for (auto& r : world.roots()) stack.push_back(r.get());
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        for (size_t i = 0; i < o->childCount(); ++i) stack.push_back(o->GetChild(i));
        if (auto* s = o->GetComponent<SpriteRenderer>(); s && cam && !s->sprite.empty()) {
            const Vec3 scale = o->lossyScale();
            const float ppu = cam->pixelsPerUnit();
            const float w = std::abs(s->sprite.width * scale.x) * ppu, h = std::abs(s->sprite.height * scale.y) * ppu;
            if (w >= 0.5f && h >= 0.5f) pictures_->Prewarm(s->sprite.path, int(std::lround(w)), int(std::lround(h)));
        }
        if (auto* img = o->GetComponent<Image>(); img && img->enabled && !img->sprite.empty()) {
            const Canvas* canvas = CanvasOf(o);
            if (!canvas) continue;
            const Rect r = CanvasRectOf(o, canvas->Size(pixelW_, pixelH_));
            const float s = canvas->ScaleFactor(pixelW_, pixelH_);
            float w = std::abs(r.width * s), h = std::abs(r.height * s);
            // Far along a scrolled page (the map's upper levels): made if it ever comes near.
            const Vec3 at = canvas->CanvasToScreen({r.x, r.y, 0}, pixelW_, pixelH_);
            if (OffScreen(at.x, at.y, w, h, InheritedBelow(o, canvas->gameObject).rotation != 0)) continue;
            if (img->preserveAspect) FitAspect(svg_->Aspect(img->sprite.path), w, h);
            if (w >= 0.5f && h >= 0.5f) pictures_->Prewarm(img->sprite.path, int(std::lround(w)), int(std::lround(h)));
        }
    }
    if (prepareLikely_) PrepareLikely(world);
}

std::int64_t SdlBackend::texturesMadeForFrames() const {
    return (pictures_ ? pictures_->madeForFrames() : 0) + (labels_ ? labels_->madeForFrames() : 0);
}

std::int64_t SdlBackend::picturesMadeForFrames() const { return pictures_ ? pictures_->madeForFrames() : 0; }

// The dialogs this screen may open, built unseen at their resting layout for a moment: their
// pictures, labels and rounded shapes are made in spare time, so a first opening makes nothing.
void SdlBackend::PrepareLikely(World& world) {
    std::vector<std::pair<const ObjectTemplate*, SceneObject*>> likely;
    std::vector<SceneObject*> stack;
    for (auto& r : world.roots()) stack.push_back(r.get());
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // Not what is on its way out, such as a dialog another window has just prepared: every
        // window prepares the same.
        if (o->destroyPending()) continue;
        for (size_t i = 0; i < o->childCount(); ++i) stack.push_back(o->GetChild(i));
        for (auto& c : o->components()) {
            const auto [tmpl, under] = c->opensLater();
            if (!tmpl || !under) continue;
            if (std::none_of(likely.begin(), likely.end(), [t = tmpl](const auto& l) { return l.first == t; }))
                likely.push_back({tmpl, under});
        }
    }
    if (likely.empty()) return;
    std::vector<SceneObject*> previews;
    for (auto& [tmpl, under] : likely) {
        SceneObject* p = world.Preview(*tmpl, under);
        p->SetActive(true);
        p->localScale = Vec3::one();
        previews.push_back(p);
    }
    std::vector<UiElement> ui;
    for (const UiElement& el : CollectUi(world, pixelW_, pixelH_))
        for (const SceneObject* o = el.obj; o; o = o->parent())
            if (std::find(previews.begin(), previews.end(), o) != previews.end()) {
                ui.push_back(el);
                break;
            }
    Frame unseen;
    preparing_ = true;
    GatherUi(ui, pixelH_, false, unseen);
    preparing_ = false;
    for (SceneObject* p : previews) world.EndPreview(p);
}

// ---- drawing ---------------------------------------------------------------------------------

namespace {
// Draws the part of a picture (or a flat colour) given as a fan of unit-square points (v down,
// the first point the hub), mapped onto the item's rotated rectangle.
void DrawFan(SDL_Renderer* r, SDL_Texture* tex, const DrawItem& d, const std::vector<SDL_FPoint>& fan) {
    if (fan.size() < 3) return;
    const float rad = d.angle * kPi / 180.0f, c = std::cos(rad), s = std::sin(rad);
    std::vector<SDL_Vertex> verts;
    verts.reserve(fan.size());
    for (SDL_FPoint uv : fan) {
        // Mirroring moves where a part of the picture lands, not which part it is.
        const float u = d.flipX ? 1 - uv.x : uv.x, v = d.flipY ? 1 - uv.y : uv.y;
        const float lx = (u - 0.5f) * d.w, ly = (v - 0.5f) * d.h;
        verts.push_back({{d.cx + lx * c - ly * s, d.cy + lx * s + ly * c}, d.color, uv});
    }
    if (tex) {
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    }
    // One triangle per call: the software renderer reads two triangles sharing an edge of a fan as an
    // axis-aligned rectangle when two of their corners happen to line up.
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
        const int idx[3] = {0, int(i), int(i + 1)};
        SDL_RenderGeometry(r, tex, verts.data(), int(verts.size()), idx, 3);
    }
}

std::vector<SDL_FPoint> FillFan(Image::FillMethod method, float amount) {
    switch (method) {
        case Image::FillMethod::Horizontal:  // from the left
            return {{0, 0}, {amount, 0}, {amount, 1}, {0, 1}};
        case Image::FillMethod::Vertical:  // from the bottom
            return {{0, 1 - amount}, {1, 1 - amount}, {1, 1}, {0, 1}};
        case Image::FillMethod::Radial360: {  // clockwise from the top
            const float end = amount * 2 * kPi;
            std::vector<SDL_FPoint> fan{{0.5f, 0.5f}, OnSquare(0)};
            for (float corner : {0.25f * kPi, 0.75f * kPi, 1.25f * kPi, 1.75f * kPi})
                if (corner < end) fan.push_back(OnSquare(corner));
            fan.push_back(OnSquare(end));
            return fan;
        }
    }
    return {};
}

// Where a baked picture goes: its box centred where the item is, at whole pixels.
SDL_Rect BakedPlace(const DrawItem& d, const TextureCache::Found& b) {
    return {int(std::lround(d.cx - 0.5f * float(b.width))), int(std::lround(d.cy - 0.5f * float(b.height))), b.width,
            b.height};
}

// A texture drawn whole onto an item's rectangle; sharp when it matches the pixels exactly.
void DrawWhole(SDL_Renderer* r, SDL_Texture* tex, int texW, int texH, const DrawItem& d, float w, float h, float cx,
               float cy) {
    SDL_FRect dst{cx - w / 2, cy - h / 2, w, h};
    if (d.angle == 0 && texW == int(std::lround(w)) && texH == int(std::lround(h))) {
        dst = {std::round(dst.x), std::round(dst.y), float(texW), float(texH)};
    }
    SDL_SetTextureColorMod(tex, d.color.r, d.color.g, d.color.b);
    SDL_SetTextureAlphaMod(tex, d.color.a);
    const int flip = (d.flipX ? SDL_FLIP_HORIZONTAL : 0) | (d.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(r, tex, nullptr, &dst, d.angle, nullptr, SDL_RendererFlip(flip));
}
}  // namespace

namespace {
// Where a label's rendering lands: its drawn size and centre (a borrowed larger rendering is scaled
// down to the asked size; the alignment moves it along its own axis).
struct LabelBox {
    float w, h, cx, cy;
};
LabelBox PlaceLabel(const DrawItem& d, const TextureCache::Found& t) {
    const float k = float(d.textPixels) / float(t.madeW);
    const float w = t.width * k, h = t.height * k;
    const float along = d.align == Text::Align::Left    ? (w - d.w) / 2
                        : d.align == Text::Align::Right ? (d.w - w) / 2
                                                        : 0.0f;
    const float rad = d.angle * kPi / 180.0f;
    return {w, h, d.cx + along * std::cos(rad), d.cy + along * std::sin(rad)};
}
}  // namespace

void SdlBackend::Render(const Frame& frame) {
    for (const DrawItem& d : frame.items) RenderItem(d);
}

// An item under a mask is drawn within it, and within the area being redrawn, if any.
void SdlBackend::RenderItem(const DrawItem& d) {
    if (!d.clipped) return RenderUnclipped(d);
    SDL_Rect clip = d.clip;
    if (areaClip_ && !SDL_IntersectRect(&d.clip, &*areaClip_, &clip)) return;
    SDL_RenderSetClipRect(renderer_, &clip);
    RenderUnclipped(d);
    SDL_RenderSetClipRect(renderer_, areaClip_ ? &*areaClip_ : nullptr);
}

void SdlBackend::RenderUnclipped(const DrawItem& d) {
    ++stats_.copies;
    switch (d.kind) {
        case DrawItem::Kind::Sprite:
        case DrawItem::Kind::Picture: {
            if (const auto b = pictures_->Get(d.baked); b.texture) {
                // Turned and tinted already: a plain copy of its box, at whole pixels.
                const SDL_Rect dst = BakedPlace(d, b);
                SDL_SetTextureColorMod(b.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(b.texture, d.color.a);
                SDL_RenderCopy(renderer_, b.texture, nullptr, &dst);
                break;
            }
            const auto t = pictures_->Get(d.ticket);
            if (!t.texture) break;
            if (d.kind == DrawItem::Kind::Picture && d.fillAmount < 1)
                DrawFan(renderer_, t.texture, d, FillFan(d.fill, d.fillAmount));
            else
                DrawWhole(renderer_, t.texture, t.width, t.height, d, d.w, d.h, d.cx, d.cy);
            break;
        }
        case DrawItem::Kind::Flat:
            if (d.wholeWindow) {
                // Over the margins too: a letterboxed frame leaves its box for this fill.
                const bool boxed = Boxed();
                if (boxed) {
                    SDL_RenderSetViewport(renderer_, nullptr);
                    SDL_RenderSetClipRect(renderer_, nullptr);
                }
                SDL_SetRenderDrawBlendMode(renderer_, d.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer_, d.color.r, d.color.g, d.color.b, d.color.a);
                SDL_RenderFillRect(renderer_, nullptr);
                if (boxed) {
                    SDL_RenderSetViewport(renderer_, &viewport_);
                    SDL_RenderSetClipRect(renderer_, areaClip_ ? &*areaClip_ : nullptr);
                }
            } else if (d.angle == 0 && d.fillAmount >= 1) {
                // An opaque fill needs no blending: the software renderer then just writes pixels.
                SDL_SetRenderDrawBlendMode(renderer_, d.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer_, d.color.r, d.color.g, d.color.b, d.color.a);
                // Whole pixels from rounded edges: fills that meet share their edge, with no seam
                // between them and no doubled strip where both would blend.
                const int x0 = int(std::lround(d.cx - d.w / 2)), x1 = int(std::lround(d.cx + d.w / 2));
                const int y0 = int(std::lround(d.cy - d.h / 2)), y1 = int(std::lround(d.cy + d.h / 2));
                const SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
                if (rect.w > 0 && rect.h > 0) SDL_RenderFillRect(renderer_, &rect);
            } else {
                DrawFan(renderer_, nullptr, d, FillFan(d.fill, d.fillAmount));
            }
            break;
        case DrawItem::Kind::Label: {
            const auto t = labels_->Get(d.ticket);
            if (!t.texture || t.madeW <= 0) break;
            const LabelBox box = PlaceLabel(d, t);
            // The colours are in the rendering; only the alpha is applied here.
            DrawItem label = d;
            label.color = {255, 255, 255, d.color.a};
            DrawWhole(renderer_, t.texture, t.width, t.height, label, box.w, box.h, box.cx, box.cy);
            break;
        }
    }
}

// ---- drawing only what changed ---------------------------------------------------------------

// One drawn item as the screen shows it: everything that decides its pixels, and where they go.
struct SdlBackend::Shown {
    DrawItem item;
    SDL_Texture* texture = nullptr;
    int texW = 0, texH = 0;
    SDL_Rect bounds{};
    // Drawn turned or mirrored through SDL's rotating copy, which makes the turned picture afresh
    // for every area the item is drawn in.
    bool turnedTheSlowWay = false;

    auto key() const {
        const DrawItem& d = item;
        return std::make_tuple(d.overlay, d.layer, d.order, d.tie, int(d.kind), texture, texW, texH, d.cx, d.cy, d.w,
                               d.h, d.angle, d.flipX, d.flipY, d.color.r, d.color.g, d.color.b, d.color.a, int(d.fill),
                               d.fillAmount, int(d.align), d.textPixels);
    }
    bool operator<(const Shown& o) const { return key() < o.key(); }
};

namespace {
// The pixels a rectangle of w x h centred at (cx, cy) and turned by `angle` degrees can touch,
// with a margin for smoothing and rounding.
SDL_Rect Reach(float cx, float cy, float w, float h, float angle) {
    const float rad = angle * kPi / 180.0f, c = std::abs(std::cos(rad)), s = std::abs(std::sin(rad));
    const float hx = 0.5f * (w * c + h * s) + 2, hy = 0.5f * (w * s + h * c) + 2;
    const int x0 = int(std::floor(cx - hx)), y0 = int(std::floor(cy - hy));
    return {x0, y0, int(std::ceil(cx + hx)) - x0, int(std::ceil(cy + hy)) - y0};
}

double Area(const SDL_Rect& r) { return double(std::max(0, r.w)) * double(std::max(0, r.h)); }

// Marks the screen in tiles and reads the marked tiles back as a few rectangles: runs along each
// row of tiles, joined with the run below when it spans the same columns.
std::vector<SDL_Rect> Tiled(const std::vector<SDL_Rect>& marks, int screenW, int screenH) {
    constexpr int kTile = 32;
    const int cols = (screenW + kTile - 1) / kTile, rows = (screenH + kTile - 1) / kTile;
    std::vector<char> dirty(size_t(cols) * size_t(rows), 0);
    for (const SDL_Rect& r : marks) {
        const int c0 = std::max(0, r.x / kTile), c1 = std::min(cols - 1, (r.x + r.w) / kTile);
        const int r0 = std::max(0, r.y / kTile), r1 = std::min(rows - 1, (r.y + r.h) / kTile);
        if (r.x + r.w < 0 || r.y + r.h < 0) continue;
        for (int y = r0; y <= r1; ++y)
            for (int x = c0; x <= c1; ++x) dirty[size_t(y) * cols + x] = 1;
    }
    std::vector<SDL_Rect> out;
    std::vector<std::pair<int, int>> open;  // runs of the row above: first and last column
    std::vector<size_t> openRect;
    for (int y = 0; y < rows; ++y) {
        std::vector<std::pair<int, int>> runs;
        for (int x = 0; x < cols;) {
            if (!dirty[size_t(y) * cols + x]) {
                ++x;
                continue;
            }
            int e = x;
            while (e + 1 < cols && dirty[size_t(y) * cols + e + 1]) ++e;
            runs.emplace_back(x, e);
            x = e + 1;
        }
        std::vector<size_t> runRect;
        for (const auto& run : runs) {
            size_t index = out.size();
            for (size_t k = 0; k < open.size(); ++k)
                if (open[k] == run) index = openRect[k];
            if (index == out.size())
                out.push_back({run.first * kTile, y * kTile, (run.second - run.first + 1) * kTile, kTile});
            else
                out[index].h += kTile;
            runRect.push_back(index);
        }
        open = std::move(runs);
        openRect = std::move(runRect);
    }
    for (SDL_Rect& r : out) {
        r.w = std::min(r.w, screenW - r.x);
        r.h = std::min(r.h, screenH - r.y);
    }
    return out;
}
}  // namespace

namespace {
// Few changes are redrawn in as few rectangles as fit them closely: an item that two rectangles
// share is drawn twice (a turned one even turned twice), so neighbours are taken together.
constexpr size_t kFewMarks = 64;
std::vector<SDL_Rect> Merged(const std::vector<SDL_Rect>& marks, int screenW, int screenH) {
    const SDL_Rect screen{0, 0, screenW, screenH};
    std::vector<SDL_Rect> rects;
    for (const SDL_Rect& m : marks) {
        SDL_Rect r;
        if (SDL_IntersectRect(&m, &screen, &r)) rects.push_back(r);
    }
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects.size() && !merged; ++i)
            for (size_t j = i + 1; j < rects.size() && !merged; ++j) {
                SDL_Rect u;
                SDL_UnionRect(&rects[i], &rects[j], &u);
                if (SDL_HasIntersection(&rects[i], &rects[j]) || Area(u) <= 1.3 * (Area(rects[i]) + Area(rects[j]))) {
                    rects[i] = u;
                    rects.erase(rects.begin() + long(j));
                    merged = true;
                }
            }
    }
    return rects;
}
}  // namespace

std::vector<SDL_Rect> SdlBackend::Changed(const std::vector<Shown>& now) {
    const SDL_Rect whole{0, 0, pixelW_, pixelH_};
    // The lists agree but for a stretch in the middle (usually a few items): only that is compared.
    size_t head = 0, tail = 0;
    while (head < now.size() && head < shown_.size() && now[head].key() == shown_[head].key()) ++head;
    head_ = head;
    if (fullRedraw_) return {whole};
    if (head == now.size() && head == shown_.size()) return {};  // nothing to draw
    while (tail < now.size() - head && tail < shown_.size() - head &&
           now[now.size() - 1 - tail].key() == shown_[shown_.size() - 1 - tail].key())
        ++tail;
    // Without pixels kept between frames (a GPU back buffer) a change redraws the whole window.
    if (!software_ || alwaysFull_) return {whole};
    // What appeared, vanished, moved or changed: where it was and where it is now.
    std::vector<Shown> before(shown_.begin() + long(head), shown_.end() - long(tail));
    std::vector<Shown> after(now.begin() + long(head), now.end() - long(tail));
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    std::vector<Shown> differ;
    std::set_symmetric_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(differ));
    std::vector<SDL_Rect> marks;
    for (const Shown& d : differ) marks.push_back(d.bounds);
    // A change of drawing order alone shows where the reordered items overlap.
    if (differ.empty())
        for (size_t i = 0; i < before.size() && i < after.size(); ++i) {
            marks.push_back(before[i].bounds);
            marks.push_back(after[i].bounds);
        }
    std::vector<SDL_Rect> areas =
        marks.size() <= kFewMarks ? Merged(marks, pixelW_, pixelH_) : Tiled(marks, pixelW_, pixelH_);
    double area = 0;
    for (const SDL_Rect& r : areas) area += Area(r);
    if (area > 0.6 * Area(whole)) return {whole};
    return areas;
}

void SdlBackend::Redraw(const Frame& frame, const std::vector<Shown>& now, const std::vector<SDL_Rect>& areas) {
    const bool whole =
        areas.size() == 1 && areas[0].x == 0 && areas[0].y == 0 && areas[0].w >= pixelW_ && areas[0].h >= pixelH_;
    (void)frame;
    const size_t first = layers_ ? layerCount_ : 0;
    for (const SDL_Rect& area : areas) {
        SDL_RenderSetClipRect(renderer_, whole ? nullptr : &area);
        areaClip_ = whole ? std::nullopt : std::optional<SDL_Rect>(area);
        if (layers_) {
            ++stats_.copies;
            stats_.coveredPixels += Area(area);
            SDL_RenderCopy(renderer_, layers_, nullptr, nullptr);
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, kClear.r, kClear.g, kClear.b, 255);
            SDL_RenderFillRect(renderer_, &area);
        }
        for (size_t i = first; i < now.size(); ++i) {
            SDL_Rect in;
            if (!SDL_IntersectRect(&now[i].bounds, &area, &in)) continue;
            RenderItem(now[i].item);
            stats_.coveredPixels += Area(in);
        }
        stats_.redrawnPixels += Area(area);
    }
    areaClip_.reset();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlBackend::DropStaticLayers() {
    if (layers_) SDL_DestroyTexture(layers_);
    layers_ = nullptr;
    layerCount_ = 0;
    steadyFrames_ = 0;
}

void SdlBackend::KeepStaticLayers(const std::vector<Shown>& now) {
    constexpr int kSteadyFrames = 30;  // half a second unchanged: worth a picture of its own
    // The picture is a window's worth of memory: a few flat layers (the title's sky) are cheaper
    // to draw again than to keep.
    constexpr size_t kFewestItems = 32;
    if (layers_ && head_ < layerCount_) DropStaticLayers();
    if (layers_ || alwaysFull_) return;
    steadyHead_ = steadyFrames_ == 0 ? head_ : std::min(steadyHead_, head_);
    if (++steadyFrames_ < kSteadyFrames) return;
    steadyFrames_ = 0;  // a fresh count either way
    if (steadyHead_ < kFewestItems) return;
    layers_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, pixelW_, pixelH_);
    if (!layers_) return;
    if (SDL_SetRenderTarget(renderer_, layers_) != 0) {
        DropStaticLayers();
        return;
    }
    SDL_SetRenderDrawColor(renderer_, kClear.r, kClear.g, kClear.b, 255);
    SDL_RenderClear(renderer_);
    for (size_t i = 0; i < steadyHead_ && i < now.size(); ++i) RenderItem(now[i].item);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetTextureBlendMode(layers_, SDL_BLENDMODE_NONE);
    layerCount_ = std::min(steadyHead_, now.size());
}

SdlBackend::TextureMemory SdlBackend::textureMemory() const {
    constexpr double kMB = 4.0 / (1024.0 * 1024.0);
    TextureMemory m;
    if (pictures_) m.pictures = pictures_->pixels() * kMB, m.baked = pictures_->bakedPixels() * kMB;
    if (labels_) m.labels = labels_->pixels() * kMB;
    if (layers_) m.layers = double(pixelW_) * pixelH_ * kMB;
    return m;
}

void SdlBackend::Show(const std::vector<SDL_Rect>& areas) {
    const bool whole = areas.size() == 1 && areas[0].w >= pixelW_ && areas[0].h >= pixelH_;
    if (!software_ || whole) {
        SDL_RenderPresent(renderer_);
        return;
    }
    // The software renderer draws into the window's own pixels: only the redrawn parts go out.
    SDL_RenderFlush(renderer_);
    if (SDL_UpdateWindowSurfaceRects(window_, areas.data(), int(areas.size())) != 0) SDL_RenderPresent(renderer_);
}

void SdlBackend::WaitForInput(double seconds) {
    if (seconds <= 0) return;
    SDL_WaitEventTimeout(nullptr, int(std::ceil(seconds * 1000.0)));
}

void SdlBackend::Draw(World& world) {
    stats_ = {};
    changed_ = false;
    std::vector<SDL_Rect> areas;
    const bool shoot = !screenshotPath_.empty();
    try {
        const bool newScene = world.sceneName() != scene_;
        if (newScene) {
            scene_ = world.sceneName();
            sceneReady_ = false;
            sceneFrame_ = pictures_->frame();
            pictures_->NewScene();
        }
        SyncCamera();
        const bool boxed = Boxed();
        Frame margins, frame;
        if (boxed) GatherMargins(world, margins);
        Gather(world, frame);
        if (newScene) {
            // The scene before is gone: its pictures go before this one's are made, not after.
            DropStaticLayers();
            pictures_->KeepOnlyWanted();
            labels_->KeepOnlyWanted();
        }
        if (shoot) pictures_->WaitForAhead();
        pictures_->Resolve();
        labels_->Resolve();
        svg_->FlushWarnings();
        if (boxed) {
            // A letterboxed window is drawn whole: the margins, then the layout in its box.
            SDL_RenderSetViewport(renderer_, nullptr);
            const SDL_Color margin = MarginColor();
            SDL_SetRenderDrawColor(renderer_, margin.r, margin.g, margin.b, 255);
            SDL_RenderClear(renderer_);
            Render(margins);
            SDL_RenderSetViewport(renderer_, &viewport_);
            Render(frame);
            SDL_RenderSetViewport(renderer_, nullptr);
            DropStaticLayers();
            shown_.clear();
            fullRedraw_ = true;
            changed_ = true;
            areas = {SDL_Rect{0, 0, windowPixelW_, windowPixelH_}};
        } else {
            std::vector<Shown> now;
            now.reserve(frame.items.size());
            for (const DrawItem& d : frame.items) {
                Shown v{d};
                const bool label = d.kind == DrawItem::Kind::Label;
                const auto baked = label ? TextureCache::Found{} : pictures_->Get(d.baked);
                const auto t = label ? labels_->Get(d.ticket) : baked.texture ? baked : pictures_->Get(d.ticket);
                v.texture = t.texture;
                v.texW = t.width;
                v.texH = t.height;
                if (label && t.texture && t.madeW > 0) {
                    const LabelBox box = PlaceLabel(d, t);
                    v.bounds = Reach(box.cx, box.cy, box.w, box.h, d.angle);
                } else {
                    v.bounds = Reach(d.cx, d.cy, d.w, d.h, d.angle);
                }
                if (baked.texture) {
                    const SDL_Rect place = BakedPlace(d, baked);
                    SDL_UnionRect(&v.bounds, &place, &v.bounds);
                }
                v.item.ticket = d.ticket;
                v.turnedTheSlowWay = !baked.texture && d.kind != DrawItem::Kind::Flat && d.fillAmount >= 1 &&
                                     (d.angle != 0 || d.flipX || d.flipY);
                now.push_back(v);
            }
            areas = Changed(now);
            // Beams crossing the board on the slant, too large to keep turned, would be turned once
            // per area they cross: then the box round all the areas is redrawn, each turned once.
            if (areas.size() > 1 && std::any_of(now.begin(), now.end(), [&](const Shown& v) {
                    if (!v.turnedTheSlowWay) return false;
                    int crossed = 0;
                    for (const SDL_Rect& a : areas) crossed += SDL_HasIntersection(&v.bounds, &a) ? 1 : 0;
                    return crossed > 1;
                })) {
                SDL_Rect all = areas[0];
                for (const SDL_Rect& a : areas) SDL_UnionRect(&all, &a, &all);
                areas = {all};
            }
            KeepStaticLayers(now);
            // A screenshot of a window whose pixels are not kept needs the frame drawn again.
            if (areas.empty() && shoot && !software_) areas = {SDL_Rect{0, 0, pixelW_, pixelH_}};
            if (!areas.empty()) Redraw(frame, now, areas);
            changed_ = !areas.empty();
            fullRedraw_ = false;
            shown_ = std::move(now);
        }
        const bool complete = pictures_->complete() && labels_->complete();
        lastFrameComplete_ = complete;
        texturesSettled_ = pictures_->settled() && labels_->settled();
        pictures_->EndFrame();
        labels_->EndFrame();
        TrimNowAndThen();
        if (complete && !sceneReady_) {
            sceneReady_ = true;
            // What the scene before held and this one does not draw is not kept for later: a
            // resting screen draws no frames, so no sweep would come to it.
            pictures_->DropUnusedSince(sceneFrame_);
            labels_->DropUnusedSince(sceneFrame_);
#ifdef __GLIBC__
            // The scene before left its objects' memory free in the heap: give it back.
            malloc_trim(0);
#endif
            if (!artReadyAt_) artReadyAt_ = std::chrono::steady_clock::now();
            Prewarm(world);
            texturesSettled_ = false;  // the prewarm queue is worked off in the next frames
        }
        lastError_.clear();
    } catch (const std::exception& e) {
        if (lastError_ != e.what()) Log::Error(std::string("drawing a frame: ") + e.what());
        lastError_ = e.what();
        fullRedraw_ = true;
        changed_ = true;
        areas = {SDL_Rect{0, 0, pixelW_, pixelH_}};
    }
    // Read back before presenting: the back buffer is undefined afterwards.
    if (shoot) {
        if (software_) SDL_RenderFlush(renderer_);
        screenshotTaken_ = SaveScreenshot(screenshotPath_);
        if (!screenshotTaken_) Log::Error("cannot write screenshot " + screenshotPath_ + ": " + SDL_GetError());
        screenshotPath_.clear();
    }
    if (changed_) {
        Show(areas);
        ++presentedFrames_;
    }
    stats_.presented = changed_;
    Pace();
}

// Vsync holds the loop to the display; where it does not (no screen, a virtual display), sleep so
// the game does not spin a core drawing frames nobody sees.
void SdlBackend::Pace() {
    const auto now = std::chrono::steady_clock::now();
    if (paced_) {
        const double spent = std::chrono::duration<double>(now - lastPresent_).count();
        const double left = minFrameSeconds_ * 0.95 - spent;
        if (left > 0.001) std::this_thread::sleep_for(std::chrono::duration<double>(left));
    }
    lastPresent_ = std::chrono::steady_clock::now();
}

bool SdlBackend::SaveScreenshot(const std::string& path) {
    // Opaque RGB: what the screen shows, whatever alpha the back buffer kept.
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, windowPixelW_, windowPixelH_, 24, SDL_PIXELFORMAT_RGB24);
    if (!surf) return false;
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, surf->pixels, surf->pitch) == 0 &&
              IMG_SavePNG(surf, path.c_str()) == 0;
    SDL_FreeSurface(surf);
    return ok;
}
