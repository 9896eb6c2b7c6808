#include <gtest/gtest.h>

#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/EventSystem.h"
#include "platform/Image.h"
#include "platform/ParticlePool.h"
#include "platform/Physics2D.h"
#include "platform/RectTransform.h"
#include "platform/Resources.h"
#include "platform/UiLayout.h"
#include "platform/World.h"
#include "platform/headless/ScriptedInput.h"

namespace {
// Acts as a button would: the event system reaches it through the PointerDownHandler interface,
// and each press delivered adds one.
struct PressCounter : Component, PointerDownHandler {
    int presses = 0;
    void OnPointerDown() override { ++presses; }
};

SceneObject* Panel(World& w, SceneObject* parent, const char* name, float width, float height,
                   Vec3 anchor = {0.5f, 0.5f, 0}) {
    auto* o = w.CreateObject(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->width = width;
    rt->height = height;
    rt->anchor = anchor;
    o->AddComponent<Image>();
    return o;
}
}  // namespace

TEST(Canvas_, ScalesMatchingWidthAndHeightHalfAndHalf) {
    Canvas c;
    EXPECT_FLOAT_EQ(c.ScaleFactor(720, 1280), 1.0f);
    EXPECT_FLOAT_EQ(c.ScaleFactor(1440, 2560), 2.0f);
    // A wider screen: the geometric mean of the two ratios.
    EXPECT_NEAR(c.ScaleFactor(1440, 1280), std::sqrt(2.0f), 1e-5);
    // The ratios are 2 and 1, so the scale is about 1.414 and the canvas 1440 / 1.414 = 1018 units
    // wide; scaling back must give the screen width.
    const Vec3 size = c.Size(1440, 1280);
    EXPECT_NEAR(size.x * c.ScaleFactor(1440, 1280), 1440, 1e-3);
    // The middle of the screen is the canvas origin, so canvas coordinates run to both sides of
    // zero.
    Vec3 p = c.ScreenToCanvas({720, 640, 0}, 1440, 1280);
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_NEAR(p.y, 0, 1e-4);
}

TEST(Canvas_, AnchoredRectsFollowTheScreenEdges) {
    World world;
    world.CreateObject("cam")->AddComponent<Camera>();  // 720 x 1280 headless
    auto* root = world.CreateObject("Canvas");
    root->AddComponent<Canvas>();
    auto* top = Panel(world, root, "top bar", 720, 160, {0.5f, 1.0f, 0});
    // The top edge lies at y = 640. Moving the centre down by half the height of 160 puts the bar
    // flush against it, from 480 to 640.
    top->localPosition = {0, -80, 0};
    Rect r = CanvasRectOf(top);
    EXPECT_FLOAT_EQ(r.y, 640 - 80);
    EXPECT_FLOAT_EQ(r.width, 720);
    auto* dim = world.CreateObject("dim", root);
    // No size is set, because a stretched rect takes that of its parent, here the full canvas.
    dim->AddComponent<RectTransform>()->stretch = true;
    EXPECT_FLOAT_EQ(CanvasRectOf(dim).height, 1280);
}

// A window onto a tall page collects only what lies near it: a picture far up the page is left
// out with its children, one that reaches in (its rectangle grown by its own size) is kept, and a
// container of no size is looked into; a large picture (scenery) is kept within three screens, so
// the window can make it ahead. Scrolling the page brings the far one in.
TEST(Canvas_, AWindowOntoAPageCollectsOnlyWhatLiesNearIt) {
    World world;
    world.CreateObject("cam")->AddComponent<Camera>();  // 720 x 1280 headless
    auto* root = world.CreateObject("Canvas");
    root->AddComponent<Canvas>();
    auto* window = Panel(world, root, "window", 720, 1280);
    window->GetComponent<RectTransform>()->cullsOutside = true;
    auto* page = world.CreateObject("page", window);
    page->AddComponent<RectTransform>()->width = 0;
    page->GetComponent<RectTransform>()->height = 0;
    auto* shown = Panel(world, page, "shown", 100, 100);
    auto* near = Panel(world, page, "near", 100, 300);
    near->localPosition = {0, 640 + 300, 0};  // its edge 150 above the window, its reach well in
    // Two screens up: beyond its own reach, but large.
    Panel(world, page, "scenery", 400, 400)->localPosition = {0, 640 + 200 + 2 * 1280, 0};
    // Four screens down: too far even for that.
    Panel(world, page, "deep scenery", 400, 400)->localPosition = {0, -640 - 200 - 4 * 1280, 0};
    auto* far = Panel(world, page, "far", 100, 100);
    far->localPosition = {0, 3000, 0};
    // On the screen, but under one far away: children are taken to stay near their parent.
    Panel(world, far, "far's child", 50, 50)->localPosition = {0, -2900, 0};
    auto names = [&] {
        std::vector<std::string> out;
        for (const UiElement& el : CollectUi(world, 720, 1280)) out.push_back(el.obj->name);
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"window", "shown", "near", "scenery"}));
    (void)shown;
    page->localPosition.y = -3000;
    EXPECT_EQ(names(), (std::vector<std::string>{"window", "scenery", "far"})) << "its child is now far below";
}

TEST(EventSystem_, APressReachesOnlyTheTopMostPictureAndItsHandler) {
    World world;
    ScriptedInput input;
    world.SetInputSource(&input);
    world.CreateObject("EventSystem")->AddComponent<EventSystem>();
    world.CreateObject("cam")->AddComponent<Camera>();
    auto* root = world.CreateObject("Canvas");
    root->AddComponent<Canvas>();
    auto* under = Panel(world, root, "under", 400, 400);
    auto* underButton = under->AddComponent<PressCounter>();
    auto* over = Panel(world, root, "over", 200, 200);  // later sibling: drawn on top
    auto* label = Panel(world, over, "label", 100, 50);
    auto* overButton = over->AddComponent<PressCounter>();

    input.Tap({360, 640, 0});        // centre: all three
    input.Tap({360 + 150, 640, 0});  // only under
    input.Tap({10, 10, 0});          // nothing
    world.RunFrames(8);
    EXPECT_EQ(overButton->presses, 1);  // through its label, a child without a handler
    EXPECT_EQ(underButton->presses, 1);
    EXPECT_EQ(EventSystem::RaycastUI(world, {360, 640, 0}), label);
    label->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(EventSystem::RaycastUI(world, {360, 640, 0}), over);
}

TEST(Image_, CrossFadeAlphaReachesItsTargetOnTime) {
    World world;
    auto* img = world.CreateObject("i")->AddComponent<Image>();
    img->color.a = 0;
    img->CrossFadeAlpha(1, 0.4f);
    // Half of the 0.4 s gives an alpha near 0.5, with a tolerance for a frame either way; the next
    // 0.25 s runs past the end.
    world.RunFor(0.2);
    EXPECT_NEAR(img->color.a, 0.5f, 0.05f);
    world.RunFor(0.25);
    EXPECT_FLOAT_EQ(img->color.a, 1.0f);
    EXPECT_FALSE(img->fading());
}

TEST(Animator_, PlaysNamedClipsAndReportsTheState) {
    World world;
    auto* o = world.CreateObject("popup");
    auto* anim = o->AddComponent<Animator>();
    anim->clips["Open"] = {0.2f, [](SceneObject& s, float t) { s.localScale = Vec3::one() * t; }, ""};
    anim->clips["Pressed"] = {0.1f, [](SceneObject& s, float t) { s.localScale = Vec3::one() * (1 - 0.1f * t); },
                              "Open"};
    anim->entryState = "Open";
    world.RunFor(0.25);
    EXPECT_TRUE(anim->IsInState("Open"));
    EXPECT_FLOAT_EQ(o->localScale.x, 1.0f);
    anim->SetTrigger("Pressed");
    EXPECT_TRUE(anim->IsInState("Pressed"));
    world.RunFor(0.12);
    EXPECT_TRUE(anim->IsInState("Open"));  // returned to its next state
}

TEST(Physics2D_, OverlapPointFindsTheActiveBoxUnderThePoint) {
    World world;
    auto* a = world.CreateObject("a");
    a->localPosition = {1, 1, 0};
    a->localScale = {0.5f, 0.5f, 1};
    auto* ca = a->AddComponent<BoxCollider2D>();
    // The box follows the object's scale: centred at 1 with half width 0.25, it spans 0.75 to 1.25
    // on both axes.
    EXPECT_EQ(Physics2D::OverlapPoint({1.2f, 1.2f, 0}), ca);
    EXPECT_EQ(Physics2D::OverlapPoint({1.3f, 1.0f, 0}), nullptr);  // half width is 0.25
    a->SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({1.0f, 1.0f, 0}), nullptr);
    // Made active again so that the final null comes from the destruction and not from the earlier
    // hiding.
    a->SetActive(true);
    world.Destroy(a);
    world.Step();
    EXPECT_EQ(Physics2D::OverlapPoint({1.0f, 1.0f, 0}), nullptr);
}

TEST(ParticlePool_, HandsOutActiveEffectsAndReusesFinishedOnes) {
    Resources::RegisterTemplate("Tests/Effects/Pop", [](SceneObject& o) {
        auto* b = o.AddComponent<ParticleBurst>();
        b->particle = {"sprites/bluebox.svg", 0.2f, 0.2f};
        b->count = 5;
        b->lifetime = 0.3f;
    });
    World world;
    auto* pool = world.CreateObject("Pool")->AddComponent<ParticlePool>();
    SceneObject* first = pool->Spawn("Tests/Effects/Pop", {2, 3, 0});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->position(), Vec3(2, 3, 0));
    SceneObject* second = pool->Spawn("Tests/Effects/Pop", {0, 0, 0});
    EXPECT_NE(first, second);  // the first is still playing
    // Longer than the burst's lifetime of 0.3 s, so both effects have finished and are free for
    // reuse.
    world.RunFor(0.4);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(pool->Spawn("Tests/Effects/Pop", {1, 1, 0}), first);
    // The first effect is in use again and the second is idle, so the count takes in both kinds;
    // the third spawn created nothing.
    EXPECT_EQ(pool->pooledCount("Tests/Effects/Pop"), 2u);
    EXPECT_EQ(pool->Spawn("Tests/Effects/None", {}), nullptr);
}

// Headless nothing is drawn: a burst makes no particles, yet keeps its time and goes back to the pool.
TEST(ParticlePool_, WithoutARendererABurstOnlyKeepsItsTime) {
    // Registered here as well so that this test does not depend on the one above having run.
    Resources::RegisterTemplate("Tests/Effects/Pop", [](SceneObject& o) {
        auto* b = o.AddComponent<ParticleBurst>();
        b->particle = {"sprites/bluebox.svg", 0.2f, 0.2f};
        b->count = 5;
        b->lifetime = 0.3f;
    });
    World world;
    auto* pool = world.CreateObject("Pool")->AddComponent<ParticlePool>();
    SceneObject* fx = pool->Spawn("Tests/Effects/Pop", {2, 3, 0});
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->childCount(), 0u);
    auto* burst = fx->GetComponent<ParticleBurst>();
    // Still inside the 0.3 s lifetime; the later 0.1 s brings the total to 0.35 s and past it.
    world.RunFor(0.25);
    EXPECT_TRUE(burst->playing());
    EXPECT_TRUE(fx->activeSelf());
    world.RunFor(0.1);
    EXPECT_FALSE(fx->activeSelf());
}
