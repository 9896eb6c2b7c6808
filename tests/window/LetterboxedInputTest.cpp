// Mouse presses and finger touches in windows that are not the game's shape: the game is drawn
// in the middle with margins beside it (a wide portrait window) or around it (a landscape one),
// and a press must still reach the element drawn under it, by either kind of pointer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/EventSystem.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "platform/sdl/SdlBackend.h"

namespace {

struct PressLog : Component, PointerDownHandler {
    std::vector<std::string>* presses = nullptr;
    void OnPointerDown() override { presses->push_back(gameObject->name); }
};

struct WindowCase {
    const char* what;
    int width, height;
    // Where the 720 x 1280 reference lands in the window, in pixels.
    float left, top, scale;
};
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.what; }

class LetterboxedInput : public ::testing::TestWithParam<WindowCase> {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        const WindowCase& c = GetParam();
        ::setenv("TAPFALL_WINDOW", (std::to_string(c.width) + "x" + std::to_string(c.height)).c_str(), 1);
        backend = std::make_unique<SdlBackend>();
        ASSERT_TRUE(backend->Open("Tapfall letterbox test"));
        ASSERT_EQ(backend->pixelWidth(), static_cast<int>(720 * c.scale + 0.5f)) << "the game keeps its shape";
        world.SetInputSource(backend.get());
        world.SetRenderer(backend.get());
        world.CreateObject("Main Camera")->AddComponent<Camera>();  // it tells the interface the screen's size
        world.CreateObject("EventSystem")->AddComponent<EventSystem>();
        SceneObject* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>()->overlay = true;
        // Small targets near the corners: a press landing a margin's width off misses them all.
        for (const Target& t : kTargets) {
            SceneObject* o = world.CreateObject(t.name, canvas);
            auto* rt = o->AddComponent<RectTransform>();
            rt->width = rt->height = 120;
            o->localPosition = {t.x, t.y, 0};
            o->AddComponent<Image>();
            o->AddComponent<PressLog>()->presses = &presses;
        }
        world.Step();
    }
    void TearDown() override {
        world.SetInputSource(nullptr);
        world.SetRenderer(nullptr);
        backend.reset();
    }

    struct Target {
        const char* name;
        float x, y;  // reference units from the middle, y up
    };
    static constexpr Target kTargets[] = {
        {"upper left", -240, 450}, {"upper right", 240, 450}, {"lower left", -240, -450}, {"lower right", 240, -450}};

    // The window pixel (y down) of a reference point.
    SDL_FPoint WindowPoint(const Target& t) const {
        const WindowCase& c = GetParam();
        return {c.left + (360 + t.x) * c.scale, c.top + (640 - t.y) * c.scale};
    }
    void Push(SDL_Event e) {
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        world.Step();
    }
    void Mouse(Uint32 type, SDL_FPoint at) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = static_cast<int>(at.x);
        e.button.y = static_cast<int>(at.y);
        Push(e);
    }
    void Finger(Uint32 type, SDL_FPoint at) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 3;
        e.tfinger.x = at.x / static_cast<float>(GetParam().width);
        e.tfinger.y = at.y / static_cast<float>(GetParam().height);
        Push(e);
    }

    World world;
    std::unique_ptr<SdlBackend> backend;
    std::vector<std::string> presses;
};

}  // namespace

TEST_P(LetterboxedInput, APressOrATouchReachesTheElementDrawnUnderIt) {
    for (const Target& t : kTargets) {
        SCOPED_TRACE(t.name);
        presses.clear();
        Mouse(SDL_MOUSEBUTTONDOWN, WindowPoint(t));
        Mouse(SDL_MOUSEBUTTONUP, WindowPoint(t));
        EXPECT_EQ(presses, std::vector<std::string>{t.name}) << "by mouse";
        presses.clear();
        Finger(SDL_FINGERDOWN, WindowPoint(t));
        Finger(SDL_FINGERUP, WindowPoint(t));
        EXPECT_EQ(presses, std::vector<std::string>{t.name}) << "by touch";
    }
    // In the margin there is nothing of the game to press.
    presses.clear();
    const WindowCase& c = GetParam();
    const SDL_FPoint margin =
        c.left > 0 ? SDL_FPoint{c.left / 2, c.top + 640 * c.scale} : SDL_FPoint{c.left + 360 * c.scale, c.top / 2};
    Mouse(SDL_MOUSEBUTTONDOWN, margin);
    Mouse(SDL_MOUSEBUTTONUP, margin);
    Finger(SDL_FINGERDOWN, margin);
    Finger(SDL_FINGERUP, margin);
    EXPECT_TRUE(presses.empty());
}

// A wide portrait window: margins left and right. A landscape one: the game as high as the window.
// A tall one: margins above and below.
INSTANTIATE_TEST_SUITE_P(Windows, LetterboxedInput,
                         ::testing::Values(WindowCase{"portrait 1000x1280", 1000, 1280, 140, 0, 1},
                                           WindowCase{"landscape 1280x720", 1280, 720, 437.5f, 0, 0.5625f},
                                           WindowCase{"tall 720x1600", 720, 1600, 0, 160, 1}),
                         [](const ::testing::TestParamInfo<WindowCase>& info) {
                             std::string name;
                             for (const char* p = info.param.what; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });
