// The game is laid out for a 720 x 1280 portrait screen. In a window of any other shape it is
// scaled to fit and centred; the margins left over (the letterbox or pillarbox) show only the
// scene's background. The backends and the pointer share this arithmetic.
#pragma once

#include <optional>
#include <string>

#include "platform/Vec3.h"

struct Viewport {
    int x = 0, y = 0;  // window pixels from the top left
    int width = 0, height = 0;
    bool operator==(const Viewport&) const = default;
};

constexpr int kReferenceWidth = 720, kReferenceHeight = 1280;

// The largest rectangle of the reference's shape inside a window of w x h pixels, centred.
Viewport FitReference(int windowWidth, int windowHeight);
// A window point (pixels, origin top left) as the game sees it: viewport pixels, origin bottom left.
// Points in the margins map outside the viewport, where nothing takes a press.
Vec3 WindowToViewport(const Viewport& viewport, float windowX, float windowY);
// The largest window of the reference's shape whose height is at most `share` of the usable height.
void FittedWindowSize(int usableWidth, int usableHeight, float share, int& width, int& height);

// Where the window was when the game last closed, as kept in the data folder.
struct WindowPlace {
    int x = 0, y = 0, width = 0, height = 0;
    bool fullscreen = false;
    bool operator==(const WindowPlace&) const = default;
};
// A window of `width` x `height` on a screen whose usable area is `usable` (x, y, width, height):
// as big as asked where it fits, else shrunk to fit with its shape kept; centred on the area, so no
// part of it lands off the screen or under a panel.
WindowPlace PlaceOnScreen(int width, int height, const WindowPlace& usable);
std::string WindowPlaceText(const WindowPlace& place);
// Nothing for a file that is not one we wrote or holds an unusable size: the window then opens fitted.
std::optional<WindowPlace> ParseWindowPlace(const std::string& text);
