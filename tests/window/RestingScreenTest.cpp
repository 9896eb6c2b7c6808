// A screen nobody touches shows nothing new, with any of its popups open; the lives countdown shows
// its label again once a second, and nothing else. Drawn in a window of SDL's offscreen driver on
// the virtual clock, so what is counted is frames, never time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "map/MapFixture.h"
#include "model/Configuration.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/RectTransform.h"
#include "platform/sdl/SdlBackend.h"
#include "tutorial/Help.h"

namespace {
constexpr int kWindowW = 360, kWindowH = 640;
constexpr int kTile = 32;  // the partial redraw's screen tiles

class RestingScreen : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Help::enabled = false;  // a lesson's pointer moves on purpose
        for (int n = 1; n <= 3; ++n) WriteLevel(n, OneTapWin());
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("TAPFALL_WINDOW", (std::to_string(kWindowW) + "x" + std::to_string(kWindowH)).c_str(), 1);
        ::unsetenv("TAPFALL_FULL_REDRAW");
        ASSERT_TRUE(screen.Open("Tapfall at rest"));
        screen.SetPacing(false);
        screen.SetSpareBudget(1e9);  // every picture made in the frame it is wanted
    }
    void TearDown() override {
        if (driver) world().SetRenderer(nullptr);
        GameFixture::TearDown();
    }
    // A start of the game drawn in the window, its decoration resting as in the windowed game.
    void StartDrawn() {
        Start();
        world().SetRenderer(&screen);
        world().ambientRestAfter = 6;
    }
    // A life spent on level 1 and the game started again: the map's lives clock runs.
    void SpendALife() {
        Start();
        Do("click PlayButton; wait 2; click Level 1; wait 1; click PlayButton; wait 3");
        ASSERT_EQ(Dump()["scene"], "Level");
        ASSERT_LT(Dump()["life"].get<int>(), Configuration::instance->maxLife);
    }

    // Over `seconds` at rest: the frames shown, and the largest area one of them drew again.
    struct Shown {
        long frames = 0;
        double mostRedrawn = 0;
    };
    Shown Watch(double seconds) {
        Shown shown;
        const long before = screen.presentedFrames();
        const double end = world().time() + seconds;
        while (world().time() < end) {
            world().Step();
            if (screen.lastFrameStats().presented)
                shown.mostRedrawn = std::max(shown.mostRedrawn, screen.lastFrameStats().redrawnPixels);
        }
        shown.frames = screen.presentedFrames() - before;
        return shown;
    }
    // The screen tiles a label's box touches, in pixels: all a change of its text may redraw.
    double TilesOf(const std::string& name) {
        SceneObject* o = Find(name);
        if (!o) return 0;
        const Canvas* canvas = CanvasOf(o);
        const Rect r = CanvasRectOf(o);
        const float scale = canvas->ScaleFactor(kWindowW, kWindowH);
        const double w = std::abs(r.width) * scale, h = std::abs(r.height) * scale;
        return (std::ceil(w / kTile) + 1) * kTile * (std::ceil(h / kTile) + 1) * kTile;
    }

    SdlBackend screen;
};
}  // namespace

TEST_F(RestingScreen, ShowsNothingNewOnAnyScreenOrPopupLeftAlone) {
    const struct {
        const char* name;
        const char* steps;
        const char* popup;  // that must be open, or ""
    } cases[] = {
        {"the map", "click PlayButton; wait 2", ""},
        {"the start popup", "click PlayButton; wait 2; click Level 1; wait 1", "LevelPopup(Clone)"},
        {"the lives popup", "click PlayButton; wait 2; click LivesButton; wait 1", "LifePopup(Clone)"},
        {"the map's settings", "click PlayButton; wait 2; click SettingsButton; wait 1", "SettingsPopup(Clone)"},
        {"the coin shop", "click PlayButton; wait 2; click ShopButton; wait 1", "ShopPopupMap(Clone)"},
        {"a level", "click PlayButton; wait 2; click Level 1; wait 1; click PlayButton; wait 4", ""},
        {"a level's settings",
         "click PlayButton; wait 2; click Level 1; wait 1; click PlayButton; wait 4; click SettingsButton; wait 1",
         "SettingsPopup(Clone)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartDrawn();
        Do(c.steps);
        if (*c.popup) {
            ASSERT_TRUE(IsOpen(c.popup)) << Dump().dump();
        }
        Watch(16);  // decoration comes to rest, and a level's hint has been shown
        EXPECT_EQ(Watch(3).frames, 0) << Dump().dump();
    }
}

// The dialogs a resting screen may open have their pictures and labels made beforehand: a first
// opening makes only what the press of its button or its own opening changes (its level's number,
// a locked slot, a setting's state, the pressed button's shape), at most half of what it makes
// unprepared. Each in a fresh window: what one opening made is not found by the next.
TEST_F(RestingScreen, AFirstOpeningFindsItsPicturesReady) {
    const char* const map = "click PlayButton; wait 2";
    const struct {
        const char* name;
        const char* rest;  // to a resting screen
        const char* open;
        const char* popup;
    } cases[] = {
        {"the start popup", map, "click Level 1", "LevelPopup(Clone)"},
        {"the lives popup", map, "click LivesButton", "LifePopup(Clone)"},
        {"the map's settings", map, "click SettingsButton", "SettingsPopup(Clone)"},
        {"the coin shop", map, "click ShopButton", "ShopPopupMap(Clone)"},
        {"a level's settings", "click PlayButton; wait 2; click Level 1; wait 1; click PlayButton; wait 4",
         "click SettingsButton", "SettingsPopup(Clone)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        long made[2] = {0, 0};  // unprepared, prepared
        for (bool prepared : {false, true}) {
            SdlBackend window;
            ASSERT_TRUE(window.Open("Tapfall opening"));
            window.SetPacing(false);
            window.SetSpareBudget(1e9);
            window.SetPrepareLikely(prepared);
            Start();
            world().SetRenderer(&window);
            world().ambientRestAfter = 6;
            Do(c.rest);
            world().RunFor(16);
            const auto before = window.texturesMadeForFrames();
            Do(c.open);
            world().RunFor(0.5);  // the spring of its opening
            ASSERT_TRUE(IsOpen(c.popup)) << Dump().dump();
            made[prepared] = long(window.texturesMadeForFrames() - before);
            world().SetRenderer(nullptr);
        }
        EXPECT_LE(2 * made[1], made[0]) << "prepared " << made[1] << ", unprepared " << made[0];
    }
}

TEST_F(RestingScreen, TheLivesCountdownRedrawsItsLabelAloneOnceASecond) {
    SpendALife();
    StartDrawn();
    Do("click PlayButton; wait 2");
    ASSERT_NE(Find("TimerText"), nullptr);
    const std::string before = TextOf("TimerText");
    Watch(8);
    const Shown shown = Watch(5);
    EXPECT_NE(TextOf("TimerText"), before) << "the clock ran";
    EXPECT_GE(shown.frames, 4);
    EXPECT_LE(shown.frames, 6) << "once a second, not more";
    EXPECT_GT(shown.mostRedrawn, 0);
    EXPECT_LE(shown.mostRedrawn, TilesOf("TimerText")) << "no more than the countdown's own tiles";
}
