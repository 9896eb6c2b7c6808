/*
 * Steps real fades between two tiny scenes and measures the cover drawn over them. The fixture
 * registers both scenes; the destination's builder records how opaque the cover was, and when, at
 * the moment it was loaded. Each test starts a fade, keeps a Ref to its canvas, steps the world
 * until that Ref goes empty, and then checks timing, the current scene and what is left behind.
 * Time tolerances are written as frames of 1/60 second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Content.h"
#include "map/MapTestSupport.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/World.h"
#include "ui/SceneTransition.h"
#include "ui/Transition.h"

namespace {
const char* const kFrom = "Tests/Map/From";
const char* const kTo = "Tests/Map/To";

// Gives -1, which no real alpha can be, when there is no cover, so a missing cover cannot pass for
// a transparent one. It reads the shared m_canvas, so it follows the fade started last.
float CoverAlpha() {
    if (!Transition::m_canvas) return -1.0f;
    SceneObject* cover = Transition::m_canvas->FindChild("Background Layer");
    return cover ? cover->GetComponent<Image>()->color.a : -1.0f;
}

// What the next scene saw of the cover while it was being built.
struct SeenAtLoad {
    int loads = 0;
    float coverAlpha = -1.0f;
    double time = 0;
};
// File-wide because the scene builders capture nothing and need somewhere to write. SetUp clears
// it, and a test that loads several times must clear it again itself.
SeenAtLoad seen;

class TransitionTest : public ::testing::Test {
protected:
    void SetUp() override {
        seen = {};
        World::RegisterScene(kFrom, [](World& w) {
            w.CreateObject("Main Camera")->AddComponent<Camera>();
            w.CreateObject("Canvas")->AddComponent<Canvas>();
            w.CreateObject("from scene");
        });
        World::RegisterScene(kTo, [](World& w) {
            ++seen.loads;
            seen.coverAlpha = CoverAlpha();
            seen.time = w.time();
            w.CreateObject("Main Camera")->AddComponent<Camera>();
            w.CreateObject("Canvas")->AddComponent<Canvas>();
            w.CreateObject("to scene");
        });
    }
};
}  // namespace

TEST_F(TransitionTest, SceneTransitionDefaultsToABlackOneSecondFadeToAnUnnamedScene) {
    World world;
    world.LoadSceneNow(kFrom);
    auto* t = world.CreateObject("Button")->AddComponent<SceneTransition>();
    EXPECT_EQ(t->scene, "<Insert scene name>");
    EXPECT_EQ(t->duration, 1.0f);
    EXPECT_EQ(t->color, (Color{0, 0, 0, 1}));

    std::vector<std::string> errors;
    // The listener holds a reference to the local errors, so it has to be removed before this test
    // returns.
    Log::SetListener([&](Log::Level level, const std::string& line) {
        if (level == Log::Level::Error) errors.push_back(line);
    });
    world.Step();
    const double start = world.time();
    t->PerformTransition();
    Ref<SceneObject> cover = Transition::m_canvas->FindChild("Background Layer");
    const Color black = cover->GetComponent<Image>()->color;
    // Alpha is replaced by 1 before comparing because it belongs to the fade; only the colour is
    // checked here.
    EXPECT_EQ((Color{black.r, black.g, black.b, 1}), (Color{0, 0, 0, 1}));
    Ref<SceneObject> canvas = Transition::m_canvas;
    // The Ref turns false once the canvas is destroyed; the 3 seconds only stop a fade that never
    // ends.
    world.RunUntil([&] { return !canvas; }, 3.0);
    Log::SetListener({});
    EXPECT_EQ(errors, (std::vector<std::string>{"no scene named <Insert scene name>"}));
    EXPECT_NEAR(world.time() - start, 1.0, 0.06);
    EXPECT_NE(world.Find("from scene"), nullptr);  // nothing was unloaded for a scene that does not exist
}

TEST_F(TransitionTest, CoversTheScreenAtHalfTimeLoadsUnderTheCoverAndRemovesItsCanvasAtTheEnd) {
    for (const float duration : {0.5f, 1.0f, 2.0f}) {
        SCOPED_TRACE(duration);
        World world;
        world.LoadSceneNow(kFrom);
        world.RunFrames(3);
        // Without this reset the second duration would count two loads.
        seen = {};
        const double start = world.time();
        Transition::LoadLevel(kTo, duration, {0.2f, 0.1f, 0.4f, 1});

        // The cover canvas: over every scene's canvas, reference 720 x 1280, surviving the load.
        Ref<SceneObject> canvasObject = Transition::m_canvas;
        ASSERT_TRUE(canvasObject);
        EXPECT_EQ(canvasObject->name, "TransitionCanvas");
        EXPECT_TRUE(canvasObject->dontDestroyOnLoad());
        const Canvas* canvas = canvasObject->GetComponent<Canvas>();
        EXPECT_EQ(canvas->referenceWidth, 720);
        EXPECT_EQ(canvas->referenceHeight, 1280);
        EXPECT_EQ(canvas->matchWidthOrHeight, 0.5f);
        SceneObject* cover = canvasObject->GetChild(0);
        EXPECT_EQ(cover->name, "Background Layer");
        // Larger than the 720 x 1280 reference by 180 and 120 units.
        EXPECT_EQ(cover->GetComponent<RectTransform>()->width, 900);
        EXPECT_EQ(cover->GetComponent<RectTransform>()->height, 1400);
        EXPECT_EQ(canvasObject->GetChild(canvasObject->childCount() - 1)->name, "Transition");

        double coveredAt = -1;
        float last = 0;
        bool risesSteadily = true;
        // The extra second ends the loop if the canvas is never removed, and the checks below then
        // fail.
        while (canvasObject && world.time() - start < duration + 1) {
            world.Step();
            const float a = CoverAlpha();
            // Alpha is followed only until the cover is whole, since afterwards it is meant to
            // fall.
            if (coveredAt < 0) {
                if (a < last) risesSteadily = false;
                last = a;
                // Exact equality is intended: a fade that stopped just short of 1 would leave
                // coveredAt at -1.
                if (a == 1.0f) coveredAt = world.time() - start;
            }
        }
        EXPECT_TRUE(risesSteadily);
        // Whole a little before the load, so the loading picture comes over a dark screen.
        EXPECT_NEAR(coveredAt, Transition::kCoverShare * duration / 2, 2.5 / 60);
        EXPECT_EQ(seen.loads, 1);
        // The load comes at the end of the first fade-out frame: the last frame drawn before it was
        // fully covered, the first one after it is at most one frame's step lighter.
        EXPECT_GE(seen.coverAlpha, 1.0f - (1.0f / 60) / (duration / 2) - 1e-4f);
        EXPECT_NEAR(seen.time - start, duration / 2, 3.5 / 60);
        EXPECT_EQ(world.sceneName(), kTo);
        EXPECT_EQ(world.Find("from scene"), nullptr);
        EXPECT_NE(world.Find("to scene"), nullptr);
        EXPECT_FALSE(canvasObject);
        EXPECT_NEAR(world.time() - start, duration, 4.5 / 60);
        EXPECT_EQ(world.Find("Transition"), nullptr);
    }
}

// Out fully, then in: the loading picture shows only over a screen wholly covered, so neither
// scene is ever seen behind the picture.
TEST_F(TransitionTest, TheLoadingPictureShowsOnlyOverADarkenedScreen) {
    RegisterContent();
    World world;
    world.LoadSceneNow(kFrom);
    world.RunFrames(2);
    Transition::LoadLevel(kTo, 1.0f, {0, 0, 0, 1});
    Ref<SceneObject> canvas = Transition::m_canvas;
    ASSERT_TRUE(canvas);
    Ref<Image> picture;
    for (size_t k = 0; k < canvas->childCount(); ++k)
        if (canvas->GetChild(k)->name == "Loading Image(Clone)")
            picture = canvas->GetChild(k)->GetComponentInChildren<Image>();
    ASSERT_TRUE(picture);
    float brightest = 0;
    int framesWithPicture = 0;
    while (canvas) {
        // Both alphas are read before the step, so they belong to the same frame. The picture may
        // go before the canvas, and then counts as not shown.
        const float cover = CoverAlpha(), shown = picture ? picture->color.a : 0;
        if (shown > 0) {
            ++framesWithPicture;
            EXPECT_EQ(cover, 1.0f) << "the picture came over a screen still showing";
        }
        brightest = std::max(brightest, shown);
        world.Step();
    }
    // Keeps the test from passing when the picture never appears, as the check inside the loop
    // would then not run.
    EXPECT_GT(framesWithPicture, 10);
    EXPECT_NEAR(brightest, 1.0f, 0.05f);
}

TEST_F(TransitionTest, TwoFadesStartedAFrameApartEachRemoveTheirOwnCover) {
    World world;
    world.LoadSceneNow(kFrom);
    world.Step();
    Transition::LoadLevel(kTo, 1.0f, {0, 0, 0, 1});
    // Taken before the second LoadLevel, which points m_canvas at its own canvas.
    Ref<SceneObject> first = Transition::m_canvas;
    world.Step();
    Transition::LoadLevel(kTo, 1.0f, {0, 0, 0, 1});
    Ref<SceneObject> second = Transition::m_canvas;
    EXPECT_NE(first, second);
    // The second fade starts one frame late and ends at about 1.02 seconds, so 1.2 covers both.
    world.RunFor(1.2);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(world.Find("TransitionCanvas"), nullptr);  // nothing left over the screen to swallow presses
    EXPECT_EQ(world.sceneName(), kTo);
}
