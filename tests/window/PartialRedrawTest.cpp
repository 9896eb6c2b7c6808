// Drawing only what changed must leave the very pixels of drawing everything: the game played on
// two windows of SDL's offscreen driver at once, one redrawing only where something changed and
// one redrawing whole frames, compared pixel for pixel at every frame of a map fling, a popup
// opening, and a tap's whole cascade into the win popup; then every dialog the player opens from
// the map and a level, each prepared beforehand by the screen it opens from.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "map/MapFixture.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/RectTransform.h"
#include "platform/headless/ScriptedInput.h"
#include "platform/sdl/SdlBackend.h"
#include "progress/CoreData.h"
#include "tutorial/Help.h"

namespace {
namespace fs = std::filesystem;

struct FreeSurface {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, FreeSurface>;

Surface Load(const fs::path& png) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return nullptr;
    Surface rgb(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0));
    SDL_FreeSurface(loaded);
    return rgb;
}

// Pixels that differ between two pictures of one size.
long Differing(const SDL_Surface& a, const SDL_Surface& b) {
    long n = 0;
    for (int y = 0; y < a.h; ++y) {
        const auto* ra = static_cast<const Uint8*>(a.pixels) + y * a.pitch;
        const auto* rb = static_cast<const Uint8*>(b.pixels) + y * b.pitch;
        for (int x = 0; x < a.w; ++x) n += std::memcmp(ra + 3 * x, rb + 3 * x, 3) != 0 ? 1 : 0;
    }
    return n;
}

// Both windows draw every frame; while comparing, each frame of the one is held against the other.
class SideBySide : public Renderer {
public:
    explicit SideBySide(fs::path dir) : dir_(std::move(dir)) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        ::setenv("TAPFALL_WINDOW", "360x640", 1);
        ::unsetenv("TAPFALL_FULL_REDRAW");
        opened_ = partial_.Open("Tapfall partial redraw");
        ::setenv("TAPFALL_FULL_REDRAW", "1", 1);
        opened_ = whole_.Open("Tapfall whole redraw") && opened_;
        ::unsetenv("TAPFALL_FULL_REDRAW");
        for (SdlBackend* screen : {&partial_, &whole_}) {
            screen->SetPacing(false);
            screen->SetSpareBudget(1e9);  // every picture sharpened in the frame it is wanted, on any machine
        }
    }
    bool opened() const { return opened_; }

    void Draw(World& world) override {
        // Only frames with every picture made: a picture still being made is no redraw's fault.
        const bool compare = comparing && partial_.lastFrameComplete() && whole_.lastFrameComplete();
        if (compare) {
            partial_.RequestScreenshot((dir_ / "partial.png").string());
            whole_.RequestScreenshot((dir_ / "whole.png").string());
        }
        partial_.Draw(world);
        whole_.Draw(world);
        if (!compare) return;
        const Surface a = Load(dir_ / "partial.png"), b = Load(dir_ / "whole.png");
        ++compared;
        if (!a || !b || a->w != b->w || a->h != b->h) {
            ++differingFrames;
            return;
        }
        const long n = Differing(*a, *b);
        if (n > 0) {
            ++differingFrames;
            differingPixels += n;
        }
        if (partial_.lastFrameStats().redrawnPixels < double(a->w) * a->h) ++partlyRedrawn;
    }

    bool comparing = false;
    int compared = 0, differingFrames = 0, partlyRedrawn = 0;
    long differingPixels = 0;

private:
    fs::path dir_;
    SdlBackend partial_, whole_;
    bool opened_ = false;
};

class PartialRedraw : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        fs::create_directories(shots);
        Help::enabled = false;  // level 1's tutorial would take the tap the cascade starts with
        // A board whose top-left group of four brings pieces falling into its place.
        const LevelBuilder level = LevelBuilder("R R G B Y / R R B Y G / G B Y G B / B Y G B Y / Y G B Y G")
                                       .Set("items", "1,1,1,0,0,1")
                                       .Set("items_weight", "10,10,10,0,0,10")
                                       .Set("moves", 1)
                                       .Set("target_1", "2,4,5")
                                       .Set("score_star_1", "20");
        for (int n = 1; n <= 40; ++n) WriteLevel(n, level);
        Start();
        CoreData::instance->SaveOpendedLevel(40);
        screens = std::make_unique<SideBySide>(shots);
        ASSERT_TRUE(screens->opened());
        world().SetRenderer(screens.get());
    }
    // The game started again on the same two windows.
    void StartAgain() {
        world().SetRenderer(nullptr);
        Start();
        CoreData::instance->SaveOpendedLevel(40);
        world().SetRenderer(screens.get());
    }
    void TearDown() override {
        if (driver) world().SetRenderer(nullptr);
        screens.reset();
        GameFixture::TearDown();
    }

    // Runs `frames` frames with the two windows compared at each.
    void Compare(int frames) {
        screens->comparing = true;
        world().RunFrames(frames);
        screens->comparing = false;
    }
    void ExpectTheSamePixels(const char* what) {
        EXPECT_GT(screens->compared, 20) << what << ": frames compared";
        EXPECT_GT(screens->partlyRedrawn, 0) << what << ": the partial window redrew only parts";
        EXPECT_EQ(screens->differingFrames, 0)
            << what << ": " << screens->differingPixels << " pixels differ from the whole redraw";
        screens->compared = screens->differingFrames = screens->partlyRedrawn = 0;
        screens->differingPixels = 0;
    }
    Vec3 ScreenOf(SceneObject* o) const {
        const Rect r = CanvasRectOf(o);
        return CanvasOf(o)->CanvasToScreen({r.x, r.y, 0}, Camera::main->pixelWidth, Camera::main->pixelHeight);
    }

    const fs::path shots = fs::temp_directory_path() / ("tapfall-redraw-" + std::to_string(::getpid()));
    std::unique_ptr<SideBySide> screens;
};

}  // namespace

TEST_F(PartialRedraw, LeavesThePixelsOfWholeFramesThroughAFlingAPopupAndACascade) {
    Do("click PlayButton; wait 2");
    ASSERT_EQ(Dump()["scene"], "Map");
    Do("wait 1");

    // A fling over the map: the hand pushes the levels up and lets go; the map glides on.
    World& w = world();
    InputSource* driversHand = w.inputSource();
    ScriptedInput hand;  // the driver's own hand is for taps and clicks
    w.SetInputSource(&hand);
    SceneObject* level = Find("Level 20");
    ASSERT_NE(level, nullptr);
    const Vec3 at = ScreenOf(level);
    hand.Press(at);
    for (int k = 1; k <= 6; ++k) hand.MoveTo(at + Vec3{0, 20.0f * k, 0});
    hand.Release(at + Vec3{0, 120, 0});
    Compare(50);
    ExpectTheSamePixels("the map fling");
    w.RunFor(2);
    w.SetInputSource(driversHand);

    // A level's start popup opening: a level the fling left on screen.
    std::string shown;
    for (int n = 1; n <= 40 && shown.empty(); ++n)
        if (SceneObject* b = Find("Level " + std::to_string(n)); b && std::abs(CanvasRectOf(b).y) < 300)
            shown = b->name;
    ASSERT_FALSE(shown.empty());
    Do("click " + shown);
    Compare(45);
    ASSERT_TRUE(IsOpen("LevelPopup(Clone)")) << Dump().dump();
    ExpectTheSamePixels("the start popup opening");

    // Into the level; once its start has played, the tap and its whole cascade into the win popup.
    Do("click PlayButton; wait 4");
    ASSERT_EQ(Dump()["scene"], "Level") << Dump().dump();
    Do("tap 0,0");
    Compare(150);
    EXPECT_TRUE(IsOpen("WinPopup(Clone)")) << Dump().dump();
    ExpectTheSamePixels("the cascade and the win popup");
}

TEST_F(PartialRedraw, LeavesThePixelsOfWholeFramesThroughEveryDialogsOpening) {
    WriteLevel(39, OneTapLoss());  // beside the last opened, where the map comes to rest
    const char* const map = "click PlayButton; wait 2";
    const char* const level = "click PlayButton; wait 2; click Level 40; wait 1; click PlayButton; wait 4";
    const struct {
        const char* name;
        std::string rest;  // to a resting screen, its dialogs prepared
        const char* open;
        const char* popup;
    } cases[] = {
        {"the start popup", map, "click Level 40", "LevelPopup(Clone)"},
        {"the lives popup", map, "click LivesButton", "LifePopup(Clone)"},
        {"the map's settings", map, "click SettingsButton", "SettingsPopup(Clone)"},
        {"the coin shop", map, "click ShopButton", "ShopPopupMap(Clone)"},
        {"a level's settings", level, "click SettingsButton", "SettingsPopup(Clone)"},
        {"the win popup", level, "tap 0,0", "WinPopup(Clone)"},
        {"the lose popup", std::string(map) + "; click Level 39; wait 1; click PlayButton; wait 4", "tap 0,0",
         "LosePopup(Clone)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartAgain();
        Do(c.rest + "; wait 2");
        Do(c.open);
        Compare(150);
        ASSERT_TRUE(IsOpen(c.popup)) << Dump().dump();
        ExpectTheSamePixels(c.name);
    }
}
