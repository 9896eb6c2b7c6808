// The window's place on the desktop: its first size, the size and position it had when the game
// last closed, fullscreen on F11 or Alt+Enter.
#include <SDL.h>
#if defined(TAPFALL_X11)
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Files.h"
#include "platform/Letterbox.h"
#include "platform/Log.h"
#include "platform/sdl/SdlBackend.h"

namespace {
const char* const kStateFile = "window.json";
constexpr float kShareOfScreen = 0.9f;

std::string StatePath() { return Files::PersistentDataPath() + "/" + kStateFile; }

// Some part of the window's title bar must land on a display, or the window could not be reached.
bool OnSomeDisplay(const SDL_Rect& r) {
    const int displays = SDL_GetNumVideoDisplays();
    for (int d = 0; d < displays; ++d) {
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(d, &usable) != 0) continue;
        const SDL_Point titleBar{r.x + r.w / 2, r.y + 8};
        if (SDL_PointInRect(&titleBar, &usable)) return true;
    }
    return false;
}
#if defined(TAPFALL_X11)
// The X display and window under an SDL window, when it is on X.
bool X11Of(SDL_Window* window, Display*& display, Window& x11) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    x11 = info.info.x11.window;
    return display != nullptr;
}
#endif

// Whether a window manager is there to act on a fullscreen request. SDL sends the request to it
// and believes it done: with none, the window keeps its size while the game is laid out for the
// whole screen, and shows a corner of it until the window is resized.
bool WindowManagerAnswers(SDL_Window* window) {
#if defined(TAPFALL_X11)
    Display* display = nullptr;
    Window x11 = 0;
    if (!X11Of(window, display, x11)) return true;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &after, &data) == Success &&
                       type == XA_WINDOW && count == 1;
    if (data) XFree(data);
    return found;
#else
    (void)window;
    return true;
#endif
}
}  // namespace

SDL_Rect SdlBackend::RealWindowRect() const {
    SDL_Rect r{0, 0, 0, 0};
    if (!window_) return r;
    SDL_GetWindowPosition(window_, &r.x, &r.y);
    SDL_GetWindowSize(window_, &r.w, &r.h);
#if defined(TAPFALL_X11)
    Display* display = nullptr;
    Window x11 = 0;
    XWindowAttributes a;
    if (X11Of(window_, display, x11) && XGetWindowAttributes(display, x11, &a)) {
        Window child = 0;
        int x = 0, y = 0;
        XTranslateCoordinates(display, x11, DefaultRootWindow(display), 0, 0, &x, &y, &child);
        r = {x, y, a.width, a.height};
    }
#endif
    return r;
}

void SdlBackend::CoverDisplay(bool on) {
    if (on) {
        SDL_Rect display;
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) != 0) return;
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, display.x, display.y);
        SDL_SetWindowSize(window_, display.w, display.h);
    } else {
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
}

void SdlBackend::RequestWindow(int width, int height, bool fullscreen) {
    if (width > 0 && height > 0) {
        requestedW_ = std::clamp(width, 64, 8192);
        requestedH_ = std::clamp(height, 64, 8192);
    }
    startFullscreen_ = fullscreen;
}

// Size and place for a new window: asked for (--window, TAPFALL_WINDOW), remembered from the last
// game, or the largest portrait window that fits the screen.
void SdlBackend::PlaceWindow(bool headless, SDL_Rect& place) {
    place = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kReferenceWidth, kReferenceHeight};
    if (requestedW_ <= 0)
        if (const char* size = std::getenv("TAPFALL_WINDOW"))
            if (int w = 0, h = 0; std::sscanf(size, "%dx%d", &w, &h) == 2) RequestWindow(w, h, startFullscreen_);
    SDL_Rect usable{0, 0, 0, 0};
    const bool screen = !headless && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 200;
    // On the usable area whatever its size: SDL's centring puts a window taller than the screen
    // above its top, where its title bar cannot be reached.
    const auto onScreen = [&] {
        if (!screen) return;
        const WindowPlace p = PlaceOnScreen(place.w, place.h, {usable.x, usable.y, usable.w, usable.h});
        place = {p.x, p.y, p.width, p.height};
    };
    if (requestedW_ > 0) {
        place.w = requestedW_;
        place.h = requestedH_;
        onScreen();
        return;  // a size asked for is not remembered
    }
    if (headless) return;
    remember_ = true;
    if (screen) FittedWindowSize(usable.w, usable.h, kShareOfScreen, place.w, place.h);
    onScreen();
    bool tooLarge = false;
    const auto text = Files::ReadAll(StatePath(), Files::kMostDataFileBytes, tooLarge);
    const auto kept = text ? ParseWindowPlace(*text) : std::nullopt;
    if (!kept) return;
    const SDL_Rect saved{kept->x, kept->y, kept->width, kept->height};
    place.w = saved.w;
    place.h = saved.h;
    if (OnSomeDisplay(saved)) {
        place.x = saved.x;
        place.y = saved.y;
    } else {
        onScreen();
    }
    startFullscreen_ = startFullscreen_ || kept->fullscreen;
}

void SdlBackend::NoteWindowPlace() {
    if (!window_ || fullscreen_) return;
    if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) return;
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
}

void SdlBackend::RememberWindow() {
    if (!remember_ || !window_ || windowed_.w <= 0) return;
    const WindowPlace place{windowed_.x, windowed_.y, windowed_.w, windowed_.h, fullscreen_};
    if (!Files::WriteAtomic(StatePath(), WindowPlaceText(place))) Log::Warning("cannot remember the window's place");
}

void SdlBackend::SetFullscreen(bool on) {
    if (!window_ || on == fullscreen_) return;
    if (on) NoteWindowPlace();
    if (coveringDisplay_ || (on && !WindowManagerAnswers(window_))) {
        coveringDisplay_ = on;
        CoverDisplay(on);
        fullscreen_ = on;
        UpdateSize();
        return;
    }
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("cannot change to fullscreen: ") + SDL_GetError());
        return;
    }
    fullscreen_ = on;
    UpdateSize();
}

void SdlBackend::PlayKey(int key, int mods, bool repeat, InputState::Keys& keys) {
    switch (key) {
        case SDLK_LEFT:
            keys.moveX = -1;
            break;
        case SDLK_RIGHT:
            keys.moveX = 1;
            break;
        case SDLK_UP:
            keys.moveY = -1;
            break;
        case SDLK_DOWN:
            keys.moveY = 1;
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
            // Alt+Enter is the fullscreen key, and a held key taps once.
            if (!repeat && !(mods & KMOD_ALT)) keys.confirm = true;
            break;
        case SDLK_TAB:
            if (!repeat) keys.focusStep = (mods & KMOD_SHIFT) ? -1 : 1;
            break;
        default:
            break;
    }
}

bool SdlBackend::WindowKey(int key, int mods) {
    const bool altEnter = (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (mods & KMOD_ALT);
    if (key != SDLK_F11 && !altEnter) return false;
    SetFullscreen(!fullscreen_);
    return true;
}
