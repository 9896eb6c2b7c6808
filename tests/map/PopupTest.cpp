/*
 * Checks how a popup opens over a canvas, dims what lies behind it and goes away again. Small
 * templates are registered under test paths, an opener makes a popup from one of them, and the
 * world is run by exact times while scale, alpha and lifetime are read. The two templates differ
 * just in whether the animator enters "Open", which decides whether closing plays "Close".
 */
#include <gtest/gtest.h>

#include "map/MapTestSupport.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Resources.h"
#include "platform/World.h"
#include "ui/Popup.h"
#include "ui/PopupOpener.h"

namespace {
// The last part of the path becomes the object's name, with "(Clone)" added, which is how the
// tests find the popup.
const char* const kWithOpen = "Tests/Map/PopupWithOpen";
const char* const kWithoutOpen = "Tests/Map/PopupWithoutOpen";

void BuildTestPopup(SceneObject& root, bool opens) {
    auto* rect = root.AddComponent<RectTransform>();
    rect->width = 400;
    rect->height = 300;
    root.AddComponent<Image>();
    root.AddComponent<Popup>();
    auto* animator = root.AddComponent<Animator>();
    // A clip has a length in seconds and a function of its progress p: "Open" grows the popup from
    // nothing at 0 to full size at 1, and "Close" shrinks it back.
    animator->clips["Open"] = {0.3f, [](SceneObject& o, float p) { o.localScale = {p, p, 1}; }};
    animator->clips["Close"] = {0.2f, [](SceneObject& o, float p) { o.localScale = {1 - p, 1 - p, 1}; }};
    if (opens) animator->entryState = "Open";
}

// Registers the test popups; each case builds its own world.
class PopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::RegisterTemplate(kWithOpen, [](SceneObject& o) { BuildTestPopup(o, true); });
        Resources::RegisterTemplate(kWithoutOpen, [](SceneObject& o) { BuildTestPopup(o, false); });
    }
};

// A world with a camera, so the canvas has its headless screen size.
struct PopupScene {
    World world;
    PopupScene() { world.CreateObject("Main Camera")->AddComponent<Camera>(); }
    SceneObject* MakeCanvas() {
        auto* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        world.CreateObject("Title Menu", canvas);  // something already on the canvas
        return canvas;
    }
    // Needs no canvas yet, so a test can make the opener before or after MakeCanvas.
    PopupOpener* MakeOpener(const char* path) {
        auto* opener = world.CreateObject("Opener")->AddComponent<PopupOpener>();
        opener->popupPrefab = Resources::Template(path);
        return opener;
    }
};

// A destroyed dimmer gives -1, which no expected alpha comes near, so the check fails instead of
// crashing.
float Alpha(const Ref<SceneObject>& o) { return o ? o->GetComponent<Image>()->color.a : -1.0f; }
}  // namespace

TEST_F(PopupTest, OpenerFindsTheCanvasWhenOpeningIfItWasMissingAtCreation) {
    PopupScene s;
    World& world = s.world;
    PopupOpener* opener = s.MakeOpener(kWithOpen);
    // The opener was made in a world without a canvas; it must look again in OpenPopup and keep
    // what it finds.
    EXPECT_FALSE(opener->m_canvas);
    SceneObject* canvas = s.MakeCanvas();
    SceneObject* popup = opener->OpenPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->name, "PopupWithOpen(Clone)");
    EXPECT_EQ(popup->parent(), canvas);
    EXPECT_EQ(opener->m_canvas.get(), canvas->GetComponent<Canvas>());
    EXPECT_TRUE(popup->activeSelf());
    // No frame has run yet. All three axes are zero, while the clip's own first value would be {0,
    // 0, 1}, so this is the scale set on opening.
    EXPECT_EQ(popup->localScale, Vec3::zero());  // "Open" brings it in
    world.RunFor(0.4);
    EXPECT_EQ(popup->localScale, Vec3::one());
    EXPECT_EQ(world.Find("PopupWithOpen(Clone)"), popup);
}

TEST_F(PopupTest, TheDimmerLiesDirectlyBehindThePopupAndFadesInOverFourTenths) {
    PopupScene s;
    World& world = s.world;
    SceneObject* canvas = s.MakeCanvas();
    SceneObject* popup = s.MakeOpener(kWithOpen)->OpenPopup();
    Ref<SceneObject> background = popup->GetComponent<Popup>()->m_background;
    ASSERT_TRUE(background);
    EXPECT_EQ(background->name, "PopupBackground");
    EXPECT_EQ(background->parent(), canvas);
    // Later siblings are drawn on top, so the dimmer must come just before the popup to cover
    // everything else on the canvas.
    EXPECT_EQ(background->GetSiblingIndex() + 1, popup->GetSiblingIndex());
    EXPECT_EQ(background->localScale, Vec3::one());
    const Rect r = CanvasRectOf(background.get());
    EXPECT_FLOAT_EQ(r.width, 720);
    EXPECT_FLOAT_EQ(r.height, 1280);

    const Color dim = popup->GetComponent<Popup>()->backgroundColor;
    EXPECT_NEAR(dim.r, 10 / 255.0f, 1e-6);
    EXPECT_NEAR(dim.a, 0.6f, 1e-6);
    const Color c = background->GetComponent<Image>()->color;
    // The colour is complete from the start and just the alpha is animated, beginning at 0.
    EXPECT_EQ((Color{c.r, c.g, c.b, 0.6f}), dim);
    EXPECT_EQ(c.a, 0.0f);
    world.RunFor(0.2);
    // Half of the 0.4 s fade has passed, so alpha is half of 0.6.
    EXPECT_NEAR(Alpha(background), 0.3f, 0.02f);
    world.RunFor(0.2);
    EXPECT_NEAR(Alpha(background), 0.6f, 1e-5);
    world.RunFor(1.0);
    EXPECT_NEAR(Alpha(background), 0.6f, 1e-5);
}

TEST_F(PopupTest, ClosingPlaysCloseOnlyFromOpenThenFadesAndDestroysBothHalfASecondLater) {
    struct Case {
        const char* popup;
        bool playsClose;
    };
    for (const Case c : {Case{kWithOpen, true}, Case{kWithoutOpen, false}}) {
        SCOPED_TRACE(c.popup);
        PopupScene s;
        World& w = s.world;
        s.MakeCanvas();
        Ref<SceneObject> popup = s.MakeOpener(c.popup)->OpenPopup();
        Ref<SceneObject> background = popup->GetComponent<Popup>()->m_background;
        // Longer than the 0.3 s clip and the 0.4 s fade, so closing starts from the full alpha of
        // 0.6.
        w.RunFor(0.6);
        const std::string before = popup->GetComponent<Animator>()->currentState();

        popup->GetComponent<Popup>()->Close();
        EXPECT_EQ(popup->GetComponent<Animator>()->IsInState("Close"), c.playsClose);
        if (!c.playsClose) {
            EXPECT_EQ(popup->GetComponent<Animator>()->currentState(), before);
        }
        w.RunFor(0.1);
        // Fading out takes 0.2 s, half as long as fading in, so 0.1 s brings alpha down to 0.3.
        EXPECT_NEAR(Alpha(background), 0.3f, 0.02f);
        w.RunFor(0.1);
        EXPECT_NEAR(Alpha(background), 0.0f, 1e-5);
        // With the 0.2 s already run, this stops one frame short of 0.5 s after Close. Both
        // objects must still exist here and be gone after the next Step.
        w.RunFor(0.5 - 0.2 - 1.0 / 60);
        EXPECT_TRUE(popup);
        EXPECT_TRUE(background);
        w.Step();
        EXPECT_FALSE(popup);
        EXPECT_FALSE(background);
    }
}
