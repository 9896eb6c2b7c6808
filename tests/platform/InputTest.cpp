#include <gtest/gtest.h>

#include "platform/World.h"
#include "platform/headless/ScriptedInput.h"

namespace {
// Records what each frame's Update saw of the pointer.
struct Hand : Component {
    std::vector<std::string> seen;
    void Update() override {
        const auto& in = world().input();
        std::string s;
        if (in.pointer.pressed) s += "press ";
        if (in.pointer.held) s += "held ";
        if (in.pointer.released) s += "release ";
        if (in.back) s += "back ";
        seen.push_back(s + std::to_string(int(in.pointer.screenPosition.x)));
    }
};
}  // namespace

TEST(ScriptedInput, ATapIsAPressFrameThenAReleaseFrameAndCloseQuits) {
    World world;
    ScriptedInput input;
    world.SetInputSource(&input);
    auto* hand = world.CreateObject("hand")->AddComponent<Hand>();
    input.Tap({120, 300, 0});
    input.Back();
    input.Close();
    world.RunFrames(10);
    // The frame in which the window closes still runs to its end; none follows it.
    EXPECT_EQ(hand->seen, (std::vector<std::string>{"press held 120", "release 120", "back 120", "120"}));
    EXPECT_TRUE(world.quitRequested());
}
