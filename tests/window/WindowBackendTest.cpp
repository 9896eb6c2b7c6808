// The window backend on SDL's offscreen driver: a small scene of flat rectangles and sprites in
// known sorting layers and orders is drawn and its pixels read back at known places; presses and
// touches pushed through SDL's event queue reach the UI element under them; minimising the window
// or losing its focus reaches every component's pause hook.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/EventSystem.h"
#include "platform/Image.h"
#include "platform/Letterbox.h"
#include "platform/RectTransform.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"
#include "platform/sdl/SdlBackend.h"

namespace {
namespace fs = std::filesystem;

// 360 x 640 pixels: the canvas scale is 0.5, and a camera showing 10 units of height draws 64
// pixels a unit, with the world's origin at pixel (180, 320) (y down, as SDL counts).
constexpr int kWidth = 360, kHeight = 640;
constexpr float kPixelsPerUnit = 64;

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}
constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kYellow{255, 255, 0}, kMagenta{255, 0, 255},
    kCyan{0, 255, 255}, kWhite{255, 255, 255}, kGrey{128, 128, 128};

Color Tint(Rgb c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1}; }

// What each pointer-down handler has been pressed.
struct PressLog : Component, PointerDownHandler {
    std::vector<std::string>* presses = nullptr;
    void OnPointerDown() override { presses->push_back(gameObject->name); }
};

// What the pause hook was told.
struct PauseLog : Component {
    std::vector<bool> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

class WindowBackend : public ::testing::Test {
protected:
    void SetUp() override {
        // Run straight from the build folder too, not only under CTest.
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        ::setenv("TAPFALL_WINDOW", (std::to_string(kWidth) + "x" + std::to_string(kHeight)).c_str(), 1);
        fs::create_directories(dir / "sprites");
        // One white square, tinted by each sprite: what lands on screen is the tint itself.
        std::ofstream(dir / "sprites" / "square.svg")
            << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\" viewBox=\"0 0 10 10\">"
               "<rect width=\"10\" height=\"10\" fill=\"#ffffff\"/></svg>";
        previousRoot_ = Resources::AssetRoot();
        Resources::SetAssetRoot(dir.string());
        backend = std::make_unique<SdlBackend>();
        ASSERT_TRUE(backend->Open("Tapfall window test"));
        ASSERT_EQ(backend->pixelWidth(), kWidth);
        ASSERT_EQ(backend->pixelHeight(), kHeight);
        backend->SetPacing(false);
        world.SetInputSource(backend.get());
        world.SetRenderer(backend.get());
        camera = world.CreateObject("Main Camera")->AddComponent<Camera>();
        camera->orthographicSize = 5;
    }
    void TearDown() override {
        world.SetInputSource(nullptr);
        world.SetRenderer(nullptr);
        backend.reset();
        Resources::SetAssetRoot(previousRoot_);
        fs::remove_all(dir);
    }

    // A square sprite of `size` world units centred at (x, y).
    SpriteRenderer* Square(const char* name, float x, float y, float size, Rgb colour, const char* layer, int order) {
        SceneObject* o = world.CreateObject(name);
        o->SetPosition({x, y, 0});
        auto* s = o->AddComponent<SpriteRenderer>();
        s->sprite = {"sprites/square.svg", size, size};
        s->color = Tint(colour);
        s->sortingLayerName = layer;
        s->sortingOrder = order;
        return s;
    }
    // A canvas of its own; not an overlay, it draws at its layer and order among the sprites.
    SceneObject* NewCanvas(const char* name, bool overlay, const char* layer = "UI", int order = 0) {
        SceneObject* o = world.CreateObject(name);
        auto* c = o->AddComponent<Canvas>();
        c->overlay = overlay;
        c->sortingLayerName = layer;
        c->sortingOrder = order;
        return o;
    }
    // A flat rectangle on a canvas, in reference units from the canvas centre.
    SceneObject* Rectangle(SceneObject* canvas, const char* name, float x, float y, float w, float h, Rgb colour) {
        SceneObject* o = world.CreateObject(name, canvas);
        auto* rt = o->AddComponent<RectTransform>();
        rt->width = w;
        rt->height = h;
        o->localPosition = {x, y, 0};
        o->AddComponent<Image>()->color = Tint(colour);
        return o;
    }

    // Steps until every picture has been made, then draws one more frame into a PNG and reads it.
    void Capture() {
        for (int frame = 0; frame < 300 && !backend->artReadyAt(); ++frame) world.Step();
        ASSERT_TRUE(backend->artReadyAt()) << "the pictures were never all made";
        const std::string file = (dir / "frame.png").string();
        backend->RequestScreenshot(file);
        world.Step();
        ASSERT_TRUE(backend->screenshotTaken());
        SDL_Surface* loaded = IMG_Load(file.c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        shot_.reset(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0));
        SDL_FreeSurface(loaded);
        ASSERT_NE(shot_, nullptr);
    }
    // The colour at a window pixel (y down).
    Rgb At(int x, int y) const {
        const auto* row = static_cast<const Uint8*>(shot_->pixels) + y * shot_->pitch;
        const Uint8* p = row + 3 * x;
        return {p[0], p[1], p[2]};
    }
    // The colour at a world point, as the camera shows it.
    Rgb AtWorld(float x, float y) const {
        return At(int(kWidth / 2 + x * kPixelsPerUnit), int(kHeight / 2 - y * kPixelsPerUnit));
    }
    // The colour at a point of a canvas, in reference units from its centre (scale 0.5).
    Rgb AtCanvas(float x, float y) const { return At(int(kWidth / 2 + x / 2), int(kHeight / 2 - y / 2)); }

    // Pushes an SDL event, then runs the frame that polls it.
    void Push(SDL_Event e) {
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        world.Step();
    }
    void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
    void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    void Window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        Push(e);
    }

    const fs::path dir = fs::temp_directory_path() / ("tapfall-window-" + std::to_string(::getpid()));
    World world;
    std::unique_ptr<SdlBackend> backend;
    Camera* camera = nullptr;

private:
    struct FreeSurface {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    std::unique_ptr<SDL_Surface, FreeSurface> shot_;
    std::string previousRoot_;
};

}  // namespace

// Sprites overlap by half: within a layer the higher order is on top whatever the creation order,
// a later layer beats any order, and at a tie the later object is on top.
TEST_F(WindowBackend, SpritesDrawByLayerThenOrderThenTreeOrder) {
    Square("red, order 5", -1, 3, 2, kRed, "Items", 5);
    Square("green, order 2", 0, 3, 2, kGreen, "Items", 2);
    Square("blue, Effects -10", -1, 0, 2, kBlue, "Effects", -10);
    Square("yellow, Board 50", 0, 0, 2, kYellow, "Board", 50);
    Square("magenta, first", -1, -3, 2, kMagenta, "Items", 0);
    Square("cyan, second", 0, -3, 2, kCyan, "Items", 0);
    Capture();

    struct Probe {
        const char* what;
        float x, y;
        Rgb colour;
    } probes[] = {
        {"red alone", -1.75f, 3, kRed},          {"green alone", 0.75f, 3, kGreen},
        {"the higher order", -0.5f, 3, kRed},    {"blue alone", -1.75f, 0, kBlue},
        {"yellow alone", 0.75f, 0, kYellow},     {"the later layer", -0.5f, 0, kBlue},
        {"magenta alone", -1.75f, -3, kMagenta}, {"the later of equals", -0.5f, -3, kCyan},
    };
    for (const Probe& p : probes) EXPECT_EQ(AtWorld(p.x, p.y), p.colour) << p.what;
    const Rgb background = AtWorld(2.5f, 4.5f);
    for (const Rgb c : {kRed, kGreen, kBlue, kYellow, kMagenta, kCyan})
        EXPECT_NE(background, c) << "the clear colour shows where nothing is drawn";
    EXPECT_EQ(AtWorld(-1.75f, 1.5f), background) << "between the rows";
}

// Flat rectangles land where the canvas puts them, scaled to the window; a canvas that is not an
// overlay draws at its layer among the sprites, an overlay over everything.
TEST_F(WindowBackend, RectanglesLandWhereTheCanvasPutsThemAndCanvasesSortAmongSprites) {
    SceneObject* among = NewCanvas("among the sprites", false, "UI", 0);
    Rectangle(among, "white bar", 0, 400, 600, 100, kWhite);  // 300 x 50 pixels, centre 200 px above the middle
    Rectangle(among, "grey block", 0, 0, 200, 200, kGrey);
    Square("under the UI layer", 0, 0, 1, kRed, "Items", 100);          // hidden by the grey block
    Square("over the UI layer", 0.75f, 0, 1, kGreen, "On Top UI", -5);  // over the grey block's right edge
    SceneObject* overlay = NewCanvas("overlay", true);
    Rectangle(overlay, "blue corner", -260, -540, 200, 200, kBlue);              // bottom-left, 100 x 100 pixels
    Square("under the overlay", -1.25f, -3.75f, 1, kYellow, "On Top UI", 1000);  // pixels 68..132, 528..592
    Capture();

    // The white bar spans pixels 30..330 across and 95..145 down.
    EXPECT_EQ(At(40, 120), kWhite);
    EXPECT_EQ(At(320, 120), kWhite);
    EXPECT_EQ(At(180, 100), kWhite);
    EXPECT_EQ(At(180, 140), kWhite);
    EXPECT_NE(At(20, 120), kWhite);
    EXPECT_NE(At(180, 90), kWhite);
    EXPECT_NE(At(180, 150), kWhite);
    EXPECT_EQ(AtCanvas(-50, 0), kGrey) << "the canvas above the Items layer hides the sprite";
    EXPECT_EQ(AtCanvas(90, 0), kGreen) << "a sprite on On Top UI is over the canvas";
    EXPECT_EQ(At(80, 570), kBlue) << "the overlay is over every sprite";
    EXPECT_EQ(At(120, 560), kYellow);
}

// A press at a window point (y down) reaches the button drawn there: the upper one, not its mirror
// image below the middle; a touch does the same in the window's fractions; a second finger is ignored.
TEST_F(WindowBackend, PressesAndTouchesReachTheElementUnderThem) {
    world.CreateObject("EventSystem")->AddComponent<EventSystem>();
    SceneObject* canvas = NewCanvas("Canvas", true);
    std::vector<std::string> presses;
    for (const auto& [name, y] : {std::pair{"upper button", 300.0f}, std::pair{"lower button", -300.0f}}) {
        SceneObject* button = Rectangle(canvas, name, 0, y, 300, 150, kGrey);
        button->AddComponent<PressLog>()->presses = &presses;
    }
    world.Step();

    // Canvas y 300 is 150 pixels above the middle: window y 170.
    Mouse(SDL_MOUSEBUTTONDOWN, 180, 170);
    EXPECT_EQ(presses, std::vector<std::string>{"upper button"});
    const Vec3 screen = world.input().pointer.screenPosition;
    EXPECT_FLOAT_EQ(screen.x, 180);
    EXPECT_FLOAT_EQ(screen.y, kHeight - 170) << "screen points count from the bottom";
    EXPECT_TRUE(world.input().pointer.held);
    const Vec3 point = camera->ScreenToWorldPoint(screen);
    EXPECT_NEAR(point.y, 150 / kPixelsPerUnit, 1e-4) << "the world point above the middle";
    Mouse(SDL_MOUSEBUTTONUP, 180, 170);
    EXPECT_TRUE(world.input().pointer.released);
    EXPECT_FALSE(world.input().pointer.held);

    Finger(SDL_FINGERDOWN, 7, 0.5f, 470.0f / kHeight);
    Finger(SDL_FINGERDOWN, 8, 0.5f, 170.0f / kHeight);  // another finger while the first is down
    Finger(SDL_FINGERUP, 8, 0.5f, 170.0f / kHeight);
    EXPECT_EQ(presses, (std::vector<std::string>{"upper button", "lower button"}));
    EXPECT_TRUE(world.input().pointer.held) << "the first finger still holds the pointer";
    Finger(SDL_FINGERUP, 7, 0.5f, 470.0f / kHeight);
    EXPECT_FALSE(world.input().pointer.held);
    Mouse(SDL_MOUSEBUTTONDOWN, 20, 20);  // nothing there
    EXPECT_EQ(presses.size(), 2u);
}

// Minimised or out of focus, the app is in the background: every component hears it once when it
// goes and once when it is back.
TEST_F(WindowBackend, MinimisingOrLosingFocusReachesThePauseHook) {
    auto* first = world.CreateObject("first")->AddComponent<PauseLog>();
    auto* second = world.CreateObject("second")->AddComponent<PauseLog>();
    world.Step();

    Window(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_EQ(first->calls, std::vector<bool>{true});
    Window(SDL_WINDOWEVENT_RESTORED);
    EXPECT_EQ(first->calls, (std::vector<bool>{true, false}));

    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(first->calls, (std::vector<bool>{true, false, true}));
    Window(SDL_WINDOWEVENT_MINIMIZED);  // still in the background: nothing new
    Window(SDL_WINDOWEVENT_RESTORED);   // shown again, but still out of focus
    EXPECT_EQ(first->calls, (std::vector<bool>{true, false, true}));
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(first->calls, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(second->calls, first->calls);
    world.RunFrames(3);
    EXPECT_EQ(first->calls.size(), 4u) << "each change is told once";
}

// Another window laid over ours leaves its pixels in our window's picture: uncovering, moving,
// restoring or focusing the window paints all of it again, though nothing in the scene changed.
TEST_F(WindowBackend, UncoveredOrMovedWindowIsPaintedWholeAgain) {
    SceneObject* canvas = NewCanvas("canvas", true);
    Rectangle(canvas, "backdrop", 0, 0, 720, 1280, kBlue);
    Rectangle(canvas, "box", 200, 300, 100, 100, kYellow);
    Capture();
    ASSERT_EQ(AtCanvas(0, 0), kBlue);
    for (Uint8 event : {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_MOVED, SDL_WINDOWEVENT_RESTORED,
                        SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_SHOWN}) {
        SDL_Window* window = SDL_GetWindowFromID(1);
        ASSERT_NE(window, nullptr);
        SDL_Surface* screen = SDL_GetWindowSurface(window);
        ASSERT_NE(screen, nullptr);
        SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 255, 0, 255));  // the other window
        Capture();
        ASSERT_EQ(AtCanvas(0, 0), kMagenta) << "an unchanged frame draws nothing";
        Window(event);
        Capture();
        EXPECT_EQ(AtCanvas(0, 0), kBlue) << int(event);
        EXPECT_EQ(AtCanvas(200, 300), kYellow) << int(event);
        EXPECT_EQ(AtCanvas(-300, -500), kBlue) << int(event);
    }
}

// A picture drawn in parts (the map's scenery in tiles) shows each part where the whole picture
// would: four quadrants of four colours, in a picture whose view box does not start at 0.
TEST_F(WindowBackend, PartsOfAPictureDrawWhatTheWholeDrawsThere) {
    std::ofstream(dir / "sprites" / "quads.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"200\" viewBox=\"10 20 100 200\">"
           "<rect x=\"10\" y=\"20\" width=\"50\" height=\"100\" fill=\"#ff0000\"/>"
           "<rect x=\"60\" y=\"20\" width=\"50\" height=\"100\" fill=\"#00ff00\"/>"
           "<rect x=\"10\" y=\"120\" width=\"50\" height=\"100\" fill=\"#0000ff\"/>"
           "<rect x=\"60\" y=\"120\" width=\"50\" height=\"100\" fill=\"#ffff00\"/></svg>";
    SceneObject* canvas = NewCanvas("canvas", true);
    Rectangle(canvas, "backdrop", 0, 0, 720, 1280, kGrey);
    // The whole on the left, its four parts side by side on the right (each in its own place).
    SceneObject* whole = Rectangle(canvas, "whole", -180, 0, 200, 400, kWhite);
    whole->GetComponent<Image>()->sprite.path = "sprites/quads.svg";
    const struct { float x, y; } parts[] = {{0, 0}, {0.5f, 0}, {0, 0.5f}, {0.5f, 0.5f}};
    for (const auto& p : parts) {
        SceneObject* o = Rectangle(canvas, "part", 180 - 50 + 100 * p.x * 2, 100 - 200 * p.y * 2, 100, 200, kWhite);
        o->GetComponent<Image>()->sprite.path = PicturePartPath("sprites/quads.svg", p.x, p.y, 0.5f, 0.5f);
    }
    Capture();
    const Rgb quadrants[] = {kRed, kGreen, kBlue, kYellow};
    for (int k = 0; k < 4; ++k) {
        const float dx = k % 2 ? 50 : -50, dy = k < 2 ? 100 : -100;
        EXPECT_EQ(AtCanvas(-180 + dx, dy), quadrants[k]) << "whole, quadrant " << k;
        EXPECT_EQ(AtCanvas(180 + dx, dy), quadrants[k]) << "part " << k;
    }
    EXPECT_FALSE(ParsePicturePart("sprites/quads.svg"));
    EXPECT_FALSE(ParsePicturePart("sprites/quads.svg#part=0.5,0.5,0.6,0.5")) << "beyond the picture";
    const auto part = ParsePicturePart(PicturePartPath("sprites/a.svg", 0.25f, 0, 0.25f, 1));
    ASSERT_TRUE(part);
    EXPECT_EQ(part->file, "sprites/a.svg");
    EXPECT_FLOAT_EQ(part->x, 0.25f);
    EXPECT_FLOAT_EQ(part->height, 1);
}

// A backdrop wider than the window, in columns (the map's scenery): the side columns lie just past
// the window's edges, touching them, and are neither drawn nor made.
TEST_F(WindowBackend, ColumnsJustPastTheWindowsEdgesAreNotMade) {
    std::ofstream(dir / "sprites" / "wide.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"500\" height=\"100\" viewBox=\"0 0 500 100\">"
           "<rect width=\"500\" height=\"100\" fill=\"#00ff00\"/></svg>";
    SceneObject* canvas = NewCanvas("canvas", true);
    // 1200 units across a canvas 720 wide: five columns of 240, the outer two wholly outside.
    for (int k = 0; k < 5; ++k) {
        SceneObject* o = Rectangle(canvas, "column", -480 + 240 * k, 0, 240, 400, kWhite);
        o->GetComponent<Image>()->sprite.path = PicturePartPath("sprites/wide.svg", 0.2f * k, 0, 0.2f, 1);
    }
    Capture();
    EXPECT_EQ(AtCanvas(-300, 0), kGreen);
    EXPECT_EQ(AtCanvas(300, 0), kGreen);
    // Three columns of 120 x 200 pixels.
    EXPECT_DOUBLE_EQ(backend->textureMemory().pictures, 3 * 120.0 * 200 * 4 / (1024 * 1024));
}

// Without a window manager (SDL on a bare X server: CTest runs this under Xvfb), F11 makes the
// window cover the screen itself, and the game is laid out for the window it really has; F11
// again puts the window back as it was. SDL's own request went to nobody: the window kept its size
// and showed a corner of a screen-sized layout until it was resized.
TEST_F(WindowBackend, FullscreenWithoutAWindowManagerCoversTheScreenAndComesBack) {
    if (std::string(SDL_GetCurrentVideoDriver()) != "x11") GTEST_SKIP() << "needs SDL on X without a window manager";
    const auto key = [this](SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        Push(e);
        world.RunFrames(5);
    };
    const auto rect = [](const SDL_Rect& r) { return std::vector<int>{r.x, r.y, r.w, r.h}; };
    const SDL_Rect before = backend->RealWindowRect();
    ASSERT_EQ(before.w, kWidth);
    SDL_Rect display;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);

    key(SDLK_F11);
    EXPECT_TRUE(backend->fullscreen());
    const SDL_Rect covered = backend->RealWindowRect();
    EXPECT_EQ(rect(covered), rect(display));
    const Viewport fitted = FitReference(covered.w, covered.h);
    EXPECT_EQ(backend->pixelWidth(), fitted.width);
    EXPECT_EQ(backend->pixelHeight(), fitted.height);

    key(SDLK_F11);
    EXPECT_FALSE(backend->fullscreen());
    EXPECT_EQ(rect(backend->RealWindowRect()), rect(before));
    EXPECT_EQ(backend->pixelWidth(), kWidth);
}

// A long picture on the slant, too large to keep turned, is turned by SDL afresh for every area it is
// drawn in: when two far-apart changes both lie under it, the frame redraws one box round both, so
// it is turned once.
TEST_F(WindowBackend, APictureTurnedTheSlowWayIsTurnedOnceAFrame) {
    SpriteRenderer* beam = Square("beam", 0, 0, 1, kYellow, "Effects", 0);
    beam->sprite = {"sprites/square.svg", 0.3f, 9.0f};
    beam->gameObject->localRotation = {0, 0, 45};
    SpriteRenderer* low = Square("low", -2.5f, -2.5f, 0.5f, kRed, "Items", 0);
    SpriteRenderer* high = Square("high", 2.5f, 2.5f, 0.5f, kBlue, "Items", 0);
    Capture();
    for (int frame = 0; frame < 5; ++frame) {
        for (SpriteRenderer* s : {low, high}) {
            const Vec3 at = s->gameObject->position();
            s->gameObject->SetPosition({at.x + 0.1f, at.y, 0});
        }
        world.Step();
        const auto& stats = backend->lastFrameStats();
        ASSERT_TRUE(stats.presented);
        EXPECT_LE(stats.copies, 3) << "the beam once, each square once (frame " << frame << ")";
    }
}
