// The 720 x 1280 layout in windows of every shape: scaled to fit, centred, and pointer positions
// measured inside the fitted area.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Letterbox.h"

namespace {
struct Case {
    int w, h;
    Viewport expected;
};

TEST(Letterbox, TheReferenceFitsCentredInAnyWindow) {
    const Case cases[] = {
        {720, 1280, {0, 0, 720, 1280}},   // the reference itself
        {360, 640, {0, 0, 360, 640}},     // the same shape, smaller
        {1366, 768, {467, 0, 432, 768}},  // a laptop screen: pillarbox
        {900, 700, {253, 0, 394, 700}},
        {1920, 1080, {656, 0, 608, 1080}},
        {720, 1600, {0, 160, 720, 1280}},  // taller than the reference: letterbox
        {1, 1, {0, 0, 1, 1}},
        {0, 500, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Viewport v = FitReference(c.w, c.h);
        EXPECT_EQ(v, c.expected) << c.w << "x" << c.h << " gave " << v.x << "," << v.y << " " << v.width << "x"
                                 << v.height;
    }
}

TEST(Letterbox, APointerIsMeasuredFromTheFittedAreasBottomLeft) {
    const Viewport v = FitReference(1366, 768);
    const Vec3 corner = WindowToViewport(v, float(v.x), float(v.y + v.height));
    EXPECT_FLOAT_EQ(corner.x, 0);
    EXPECT_FLOAT_EQ(corner.y, 0);
    const Vec3 centre = WindowToViewport(v, 683, 384);
    EXPECT_NEAR(centre.x, v.width / 2.0f, 1);
    EXPECT_NEAR(centre.y, v.height / 2.0f, 1);
    EXPECT_LT(WindowToViewport(v, 10, 384).x, 0) << "a press in the margin lands outside the game";
}

// ... and of the layout's exact shape: a window one pixel off would be letterboxed.
TEST(Letterbox, TheFirstWindowIsTheLargestPortraitOneWithinNinetyPercentOfTheScreen) {
    struct Case {
        int usableW, usableH, w, h;
    };
    for (const Case& c : {Case{1366, 728, 360, 640}, Case{2560, 1400, 702, 1248}, Case{1920, 1040, 522, 928},
                          Case{300, 1000, 297, 528}}) {  // a narrow screen bounds the width instead
        int w = 0, h = 0;
        FittedWindowSize(c.usableW, c.usableH, 0.9f, w, h);
        EXPECT_EQ(w, c.w) << c.usableW << "x" << c.usableH;
        EXPECT_EQ(h, c.h) << c.usableW << "x" << c.usableH;
        const Viewport v = FitReference(w, h);
        EXPECT_EQ(v.width, w);
        EXPECT_EQ(v.height, h) << "the first window shows no margins";
    }
}
// An asked window is kept on the screen's usable area: where it fits as asked, centred; too big,
// shrunk with its shape kept, never above the top (a 540 x 960 window on a 768-pixel screen once
// opened at y = -96).
TEST(Letterbox, AWindowIsPlacedWhollyOnTheUsableArea) {
    struct Case {
        const char* what;
        int w, h;
        WindowPlace usable, placed;
    };
    const Case cases[] = {
        {"fits", 360, 640, {0, 0, 1024, 768}, {332, 64, 360, 640}},
        {"taller than the screen", 540, 960, {0, 0, 1366, 768}, {467, 0, 432, 768}},
        {"under a top panel", 540, 960, {0, 32, 1366, 736}, {476, 32, 414, 736}},
        {"wider than a second screen", 2000, 500, {1920, 0, 1280, 1024}, {1920, 352, 1280, 320}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowPlace p = PlaceOnScreen(c.w, c.h, c.usable);
        EXPECT_EQ((std::vector<int>{p.x, p.y, p.width, p.height}),
                  (std::vector<int>{c.placed.x, c.placed.y, c.placed.width, c.placed.height}));
        EXPECT_GE(p.y, c.usable.y);
        EXPECT_LE(p.y + p.height, c.usable.y + c.usable.height);
    }
}

// The window's last place is read back as written; a damaged or strange file is ignored, never a
// crash at start.
TEST(Letterbox, TheWindowsPlaceIsReadBackAndAnyOtherFileIsIgnored) {
    const WindowPlace place{120, 40, 432, 768, true};
    EXPECT_EQ(ParseWindowPlace(WindowPlaceText(place)), place);
    const char* const refused[] = {
        "",
        "not json",
        "[1, 2]",
        R"({"x": "120", "y": 40, "width": 432, "height": 768})",
        R"({"x": 120, "y": 40, "width": 432})",
        R"({"x": 120, "y": 40, "width": 10, "height": 768})",
        R"({"x": 120, "y": 40, "width": 432, "height": 99999999999})",
        R"({"x": 1.5, "y": 40, "width": 432, "height": 768})",
    };
    for (const char* text : refused) EXPECT_FALSE(ParseWindowPlace(text)) << text;
    // An odd fullscreen entry only loses the fullscreen.
    const auto odd = ParseWindowPlace(R"({"x": 1, "y": 2, "width": 400, "height": 700, "fullscreen": "yes"})");
    ASSERT_TRUE(odd);
    EXPECT_FALSE(odd->fullscreen);
}
}  // namespace
