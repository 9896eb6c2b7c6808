/*
 * Builds a one-button scene without a board or saved game, and checks when and under which
 * conditions an AnimatedButton runs its click handlers. Each test makes its own ButtonScene,
 * presses the button through scripted input or by calling Press, then advances the world's clock
 * by hand. The handlers record their id and the world time, so the tests can compare order, count
 * and delay.
 */
#include <gtest/gtest.h>

#include <vector>

#include "map/MapTestSupport.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/EventSystem.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/World.h"
#include "platform/headless/ScriptedInput.h"
#include "ui/AnimatedButton.h"

namespace {
// The world is given the address of input and the handlers capture this, so a ButtonScene must
// stay where it was built: handlers in a copy would still write to the original's lists.
struct ButtonScene {
    World world;
    ScriptedInput input;
    AnimatedButton* button = nullptr;
    Animator* animator = nullptr;
    std::vector<int> ran;
    std::vector<double> ranAt;

    ButtonScene() {
        world.SetInputSource(&input);
        world.CreateObject("EventSystem")->AddComponent<EventSystem>();
        world.CreateObject("Main Camera")->AddComponent<Camera>();
        auto* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        auto* obj = world.CreateObject("Button", canvas);
        auto* rect = obj->AddComponent<RectTransform>();
        rect->width = 200;
        rect->height = 100;
        obj->AddComponent<Image>();
        animator = obj->AddComponent<Animator>();
        // Pressed leads on to Normal, so a finished press leaves the animator in Normal. The
        // interactable test relies on this to tell a played press from none.
        animator->clips["Pressed"] = {0.2f, nullptr, "Normal"};
        button = obj->AddComponent<AnimatedButton>();
        for (int id : {1, 2, 3})
            button->m_OnClick.push_back([this, id] {
                ran.push_back(id);
                ranAt.push_back(world.time());
            });
        world.Step();  // the button starts and takes its animator
    }
};
}  // namespace

TEST(AnimatedButton, ATapPlaysPressedAndRunsTheHandlersInOrderATenthOfASecondLater) {
    ButtonScene s;
    TapOn(s.input, s.button->gameObject);
    s.world.Step();  // the press frame
    const double pressedAt = s.world.time();
    EXPECT_TRUE(s.animator->IsInState("Pressed"));
    EXPECT_TRUE(s.ran.empty());

    // 0.1 - 1/60 is about 0.083 s, five sixtieths of a second: the handlers must still be waiting
    // then, and one sixtieth more must run them.
    s.world.RunFor(0.1 - 1.0 / 60);
    EXPECT_TRUE(s.ran.empty());
    s.world.RunFor(1.0 / 60);
    EXPECT_EQ(s.ran, (std::vector<int>{1, 2, 3}));
    EXPECT_NEAR(s.ranAt[0] - pressedAt, 0.1, 1e-6);
    s.world.RunFor(1.0);
    EXPECT_EQ(s.ran.size(), 3u);  // once per press
}

TEST(AnimatedButton, InteractableGatesThePointerButNotAPressFromCode) {
    struct Case {
        bool interactable;
        bool byCode;
        bool runs;
    };
    const Case cases[] = {
        {true, false, true},
        {false, false, false},
        {true, true, true},
        {false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "interactable " << c.interactable << ", by code " << c.byCode);
        ButtonScene s;
        s.button->interactable = c.interactable;
        if (c.byCode)
            s.button->Press();
        else
            TapOn(s.input, s.button->gameObject);
        s.world.RunFor(0.5);
        EXPECT_EQ(s.ran.size(), c.runs ? 3u : 0u);
        // An empty state name means the animator has entered no state, so an ignored tap must not
        // even start the animation.
        EXPECT_EQ(s.animator->currentState(), c.runs ? "Normal" : "");
    }
}

TEST(AnimatedButton, AnInactiveButtonIgnoresAPressFromCode) {
    ButtonScene s;
    s.button->gameObject->SetActive(false);
    s.button->Press();
    // Half a second is well past the 0.1 s delay, so a click that was merely late would show up
    // here.
    s.world.RunFor(0.5);
    EXPECT_TRUE(s.ran.empty());
    EXPECT_FALSE(s.animator->IsInState("Pressed"));
}

TEST(AnimatedButton, AHandlerThatDestroysTheButtonEndsTheClickCleanly) {
    ButtonScene s;
    // The Ref turns false once the object is destroyed, which makes the later check possible; the
    // plain pointer s.button must not be used after that.
    Ref<SceneObject> obj = s.button->gameObject;
    // Inserted at the front, so the button is gone before handlers 1, 2 and 3 run. They capture
    // the scene and not the button, so they can still record.
    s.button->m_OnClick.insert(s.button->m_OnClick.begin(), [&s, obj] { s.world.Destroy(obj.get()); });
    s.button->Press();
    s.world.RunFor(0.5);
    EXPECT_FALSE(obj);
    EXPECT_EQ(s.ran, (std::vector<int>{1, 2, 3}));  // the rest of the list still ran that frame
}
